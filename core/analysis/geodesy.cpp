/*
 * Brings boring positions into JGD2011 and measures the ground between them through PROJ. A datum
 * code becomes a GeoDatum; ToJgd2011 then hands world-datum positions back unchanged and sends
 * Tokyo ones through a transformation held per thread. GroundDistance does not look at the datum,
 * so both positions must be shifted first. TokyoShiftInfo questions the calling thread's own
 * transformation, the one ToJgd2011 uses there.
 */
#include "core/analysis/geodesy.h"

#include <geodesic.h>
#include <proj.h>

#include <cmath>
#include <memory>

namespace nchi {

std::optional<GeoDatum> DatumOfCode(std::string_view code) {
    while (!code.empty() && (code.front() == ' ' || code.front() == '\t')) code.remove_prefix(1);
    while (!code.empty() && (code.back() == ' ' || code.back() == '\t')) code.remove_suffix(1);
    // Tested after trimming, so a code of blanks alone counts as empty.
    if (code.empty()) return GeoDatum::Jgd;
    while (code.size() > 1 && code.front() == '0') code.remove_prefix(1);
    // One digit survives the stripping of zeros: "00" arrives as "0" and "02" as "2".
    if (code == "0") return GeoDatum::Tokyo;
    if (code == "1" || code == "2") return GeoDatum::Jgd;
    return std::nullopt;
}

namespace {

// One PROJ context and transformation per thread (PROJ objects are not to
// be shared between threads), made on first use.
struct TokyoShift {
    PJ_CONTEXT* context = nullptr;
    PJ* transform = nullptr;  // longitude, latitude order in and out
    std::string problem;

    TokyoShift() {
        context = proj_context_create();
        if (!context) {
            problem = "PROJ を初期化できません";
            return;
        }
        proj_log_level(context, PJ_LOG_NONE);
        proj_context_set_enable_network(context, 0);
        PJ* raw = proj_create_crs_to_crs(context, "EPSG:4301", "EPSG:6668", nullptr);
        if (raw) {
            // EPSG:4301 puts latitude first; the normalised copy takes longitude first. It is a
            // separate object, so `raw` is released whether or not it was made.
            transform = proj_normalize_for_visualization(context, raw);
            proj_destroy(raw);
        }
        if (!transform) problem = "PROJ に日本測地系から JGD2011 への変換がありません";
    }
    // The transformation goes before the context it was created in.
    ~TokyoShift() {
        if (transform) proj_destroy(transform);
        if (context) proj_context_destroy(context);
    }
    TokyoShift(const TokyoShift&) = delete;
    TokyoShift& operator=(const TokyoShift&) = delete;
};

TokyoShift& tokyoShift() {
    thread_local TokyoShift shift;
    return shift;
}

}  // namespace

std::optional<LatLon> ToJgd2011(const LatLon& position, GeoDatum datum, std::string* why) {
    if (datum == GeoDatum::Jgd) return position;
    TokyoShift& shift = tokyoShift();
    // A failed set-up is not retried on this thread; each later call gives the same reason.
    if (!shift.transform) {
        if (why) *why = shift.problem;
        return std::nullopt;
    }
    PJ_COORD in = proj_coord(position.Longitude, position.Latitude, 0, 0);
    PJ_COORD out = proj_trans(shift.transform, PJ_FWD, in);
    // PROJ marks a failed point with HUGE_VAL. The error state stays on the object, so without the
    // reset the next good point would look failed.
    if (proj_errno(shift.transform) != 0 || out.lp.lam == HUGE_VAL) {
        proj_errno_reset(shift.transform);
        if (why) *why = "日本測地系の位置を JGD2011 に変換できません";
        return std::nullopt;
    }
    // Back from longitude, latitude to the order of LatLon.
    return LatLon{out.lp.phi, out.lp.lam};
}

double GroundDistance(const LatLon& a, const LatLon& b) {
    static const geod_geodesic grs80 = [] {
        geod_geodesic g;
        geod_init(&g, 6378137.0, 1.0 / 298.257222101);
        return g;
    }();
    double s12 = 0, azi1 = 0, azi2 = 0;
    geod_inverse(&grs80, a.Latitude, a.Longitude, b.Latitude, b.Longitude, &s12, &azi1, &azi2);
    return s12;
}

std::optional<DatumShiftInfo> TokyoShiftInfo() {
    TokyoShift& shift = tokyoShift();
    if (!shift.transform) return std::nullopt;
    // the operation PROJ picks is known once it has transformed a point
    // (a point of central Japan)
    (void)proj_trans(shift.transform, PJ_FWD, proj_coord(139.0, 36.0, 0, 0));
    const PJ_PROJ_INFO info = proj_pj_info(shift.transform);
    std::string description = info.description ? info.description : "";
    // the axis swaps of the normalised pipeline are no part of the shift
    for (const std::string swap : {"axis order change (2D) + ", " + axis order change (2D)"})
        for (size_t at; (at = description.find(swap)) != std::string::npos;) description.erase(at, swap.size());
    return DatumShiftInfo{description, info.accuracy};
}

}  // namespace nchi
