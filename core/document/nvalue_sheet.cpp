/*
 * Keeps a window of five rows over a table of N-value tests and decides how typing, scrolling and
 * row edits act on it. Callers speak of visible rows from 0, which dataRow turns into table rows
 * from 1. Edits write to the log and set its dirty flag; the scroll extent is brought up to date
 * only by refreshExtent, so scrollRange shows the state of the last recount or reset.
 */
#include "core/document/nvalue_sheet.h"

#include <algorithm>
#include <cmath>

#include "core/base/number_format.h"

namespace nchi {

namespace {

constexpr long kInt16Max = 32767;
constexpr long kInt16Min = -32768;

void copyRow(BoringLog& log, size_t from, size_t to) {
    log.Depth[to] = log.Depth[from];
    log.Blows[to] = log.Blows[from];
    log.Pen[to] = log.Pen[from];
}

}  // namespace

// With 100 rows the top stops at 95, which puts row 100 at the bottom. The inner max keeps the
// upper bound from going negative in a table of fewer than five rows.
void NValueSheet::setTopRow(int top) { topRow_ = std::clamp(top, 0, std::max(0, maxData() - kRows)); }

int NValueSheet::refreshExtent() {
    Recount(log_);
    // The cap of maxData - 1 matches the limit in setTopRow: with 100 rows, 99 stands for top row
    // 95.
    scrollExtent_ = std::clamp(std::max(log_.RowCount, 5), 4, std::max(4, maxData() - 1));
    return scrollExtent_;
}

NValueSheet::ScrollRange NValueSheet::scrollRange() const {
    const bool enabled = scrollExtent_ >= 5;
    // The maximum never falls below the current value, topRow_ + 4, even when deleted rows have
    // made the extent smaller.
    return {4, std::max(enabled ? scrollExtent_ : 4, topRow_ + 4), enabled};
}

// With 12 rows in use and top row 7, 11 < 12 allows one more step; rows 9 to 13 are then in view,
// 13 being the free one.
bool NValueSheet::canScrollDown() { return topRow_ + 4 < refreshExtent(); }

void NValueSheet::reset(int maxData) {
    log_.resize(maxData);
    log_.RowCount = 1;
    topRow_ = 0;
    scrollExtent_ = 4;
}

NValueSheet::AfterPenetration NValueSheet::afterPenetration(int k, int i, long blows, long pen) {
    if (testGoesOn(blows, pen) && k < kIncrements - 1) return AfterPenetration::NextIncrement;
    if (i < kRows - 1) return AfterPenetration::NextDepth;
    refreshExtent();
    if (scrollExtent_ + 1 >= topRow_ + 4 && dataRow(i) < maxData()) return AfterPenetration::ScrollToNextDepth;
    return AfterPenetration::Stay;
}

std::optional<float> NValueSheet::proposedDepth(int i) const {
    const int r = dataRow(i);
    if (!inTable(i) || r <= 1) return std::nullopt;
    // Reads the table, not the view, so the first visible row can follow on from a row scrolled
    // out of sight.
    return log_.Depth[static_cast<size_t>(r - 1)] + 1.0f;
}

bool NValueSheet::proposesPenetration(int k, int i, bool previousEmpty) const {
    if (!inTable(i)) return false;
    if (k == 0) return true;
    if (previousEmpty) return false;
    const size_t r = static_cast<size_t>(dataRow(i));
    long blows = 0, pen = 0;
    // Only the increments before k count: 10 + 10 cm lets a third be proposed, 10 + 10 + 10
    // reaches 30 and ends the test.
    for (size_t j = 0; j < static_cast<size_t>(k); ++j) {
        blows += log_.Blows[r][j];
        pen += log_.Pen[r][j];
    }
    return testGoesOn(blows, pen);
}

// Row i must lie in the table; unlike proposesPenetration, this does not check it.
bool NValueSheet::keepsBlow(int k, int i, bool depthEmpty) const {
    const size_t r = static_cast<size_t>(dataRow(i));
    if (k == 0) return true;
    long blows = 0, pen = 0;
    for (size_t j = 0; j < static_cast<size_t>(k); ++j) {
        blows += log_.Blows[r][j];
        pen += log_.Pen[r][j];
    }
    return testGoesOn(blows, pen) && !depthEmpty && log_.Blows[r][static_cast<size_t>(k)] > 0;
}

bool NValueSheet::keepsPenetration(int k, int i, bool depthEmpty) const {
    const size_t r = static_cast<size_t>(dataRow(i));
    const int b = log_.Blows[r][static_cast<size_t>(k)];
    const int p = log_.Pen[r][static_cast<size_t>(k)];
    return !((depthEmpty && b <= 0) || (k > 0 && b < 1 && p <= 0));
}

std::optional<int> NValueSheet::cellValue(double typed) {
    // The limits lie half a unit out, where rounding would leave the range: 32767.4 becomes 32767,
    // 32767.5 is refused.
    if (!std::isfinite(typed) || typed >= kInt16Max + 0.5 || typed < kInt16Min - 0.5) return std::nullopt;
    return static_cast<int>(roundToInt(typed, kInt16Min, kInt16Max));
}

int NValueSheet::maxBlowsOf(double typed) {
    // The test comes before the rounding, so 9.6 gives 50 and not 10.
    return typed < 10 ? 50 : static_cast<int>(roundToInt(typed, 10, kInt16Max));
}

bool NValueSheet::setDepth(int i, float depth) {
    if (!inTable(i)) return false;
    float& d = log_.Depth[static_cast<size_t>(dataRow(i))];
    if (d != depth) {
        d = depth;
        log_.NDataDirty = 1;
    }
    return true;
}

bool NValueSheet::setIncrement(Series s, int k, int i, int value) {
    if (!inTable(i)) return false;
    auto& table = s == Series::Blows ? log_.Blows : log_.Pen;
    auto& row = table[static_cast<size_t>(dataRow(i))];
    if (row[static_cast<size_t>(k)] != value) {
        row[static_cast<size_t>(k)] = value;
        log_.NDataDirty = 1;
    }
    // The total in slot 6 is summed afresh from slots 0 to 5, so k must stay below kIncrements.
    row[6] = 0;
    for (size_t j = 0; j < kIncrements; ++j) row[6] += row[j];
    return true;
}

bool NValueSheet::insertRow(int i) {
    const int d = dataRow(i);
    Recount(log_);
    if (d > maxData() || log_.RowCount >= maxData()) return false;
    // Copies from the bottom up, so each row is moved on before it is overwritten; the other way
    // round, row d would fill everything below it.
    for (int r = maxData() - 1; r >= d; --r) copyRow(log_, static_cast<size_t>(r), static_cast<size_t>(r + 1));
    log_.RowCount = std::min(log_.RowCount + 1, maxData());
    log_.NDataDirty = 1;
    return true;
}

bool NValueSheet::deleteRow(int i) {
    const int d = dataRow(i);
    if (d > maxData()) return false;
    // Runs from the top down, the reverse of insertRow, for the same reason.
    for (int r = d; r < maxData(); ++r) copyRow(log_, static_cast<size_t>(r + 1), static_cast<size_t>(r));
    const size_t last = static_cast<size_t>(maxData());
    log_.Depth[last] = 0;
    log_.Blows[last] = {};
    log_.Pen[last] = {};
    log_.RowCount = std::max(1, log_.RowCount - 1);
    log_.NDataDirty = 1;
    return true;
}

NValueSheet::RowView NValueSheet::row(int i) const {
    RowView v;
    const int r = dataRow(i);
    v.inTable = r <= maxData();
    v.number = r;
    if (!v.inTable) return v;
    const size_t ri = static_cast<size_t>(r);
    if (r > log_.RowCount) {
        // the row after the data keeps a depth typed before its blows
        if (r == log_.RowCount + 1 && log_.Depth[ri] != 0) v.depth = log_.Depth[ri];
        return v;
    }
    v.depth = log_.Depth[ri];
    int blows = 0, pen = 0;
    for (size_t k = 0; k < kIncrements; ++k) {
        const int b = log_.Blows[ri][k], p = log_.Pen[ri][k];
        // An increment is left blank only when both values are 0; 0 blows with 10 cm shows both
        // numbers.
        if (b == 0 && p == 0) continue;
        v.blows[k] = b;
        v.pens[k] = p;
        blows += b;
        pen += p;
    }
    if (blows != 0 || pen != 0) {
        v.blowSum = blows;
        v.penSum = pen;
    }
    return v;
}

}  // namespace nchi
