// One depth scale for everything drawn against depth: a boring log's
// columns, a cross-section's boring columns. It turns a depth in metres
// into a position on the paper, and splits a deep boring over pages of a
// strip of fixed height, each page carrying on where the last one stopped.
//
// Depths grow downwards from the scale's top depth; a section that draws
// elevations gives it (top elevation - elevation) as the depth. Sheets are
// counted from 0 (the first page of one boring or one column).
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace nchi {

// A tick of the scale: its depth, and whether it is a whole-metre tick.
struct DepthTick {
    double depth = 0;
    bool major = false;
};

class DepthScale {
public:
    // `denominator`: 100 for 1:100 (1 m is 10 mm on paper). The strip runs
    // from `stripTopMm` down `stripHeightMm` on every sheet; `topDepth` is
    // the depth at the top of the first sheet. A sheet holds whole metres
    // when the strip is at least one metre high, so every sheet after the
    // first starts on a whole metre; a scale or strip that is not a positive
    // number is read as 1:100 and one metre.
    DepthScale(double denominator, double stripTopMm, double stripHeightMm, double topDepth = 0)
        : denominator_(denominator > 0 && std::isfinite(denominator) ? denominator : 100.0),
          stripTopMm_(stripTopMm),
          stripHeightMm_(stripHeightMm > 0 && std::isfinite(stripHeightMm) ? stripHeightMm : mmPerMetre()),
          topDepth_(std::isfinite(topDepth) ? topDepth : 0.0) {
        const double metres = stripHeightMm_ / mmPerMetre();
        metresPerSheet_ = metres >= 1.0 ? std::floor(metres + 1e-9) : metres;
    }

    double denominator() const { return denominator_; }
    // Millimetres of paper for one metre of depth.
    double mmPerMetre() const { return 1000.0 / denominator_; }
    double metresPerSheet() const { return metresPerSheet_; }
    double stripTopMm() const { return stripTopMm_; }
    // The strip's bottom as drawn: the top plus the sheet's whole metres
    // (at most the strip's height).
    double stripBottomMm() const { return stripTopMm_ + metresPerSheet_ * mmPerMetre(); }
    double topDepth() const { return topDepth_; }

    // The depths at the top and bottom of a sheet's strip.
    double sheetTop(int sheet) const { return topDepth_ + sheet * metresPerSheet_; }
    double sheetBottom(int sheet) const { return sheetTop(sheet + 1); }

    // Sheets needed to reach `bottomDepth` (at least one): a bottom exactly
    // on a break ends on the earlier sheet.
    int sheetCount(double bottomDepth) const {
        if (!std::isfinite(bottomDepth) || bottomDepth <= topDepth_) return 1;
        const double sheets = (bottomDepth - topDepth_) / metresPerSheet_;
        return std::max(1, static_cast<int>(std::ceil(sheets - 1e-9)));
    }
    // The sheet a depth is drawn on: a depth on a break belongs to the later
    // sheet (it is the top of what follows); depths above the top to sheet 0.
    int sheetOf(double depth) const {
        if (!std::isfinite(depth) || depth <= topDepth_) return 0;
        return static_cast<int>(std::floor((depth - topDepth_) / metresPerSheet_ + 1e-9));
    }

    // The paper position of a depth on a sheet (outside the strip for a
    // depth of another sheet).
    double y(int sheet, double depth) const { return stripTopMm_ + (depth - sheetTop(sheet)) * mmPerMetre(); }
    // The same, held to the sheet's strip.
    double yOnSheet(int sheet, double depth) const {
        return std::clamp(y(sheet, depth), stripTopMm_, stripBottomMm());
    }
    // Whether an interval of depths shows on a sheet with some height.
    bool shows(int sheet, double top, double bottom) const {
        return std::min(bottom, sheetBottom(sheet)) - std::max(top, sheetTop(sheet)) > 1e-9;
    }
    // Whether a single depth lies on a sheet, its bottom edge included.
    bool holds(int sheet, double depth) const {
        return depth >= sheetTop(sheet) - 1e-9 && depth <= sheetBottom(sheet) + 1e-9;
    }

    // The ticks of a sheet: every `minorStep` metres, whole metres major,
    // both ends included, none below `lastDepth`.
    std::vector<DepthTick> ticks(int sheet, double minorStep = 0.1, double lastDepth = 1e9) const {
        std::vector<DepthTick> out;
        if (!(minorStep > 0)) return out;
        const double top = sheetTop(sheet);
        const double bottom = std::min(sheetBottom(sheet), std::max(lastDepth, top));
        const long first = static_cast<long>(std::ceil(top / minorStep - 1e-6));
        const long last = static_cast<long>(std::floor(bottom / minorStep + 1e-6));
        for (long i = first; i <= last; ++i) {
            const double d = i * minorStep;
            out.push_back({d, std::fabs(d - std::round(d)) < minorStep * 1e-3});
        }
        return out;
    }

private:
    double denominator_;
    double stripTopMm_;
    double stripHeightMm_;
    double topDepth_;
    double metresPerSheet_ = 1;
};

}  // namespace nchi
