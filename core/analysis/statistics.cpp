/*
 * Turns the files of a project's borings into N values, moments and histogram classes per stratum.
 * The run reads N-value files, stratum files and laboratory lists in three passes, places each
 * test in a layer row, marks the strata that take each row as bits, and copies the tests into
 * those strata's values. One slot number ties a boring's tests, layers and samples together,
 * another a stratum's setting, values and statistics. Classes are counted last, since counting
 * needs both the bounds and Count. A file that cannot be read is noted in Problems and the run
 * goes on.
 */
#include "core/analysis/statistics.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <vector>

#include "core/base/file_kind.h"
#include "core/formats/nvalue_file.h"
#include "core/formats/stratum_file.h"
#include "core/base/cp932.h"
#include "core/base/number_format.h"
#include "core/base/strings.h"

namespace nchi {

namespace {

inline constexpr const char* kWidthNotPositive = "階級幅が0以下のため階級に分けられません";
inline constexpr const char* kMaxNegative = "階級の上限が負のため階級に分けられません";
// The 50 in the text is kMaxClassBounds less the open bound, so the two have to change together.
inline constexpr const char* kTooManyClasses = "階級が多すぎます（区切りは50個まで）";

// Tests keep the log's row numbers from 1, so the list is one longer than RowCount and entry 0
// stays blank. Blows and penetration are summed as whole numbers first: 4, 5, 6 blows over 10 cm
// each from 5.15 m give 15 and 30, so N is 15 and the bottom 5.45 m.
void evaluateBoring(const BoringLog& log, std::vector<BoringTest>& tests) {
    tests.assign(static_cast<size_t>(log.RowCount) + 1, BoringTest{});
    for (int j = 1; j <= log.RowCount; ++j) {
        const size_t r = static_cast<size_t>(j);
        BoringTest& t = tests[r];
        int blows = 0, pen = 0;
        for (size_t k = 0; k < 6; ++k) {
            blows += log.Blows[r][k];
            pen += log.Pen[r][k];
        }
        t.Top = log.Depth[r];
        t.BlowSum = static_cast<float>(blows);
        t.PenSum = static_cast<float>(pen);
        t.Bottom = TestBottomOf(t.Top, t.PenSum);
        t.N = NValueOf(t.BlowSum, t.PenSum);
        // The two start equal; later only N is lowered to a stratum's maximum.
        t.NConv = t.N;
    }
}

// Assigns every test to its layer; `layerOf` [j] receives the layer row of
// test j, or -1 when it lies in none.
void assignLayers(const LayerTable& layers, std::vector<BoringTest>& tests, std::vector<int>& layerOf) {
    layerOf.assign(tests.size(), -1);
    // LayerBottom has to hold at least rows() entries; entries after them are not searched.
    const LayerFinder finder(std::span<const float>(layers.LayerBottom).first(layers.rows()));
    for (size_t j = 1; j < tests.size(); ++j) {
        BoringTest& t = tests[j];
        const int found = finder.rowOf(MidDepthOf(t.Top, t.Bottom));
        if (found < 0) continue;
        t.Stratum = layers.LayerName[static_cast<size_t>(found)];
        // Row 0 is a real row and also the default, so InLayer is what tells a placed test from
        // one without a layer.
        t.LayerRow = found;
        t.InLayer = true;
        layerOf[j] = found;
    }
}

// Works from running sums: variance is (sum of squares − sum² / n) / (n − d), where d is 1 or 0 by
// the mode. For 2, 4, 6 the sums are 12 and 56, leaving 56 − 48 = 8: with d = 1 the deviation is
// 2, with d = 0 about 1.63.
void computeMoments(const std::vector<StratumValue>& values, int stDevMode, StratumStats& st) {
    const size_t n = values.size();
    // No value would divide by n = 0, and a single one by n − d = 0 when d is 1, so both are
    // settled here.
    if (n <= 1) {
        st.Mean = st.Min = st.Max = n == 1 ? values[0].N : 0.0f;
        st.StDev = 0;
        return;
    }
    float s1 = 0, s2 = 0;
    st.Min = st.Max = values[0].N;
    for (const StratumValue& v : values) {
        st.Min = std::min(st.Min, v.N);
        st.Max = std::max(st.Max, v.N);
        s1 += v.N;
        // Squares are added in double but the sum is kept in single precision; another type here
        // would change the last digits of the deviation.
        s2 = static_cast<float>(static_cast<double>(s2) + static_cast<double>(v.N) * v.N);
    }
    const float fn = static_cast<float>(n);
    st.Mean = s1 / fn;
    const double d = ChoiceOf(stDevMode, 1) == 1 ? 1.0 : 0.0;
    double var = (static_cast<double>(s2) - static_cast<double>(s1) * s1 / fn) / (fn - d);
    // rounding can leave a tiny negative variance for equal values
    if (!(var > 0.0)) var = 0.0;
    // The negated test above also turns a variance that is not a number into 0.
    st.StDev = static_cast<float>(std::sqrt(var));
}

// Counts into half-open classes; nOf fetches N, so stratum values and plain floats share one rule.
// ClassBound must hold LastClass + 2 entries and Count must be set beforehand. A value outside the
// bounds enters no class yet is part of Count, so the frequencies may add up to less than 1.
template <class Values, class NOf>
void countClassesOf(const Values& values, NOf nOf, StratumStats& st) {
    const int K = st.LastClass;
    st.ClassCount.assign(static_cast<size_t>(std::max(K + 1, 0)), 0);
    st.ClassFreq.assign(st.ClassCount.size(), 0.0f);
    const auto bounds = st.ClassBound.begin();
    const auto boundsEnd = K >= 0 ? bounds + (K + 2) : bounds;
    // Freely typed bounds may be out of order, which halving cannot search. The other branch then
    // tries every class: with bounds 0, 10, 5 and the open one, an N of 7 counts in class 0 and in
    // class 2.
    if (K >= 0 && std::is_sorted(bounds, boundsEnd)) {
        // ascending bounds: the class of a value is found by halving
        for (const auto& v : values) {
            // Finds the first bound above N; the class is the one before it. With bounds 0, 4, 10,
            // 30, an N of 10 stops at 30 and falls in class 2. Stopping at the first bound means N
            // lies below all classes, reaching the end means it is at least kOpenBound, as
            // kNoPenetrationN is.
            const auto above = std::upper_bound(bounds, boundsEnd, nOf(v));
            if (above == bounds || above == boundsEnd) continue;
            ++st.ClassCount[static_cast<size_t>(above - bounds - 1)];
        }
    } else {
        for (const auto& v : values)
            for (int k = 0; k <= K; ++k)
                if (st.ClassBound[static_cast<size_t>(k)] <= nOf(v) && st.ClassBound[static_cast<size_t>(k) + 1] > nOf(v))
                    ++st.ClassCount[static_cast<size_t>(k)];
    }
    st.ModeFreq = 0;
    st.ModeClass = 0;
    st.MaxClassCount = 0;
    // Without values the division below would be by zero; the mode and largest count are already
    // reset.
    if (st.Count == 0) return;
    for (int k = 0; k <= K; ++k) {
        const size_t i = static_cast<size_t>(k);
        st.ClassFreq[i] = static_cast<float>(st.ClassCount[i]) / static_cast<float>(st.Count);
        // Strictly greater, so of equally frequent classes the lowest is the mode.
        if (st.ClassFreq[i] > st.ModeFreq) {
            st.ModeFreq = st.ClassFreq[i];
            st.ModeClass = k;
        }
        st.MaxClassCount = std::max(st.MaxClassCount, st.ClassCount[i]);
    }
}

void countClasses(const std::vector<StratumValue>& values, StratumStats& st) {
    countClassesOf(values, [](const StratumValue& v) { return v.N; }, st);
}

}  // namespace

void CountClasses(std::span<const float> values, StratumStats& st) {
    countClassesOf(values, [](float n) { return n; }, st);
}

// Clears the former division first, so each early return leaves LastClass at -1. The comparisons
// are negated so that a width, maximum or quotient that is not a number is refused too.
void ComputeClassBounds(const StratumSetting& s, StratumStats& st) {
    st.ClassBound.clear();
    st.LastClass = -1;
    st.DivisionProblem.clear();
    if (ChoiceOf(s.PitchMode, 1) == 0) {
        if (!(s.ClassWidth > 0.0f)) {
            st.DivisionProblem = kWidthNotPositive;
            return;
        }
        if (!(s.ClassMax >= 0.0f)) {
            st.DivisionProblem = kMaxNegative;
            return;
        }
        const float q = s.ClassMax / s.ClassWidth;
        // Checked before the loop below, which counts up to q and would run very long for a tiny
        // width.
        if (!(q < static_cast<float>(kMaxClassBounds))) {
            st.DivisionProblem = kTooManyClasses;
            return;
        }
        int M = 0;
        while (static_cast<float>(M + 1) <= q) ++M;
        std::vector<float> bounds;
        for (int m = 0; m <= M; ++m) bounds.push_back(static_cast<float>(m) * s.ClassWidth);
        // Closes a last, narrower class when the maximum is no multiple of the width: width 10 and
        // maximum 45 give 0 to 40, then 45. With maximum 50 the loop already ended on it.
        if (bounds.back() < s.ClassMax) bounds.push_back(s.ClassMax);
        bounds.push_back(kOpenBound);
        // The earlier check on q does not count the open bound: width 1 and maximum 50 pass it but
        // make 52 bounds, one too many, while maximum 49 makes exactly 51.
        if (static_cast<int>(bounds.size()) > kMaxClassBounds) {
            st.DivisionProblem = kTooManyClasses;
            return;
        }
        st.ClassBound = std::move(bounds);
    } else {
        if (s.FreePitch.empty()) {
            st.ClassBound = {kOpenBound};
            return;  // no classes
        }
        std::vector<std::string> pieces = splitText(s.FreePitch, ',');
        if (static_cast<int>(pieces.size()) + 1 > kMaxClassBounds) {
            st.DivisionProblem = kTooManyClasses;
            return;
        }
        for (const std::string& piece : pieces) {
            // A piece that yields no single-precision number becomes 0. The typed order is kept,
            // so "0,4,10,30,50" gives six bounds with the open one, and LastClass 4.
            st.ClassBound.push_back(toSingle(leadingNumber(piece)).value_or(0.0f));
        }
        st.ClassBound.push_back(kOpenBound);
    }
    st.LastClass = static_cast<int>(st.ClassBound.size()) - 2;
}

namespace {

// Counts the files a run reads and reports each before it is read.
class FileSteps {
public:
    FileSteps(const NchiProject& project, Progress* progress) : progress_(progress) {
        for (const BoringSlot& slot : project.Borings)
            total_ += !slot.NFile.empty() + !slot.ClmFile.empty() + !slot.LabFile.empty();
    }
    std::int64_t total() const { return total_; }
    // Reports how many files came before this one, then counts it. It is called once per slot with
    // a path, even for a laboratory list already read, so that the count matches the total.
    bool next(const std::string& path) {
        return GoOn(progress_, "読み込み " + std::string(FileNameOf(path)), done_++, total_);
    }

private:
    Progress* progress_;
    std::int64_t total_ = 0;
    std::int64_t done_ = 0;
};

std::optional<StatisticsResult> runStatistics(const NchiProject& project, int maxData, Progress* progress) {
    StatisticsResult res;
    std::array<LayerTable, kSlotCount> layers{};
    FileSteps steps(project, progress);

    // tests of every boring
    for (size_t f = 0; f < kSlotCount; ++f) {
        const BoringSlot& slot = project.Borings[f];
        if (slot.NFile.empty()) continue;
        if (!steps.next(slot.NFile)) return std::nullopt;
        BoringLog log(maxData);
        ReadResult r = ReadNValueFile(slot.NFile, log);
        if (!r.ok()) {
            res.Problems.push_back(r.kind == ReadKind::Failed ? r.status.error
                                                              : FileError{slot.NFile, kUnrecognisedNValueFile});
            // The slot keeps an empty test list, which the later loops pass over.
            continue;
        }
        res.BoringRows[f] = log.RowCount;
        res.BoringName[f] = log.PointNo;
        if (log.GroundHeightGiven) res.GroundHeight[f] = log.GroundHeight;
        res.BoringNameWidth = std::max(res.BoringNameWidth, cp932Width(log.PointNo));
        evaluateBoring(log, res.Tests[f]);
    }

    // layers of every boring
    for (size_t f = 0; f < kSlotCount; ++f) {
        const BoringSlot& slot = project.Borings[f];
        if (slot.ClmFile.empty()) continue;
        if (!steps.next(slot.ClmFile)) return std::nullopt;
        ReadResult r = ReadStratumFile(slot.ClmFile, layers[f]);
        if (!r.ok()) {
            // Drops any rows read before the failure, so that no test is placed by part of a
            // table.
            layers[f].clear();
            res.Problems.push_back(r.kind == ReadKind::Failed ? r.status.error
                                                              : FileError{slot.ClmFile, kUnrecognisedStratumFile});
        }
    }

    // laboratory samples of every boring, a list of the whole survey read once
    std::vector<std::pair<std::string, LabList>> lists;
    for (size_t f = 0; f < kSlotCount; ++f) {
        const BoringSlot& slot = project.Borings[f];
        if (slot.LabFile.empty()) continue;
        if (!steps.next(slot.LabFile)) return std::nullopt;
        auto it = std::find_if(lists.begin(), lists.end(), [&](const auto& l) { return l.first == slot.LabFile; });
        if (it == lists.end()) {
            LabList list;
            if (Status st = ReadLabList(slot.LabFile, list); !st) {
                res.Problems.push_back(st.error);
                // A failed list is not stored, so a later slot naming it reads and reports it
                // again.
                continue;
            }
            lists.emplace_back(slot.LabFile, std::move(list));
            it = lists.end() - 1;
        }
        res.Samples[f] = SamplesOf(it->second, slot.LabFolder);
        for (const LeftOutSample& s : LeftOutOf(it->second, slot.LabFolder))
            res.LabLeftOut.push_back(FileError{slot.LabFile, "試料 " + s.Number + ": " + s.Reason});
    }

    std::array<std::vector<int>, kSlotCount> layerOf;
    for (size_t f = 0; f < kSlotCount; ++f) assignLayers(layers[f], res.Tests[f], layerOf[f]);

    // names are matched as the user sees them: a character read from either
    // of its two CP932 codes is the same character
    std::array<std::vector<std::string>, kSlotCount> shownLayerName;
    for (size_t f = 0; f < kSlotCount; ++f) {
        shownLayerName[f].resize(layers[f].rows());
        for (size_t L = 0; L < layers[f].rows(); ++L) shownLayerName[f][L] = standardText(layers[f].LayerName[L]);
    }

    // the strata that take each layer, as bits of stratum numbers: by their
    // own name, or by a member
    static_assert(kSlotCount <= 32);
    std::array<std::vector<std::uint32_t>, kSlotCount>& takenBy = res.LayerStrata;
    std::array<std::vector<std::uint32_t>, kSlotCount> byName;
    for (size_t f = 0; f < kSlotCount; ++f) {
        takenBy[f].assign(layers[f].rows(), 0);
        byName[f].assign(layers[f].rows(), 0);
    }
    for (size_t i = 0; i < kSlotCount; ++i) {
        const StratumSetting& s = project.Strata[i];
        // Without this, a layer with an empty name would match every unnamed stratum.
        if (s.Name.empty()) continue;
        res.StratumNameWidth = std::max(res.StratumNameWidth, cp932Width(s.Name));
        const std::string shownName = standardText(s.Name);
        std::vector<std::string> shownMembers;
        for (const std::string& m : s.Members) shownMembers.push_back(standardText(m));
        for (size_t f = 0; f < kSlotCount; ++f)
            for (size_t L = 0; L < shownLayerName[f].size(); ++L) {
                const std::string& layer = shownLayerName[f][L];
                if (layer == shownName) {
                    // If stratum 0 is named Ac and stratum 2 has Ac as a member, layer Ac gets bit
                    // 0 in byName and bits 0 and 2 in takenBy.
                    byName[f][L] |= std::uint32_t{1} << i;
                    takenBy[f][L] |= std::uint32_t{1} << i;
                } else if (std::find(shownMembers.begin(), shownMembers.end(), layer) != shownMembers.end()) {
                    takenBy[f][L] |= std::uint32_t{1} << i;
                }
            }
    }
    // a test of a layer taken only as a member shows the stratum's name, as
    // if its stratum file named the layer so
    for (size_t f = 0; f < kSlotCount; ++f)
        for (size_t j = 1; j < res.Tests[f].size(); ++j)
            if (const int L = layerOf[f][j]; L >= 0) {
                const auto row = static_cast<size_t>(L);
                if (byName[f][row] == 0 && takenBy[f][row] != 0)
                    res.Tests[f][j].Stratum = project.Strata[static_cast<size_t>(std::countr_zero(takenBy[f][row]))].Name;
            }

    // room for every value at once
    std::array<size_t, kSlotCount> counts{};
    // Each turn handles the lowest set bit and then clears it: bits 101 give stratum 0, then 100
    // gives stratum 2, then none are left. The counts may exceed what is collected, as tests
    // without penetration can still be left out.
    for (size_t f = 0; f < kSlotCount; ++f)
        for (size_t j = 1; j < res.Tests[f].size(); ++j)
            if (const int L = layerOf[f][j]; L >= 0)
                for (std::uint32_t strata = takenBy[f][static_cast<size_t>(L)]; strata != 0; strata &= strata - 1)
                    ++counts[static_cast<size_t>(std::countr_zero(strata))];
    for (size_t i = 0; i < kSlotCount; ++i) res.Values[i].reserve(counts[i]);

    // collect per stratum: boring by boring, test by test, as each stratum
    // lists them; a test in several strata of one name is limited by each
    // in turn
    for (size_t f = 0; f < kSlotCount; ++f) {
        for (size_t j = 1; j < res.Tests[f].size(); ++j) {
            const int L = layerOf[f][j];
            if (L < 0) continue;
            BoringTest& t = res.Tests[f][j];
            for (std::uint32_t strata = takenBy[f][static_cast<size_t>(L)]; strata != 0; strata &= strata - 1) {
                const auto i = static_cast<size_t>(std::countr_zero(strata));
                const StratumSetting& s = project.Strata[i];
                if (SwitchOn(s.IgnoreZeroPen) && t.Bottom == t.Top) continue;
                // Starts from NConv, so one stratum's maximum does not carry over to the next. A
                // test of 60 in strata limited to 50 and then 30 is stored as 50 and 30, and its
                // own N ends as 30, the last limit applied.
                StratumValue v{t.Top, t.Bottom, t.NConv, t.BlowSum, t.PenSum, res.BoringName[f], static_cast<int>(f)};
                if (s.NMaxConv < v.N) {
                    v.N = s.NMaxConv;
                    t.N = s.NMaxConv;
                }
                res.Values[i].push_back(std::move(v));
            }
        }
    }
    for (size_t i = 0; i < kSlotCount; ++i) res.Stats[i].Count = static_cast<int>(res.Values[i].size());

    // statistics and classes
    int running = 0;
    for (size_t i = 0; i < kSlotCount; ++i) {
        const StratumSetting& s = project.Strata[i];
        if (s.Name.empty()) continue;
        ++res.NamedStrata;
        StratumStats& st = res.Stats[i];
        computeMoments(res.Values[i], project.StDevMode, st);
        ComputeClassBounds(s, st);
        countClasses(res.Values[i], st);
        running = std::max(running, st.MaxClassCount);
    }
    // Whole-number division picks the next ten above the largest count: 0 and 9 give 10, 10 gives
    // 20, 23 gives 30.
    res.CountAxisMax = static_cast<float>((running + 10) / 10 * 10);
    res.Layers = std::move(layers);
    GoOn(progress, "集計", steps.total(), steps.total());
    return res;
}

}  // namespace

StatisticsResult RunStatistics(const NchiProject& project, int maxData) {
    // Relies on a run without progress never being stopped; another empty return in runStatistics
    // would break this.
    return *runStatistics(project, maxData, nullptr);
}

std::optional<StatisticsResult> RunStatistics(const NchiProject& project, int maxData, Progress& progress) {
    return runStatistics(project, maxData, &progress);
}

ListedTest ListedTestOf(const StratumValue& v, std::string_view stratum) {
    return {v.Boring, stratum, v.Top, v.Bottom, v.BlowSum, v.PenSum, v.N, true};
}

// Takes NConv rather than N, so a stratum's maximum does not show in a boring's list.
ListedTest ListedTestOf(const BoringTest& t, std::string_view boring) {
    return {boring, t.Stratum, t.Top, t.Bottom, t.BlowSum, t.PenSum, t.NConv, t.PenSum != 0.0f};
}

}  // namespace nchi
