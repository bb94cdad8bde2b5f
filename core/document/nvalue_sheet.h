// The N-value editor without its widgets: the N-value data file it holds,
// the five depth rows of it in view, and the rules of typing a test (what
// Enter leads to, what a cell proposes and keeps, which values a cell
// takes). The window shows what this says and forwards what is typed.
#pragma once

#include <array>
#include <optional>

#include "core/formats/nvalue_file.h"

namespace nchi {

class NValueSheet {
public:
    static constexpr int kRows = 5;        // depth rows in view
    static constexpr int kIncrements = 6;  // blow/penetration increments of a test
    // A test is complete at 30 cm of penetration or at the maximum blow count.
    static constexpr long kTestPenetration = 30;
    // The penetration a cell proposes, cm.
    static constexpr int kProposedPenetration = 10;

    explicit NValueSheet(int maxData) : log_(maxData) {}

    BoringLog& log() { return log_; }
    const BoringLog& log() const { return log_; }
    int maxData() const { return log_.maxData(); }

    // ---- the rows in view ----

    // The data row above the first row in view (0: row 1 is at the top).
    int topRow() const { return topRow_; }
    // The data row shown in visible row i; beyond the table when > maxData().
    int dataRow(int i) const { return topRow_ + i + 1; }
    bool inTable(int i) const { return dataRow(i) <= maxData(); }
    // Moves the view, never beyond the last row of the table.
    void setTopRow(int top);
    // Recounts the data; the rows in use and one more can be brought into
    // view, never a row beyond the table (at least 4, the scroll bar's
    // minimum, the top row plus the four below it).
    int refreshExtent();
    int scrollExtent() const { return scrollExtent_; }
    // The scroll bar: its value is topRow() + 4.
    struct ScrollRange {
        int minimum = 4;
        int maximum = 4;
        bool enabled = false;
    };
    ScrollRange scrollRange() const;
    // Down from the bottom row may scroll (after a recount).
    bool canScrollDown();
    // Back to an empty table of `maxData` rows at the top.
    void reset(int maxData);

    // ---- entry rules ----

    // The test goes on after increments summing to `blows` and `pen`.
    bool testGoesOn(long blows, long pen) const { return pen < kTestPenetration && blows < log_.MaxBlows; }

    // Where Enter in the penetration cell of increment k of visible row i
    // leads, given the sums of the increments 0..k as the cells show them.
    enum class AfterPenetration {
        NextIncrement,      // the blow cell of increment k + 1
        NextDepth,          // the depth of the row below in view
        ScrollToNextDepth,  // the rows scroll one up, then that depth
        Stay,               // the last row of the data or of the table
    };
    AfterPenetration afterPenetration(int k, int i, long blows, long pen);

    // The depth an empty depth cell of visible row i proposes: one metre
    // below the row above; none for row 1 or a row beyond the table.
    std::optional<float> proposedDepth(int i) const;
    // An empty penetration cell of increment k proposes kProposedPenetration
    // for the first increment, and for a later one when the cell before it
    // holds a value and the test goes on after the increments before k.
    bool proposesPenetration(int k, int i, bool previousEmpty) const;
    // Leaving a blow cell: it shows its value, or is emptied when it cannot
    // belong to the test (a later increment after a complete test, in a row
    // without a depth, or of no blows).
    bool keepsBlow(int k, int i, bool depthEmpty) const;
    // Leaving a penetration cell: emptied without a depth and blows, or for
    // a later increment of neither blows nor penetration.
    bool keepsPenetration(int k, int i, bool depthEmpty) const;

    // The value a blow or penetration cell takes from a typed number: the
    // 16-bit range of the table, rounded; none beyond it.
    static std::optional<int> cellValue(double typed);
    // The maximum blow count from a typed number: below 10 it is 50,
    // otherwise rounded within 10..32767.
    static int maxBlowsOf(double typed);

    // ---- edits (each marks the data changed when a value changes) ----

    // Sets the depth of visible row i; false beyond the table.
    bool setDepth(int i, float depth);
    // Sets increment k of visible row i in the blows or the penetrations and
    // their row total; false beyond the table.
    enum class Series { Blows, Pen };
    bool setIncrement(Series s, int k, int i, int value);
    // Insert: the row of visible row i is doubled, the rows below it move
    // down one. Nothing is inserted beyond the table or when every row is
    // in use (the last row would be lost): false then.
    bool insertRow(int i);
    // Delete: the rows below move up one, the last row of the table is
    // cleared. False beyond the table.
    bool deleteRow(int i);

    // ---- what a row in view shows ----

    struct RowView {
        bool inTable = false;              // false: no number, cells disabled
        int number = 0;                    // the data row
        std::optional<float> depth;        // shown depth
        std::array<std::optional<int>, kIncrements> blows{}, pens{};
        std::optional<int> blowSum, penSum;
    };
    RowView row(int i) const;

private:
    BoringLog log_;
    int topRow_ = 0;
    int scrollExtent_ = 4;
};

}  // namespace nchi
