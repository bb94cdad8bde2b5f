/*
 * Places laboratory samples in the layers of their borings and turns them into table rows,
 * per-stratum means and the soil values used at a test's depth. PlaceSamples comes first: its list
 * feeds StratumLabValuesOf, and LabTableRows calls it for the rows that LabTableCsv writes.
 * LabInputsOfTest works from the samples themselves and falls back on the typed values, then on
 * the means of StratumLabValuesOf. Placed samples and table rows hold pointers into the
 * StatisticsResult, which must outlive them unchanged.
 */
#include "core/analysis/lab_samples.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/base/number_format.h"
#include "core/base/strings.h"

namespace nchi {

namespace {

// Depths compared to the millimetre, as the data give them.
double labMillimetres(double metres) { return std::round(metres * 1000) / 1000; }

// The first value sets both ends of the range, so whatever Min and Max held before does not count.
void labAdd(LabSpread& s, double v) {
    if (s.Count == 0) {
        s.Min = s.Max = v;
    } else {
        s.Min = std::min(s.Min, v);
        s.Max = std::max(s.Max, v);
    }
    s.Mean += v;  // the sum until labFinish
    ++s.Count;
}

void labFinish(LabSpread& s) {
    // Must run once per spread, after the last labAdd: a second run would divide the mean again.
    // An empty spread stays as it is.
    if (s.Count > 0) s.Mean = significantDecimal(s.Mean / s.Count);
}

// An empty spread gives no value rather than 0. With one decimal a mean of 12.34 becomes 123.4,
// then 123, then 12.3.
std::optional<double> labRounded(const LabSpread& s, int decimals) {
    if (s.Count == 0) return std::nullopt;
    const double scale = std::pow(10.0, decimals);
    // halves away from zero, as the value is shown
    return std::round(s.Mean * scale) / scale;
}

std::string labFileName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

using LabColumn = TableColumn<LabTableRow>;

// A value of the sample as the file gives it; the sheet holds its number
// with `decimals`.
LabColumn labValueColumn(std::string heading, LabValue LabSample::*member, int decimals, PageColumn page) {
    // The member pointer is captured by value, since both functions outlive this call. They follow
    // Placed.Sample unchecked, so each row needs a sample.
    return {std::move(heading), [=](const LabTableRow& r) { return (r.Placed.Sample->*member).Text; },
            [=](const LabTableRow& r) { return (r.Placed.Sample->*member).Value; }, decimals, std::move(page)};
}

TableSpec<LabTableRow> makeLabTable() {
    TableSpec<LabTableRow> t;
    const auto sample = [](const LabTableRow& r) -> const LabSample& { return *r.Placed.Sample; };
    t.columns = {
        {"ボーリングファイル", [](const LabTableRow& r) { return r.BoringFile; }},
        {"孔名", [](const LabTableRow& r) { return r.Boring; }},
        {"試料番号", [=](const LabTableRow& r) { return sample(r).Number; }, nullptr, 0, {"試料番号", "", 30}},
        labValueColumn("上端深度(m)", &LabSample::Top, 2, {"上端", "(m)", 11, true}),
        labValueColumn("下端深度(m)", &LabSample::Bottom, 2, {"下端", "(m)", 11, true}),
        {"層名", [](const LabTableRow& r) { return r.Placed.Layer; }, nullptr, 0, {"層名", "", 22}},
        // the page's own: the stratum of the layer
        {"", [](const LabTableRow& r) { return r.StratumName; }, nullptr, 0, {"層別設定", "", 20}},
        labValueColumn("湿潤密度(g/cm3)", &LabSample::WetDensity, 3, {"ρt", "(g/cm³)", 12, true}),
        labValueColumn("礫分(%)", &LabSample::Gravel, 1, {"礫分", "(%)", 10, true}),
        labValueColumn("砂分(%)", &LabSample::Sand, 1, {"砂分", "(%)", 10, true}),
        labValueColumn("シルト分(%)", &LabSample::Silt, 1, {"シルト分", "(%)", 11, true}),
        labValueColumn("粘土分(%)", &LabSample::Clay, 1, {"粘土分", "(%)", 10, true}),
        {"Fc(%)",
         [=](const LabTableRow& r) {
             // Fc is computed by the sample and has no text from the file, so it is formatted
             // here; without a value the cell stays empty.
             const auto fc = sample(r).Fc();
             return fc ? formatNumber(*fc, "0.0") : std::string();
         },
         [=](const LabTableRow& r) { return sample(r).Fc(); }, 1, {"Fc", "(%)", 10, true}},
        labValueColumn("D50(mm)", &LabSample::D50, 3, {"D50", "(mm)", 12, true}),
        labValueColumn("D10(mm)", &LabSample::D10, 4, {"D10", "(mm)", 12, true}),
        {"塑性指数", [=](const LabTableRow& r) { return sample(r).IpText(); },
         nullptr, 0, {"Ip", "", 10, true}},
        labValueColumn("一軸圧縮強さ(kN/m2)", &LabSample::Qu, 1, {"qu", "(kN/m²)", 13, true}),
    };
    return t;
}

// A test's value from its samples, its stratum's typed value or its
// stratum's mean; `of` gives a sample's value (none where it gives none).
template <class Of>
LabInput labInputOf(double x, std::span<const LabSample> samples, Of of, std::optional<double> typed,
                    const LabSpread* mean, bool ip = false) {
    // Depth and sample ends are rounded alike, so a depth of 3.1500001 still meets an end at 3.15.
    const double at = labMillimetres(x);
    for (const LabSample& s : samples) {
        const auto top = s.TopDepth(), bottom = s.BottomDepth();
        if (!top || !bottom) continue;
        // The ends may be given in either order.
        const double lo = labMillimetres(std::min(*top, *bottom)), hi = labMillimetres(std::max(*top, *bottom));
        // Both ends belong to the sample; a depth on the border of two samples takes the first in
        // the list that has the value.
        if (at < lo || at > hi) continue;
        // A sample at this depth without the value does not end the search: a later one covering
        // the depth may still give it.
        if (const std::optional<double> v = of(s)) return {v, LabSource::Sample, s.Number, ip && s.NonPlastic};
    }
    // A typed value goes before the stratum's mean, which is used only when at least one sample
    // contributed to it.
    if (typed) return {typed, LabSource::Typed, "入力値"};
    if (mean && mean->Count > 0)
        return {mean->Mean, LabSource::StratumMean, "平均(" + std::to_string(mean->Count) + ")"};
    return {};
}

}  // namespace

PlacedSample PlaceSample(const LabSample& sample, int slot, const LayerTable& layers,
                         std::span<const std::uint32_t> layerStrata) {
    PlacedSample p;
    p.Slot = slot;
    p.Sample = &sample;
    const auto top = sample.TopDepth(), bottom = sample.BottomDepth();
    // Without both depths the sample stays in the list with its slot, but with no layer or
    // stratum.
    if (!top || !bottom) return p;
    // as a test: the mid-depth in single precision among the bottoms
    const LayerFinder finder(std::span<const float>(layers.LayerBottom).first(layers.rows()));
    const int row = finder.rowOf(MidDepthOf(static_cast<float>(*top), static_cast<float>(*bottom)));
    if (row < 0) return p;
    p.LayerRow = row;
    p.Layer = layers.LayerName[static_cast<size_t>(row)];
    // layerStrata may be shorter than the layer table; a row beyond its end gets no strata.
    if (static_cast<size_t>(row) < layerStrata.size()) p.Strata = layerStrata[static_cast<size_t>(row)];
    // The lowest set bit is the first stratum taking the layer: 0b0110 gives 1. Zero is kept out
    // because countr_zero would return 32, which is no stratum.
    if (p.Strata != 0) p.Stratum = std::countr_zero(p.Strata);
    return p;
}

std::vector<PlacedSample> PlaceSamples(const StatisticsResult& stats) {
    std::vector<PlacedSample> out;
    for (size_t f = 0; f < kSlotCount; ++f)
        for (const LabSample& s : stats.Samples[f])
            out.push_back(PlaceSample(s, static_cast<int>(f), stats.Layers[f], stats.LayerStrata[f]));
    return out;
}

std::array<StratumLabValues, kSlotCount> StratumLabValuesOf(const std::vector<PlacedSample>& placed) {
    std::array<StratumLabValues, kSlotCount> out{};
    for (const PlacedSample& p : placed) {
        const LabSample& s = *p.Sample;
        // A sample counts in every stratum that takes its layer. Clearing the lowest bit each
        // turn, 0b0110 visits strata 1 and 2. Bits must lie below kSlotCount, as each one indexes
        // the array.
        for (std::uint32_t bits = p.Strata; bits != 0; bits &= bits - 1) {
            StratumLabValues& v = out[static_cast<size_t>(std::countr_zero(bits))];
            ++v.Samples;
            if (const auto fc = s.Fc()) labAdd(v.Fc, *fc);
            if (s.D50.given()) labAdd(v.D50, *s.D50.Value);
            if (s.D10.given()) labAdd(v.D10, *s.D10.Value);
            if (s.Ip.given()) labAdd(v.Ip, *s.Ip.Value);
            // Counted apart from Ip, so non-plastic samples do not pull the mean Ip towards zero.
            if (s.NonPlastic) ++v.NonPlastic;
            // Density in g/cm³ times gravity is the unit weight in kN/m³; it is converted per
            // sample, so range and mean are in that unit.
            if (s.WetDensity.given()) labAdd(v.GammaT, significantDecimal(*s.WetDensity.Value * kGravity));
            if (s.Qu.given()) labAdd(v.Qu, *s.Qu.Value);
        }
    }
    for (StratumLabValues& v : out)
        for (LabSpread* s : {&v.Fc, &v.D50, &v.D10, &v.Ip, &v.GammaT, &v.Qu}) labFinish(*s);
    return out;
}

LabMeansAsInputs LabMeansAsInputsOf(const StratumLabValues& v) {
    LabMeansAsInputs in;
    in.Fc = labRounded(v.Fc, 1);
    in.D50 = labRounded(v.D50, 3);
    in.D10 = labRounded(v.D10, 3);
    // Rounding can bring a small mean to zero: 0.0004 becomes 0.000. Such a D10 is given as none,
    // not as 0.
    if (in.D10 && !(*in.D10 > 0)) in.D10.reset();
    in.Ip = labRounded(v.Ip, 1);
    // Holds only when no sample has a numeric Ip; one Ip of 12 beside three non-plastic samples
    // gives 12 and false.
    in.NonPlastic = v.Ip.Count == 0 && v.NonPlastic > 0;
    in.GammaT = labRounded(v.GammaT, 1);
    return in;
}

std::vector<LabTableRow> LabTableRows(const NchiProject& project, const StatisticsResult& stats) {
    std::vector<LabTableRow> rows;
    for (const PlacedSample& p : PlaceSamples(stats)) {
        LabTableRow r;
        const BoringSlot& slot = project.Borings[static_cast<size_t>(p.Slot)];
        // The NFile names the boring; the ClmFile stands in when there is none.
        r.BoringFile = labFileName(slot.NFile.empty() ? slot.ClmFile : slot.NFile);
        r.Boring = stats.BoringName[static_cast<size_t>(p.Slot)];
        // Shows the first stratum only, though StratumLabValuesOf counts the sample in all that
        // take its layer.
        if (p.Stratum >= 0) r.StratumName = project.Strata[static_cast<size_t>(p.Stratum)].Name;
        r.Placed = p;
        rows.push_back(std::move(r));
    }
    return rows;
}

const TableSpec<LabTableRow>& LabTableOf() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const TableSpec<LabTableRow> spec = makeLabTable();
    return spec;
}

std::string LabTableCsv(const std::vector<LabTableRow>& rows) { return LabTableOf().csv(rows); }

TestLabInputs LabInputsOfTest(double x, std::span<const LabSample> samples, const TypedSoilValues* typed,
                              const StratumLabValues* stratum) {
    const TypedSoilValues none;
    const TypedSoilValues& t = typed ? *typed : none;
    // Without a stratum the pointer is null and labInputOf skips the mean.
    const auto spread = [&](const LabSpread StratumLabValues::*m) { return stratum ? &(stratum->*m) : nullptr; };
    TestLabInputs in;
    in.Fc = labInputOf(x, samples, [](const LabSample& s) { return s.Fc(); }, t.Fc, spread(&StratumLabValues::Fc));
    in.D50 = labInputOf(x, samples, [](const LabSample& s) { return s.D50.Value; }, t.D50,
                        spread(&StratumLabValues::D50));
    in.D10 = labInputOf(x, samples, [](const LabSample& s) { return s.D10.Value; }, t.D10,
                        spread(&StratumLabValues::D10));
    // A non-plastic sample without a numeric Ip gives 0.0, so it goes before the typed value and
    // the mean. The last argument lets the result carry the sample's NonPlastic mark, which tells
    // this 0 from a measured one.
    in.Ip = labInputOf(
        x, samples,
        [](const LabSample& s) { return s.Ip.given() ? s.Ip.Value : s.NonPlastic ? std::optional<double>(0.0) : std::nullopt; },
        t.Ip, spread(&StratumLabValues::Ip), true);
    return in;
}

}  // namespace nchi
