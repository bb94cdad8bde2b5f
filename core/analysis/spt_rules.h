// What one standard penetration test reads and where it lies: its N from
// the blows and penetration, its mid-depth, and the layer that depth falls
// in. The statistics run of a project and the reading of a whole region
// both evaluate tests by these rules.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace nchi {

// N of a test without penetration.
inline constexpr float kNoPenetrationN = 1e38f;

// N = 30 × (sum of blows) / (sum of penetration in cm), not rounded; worked
// in single precision, as the program always has. kNoPenetrationN when the
// test has no penetration ("50/0").
inline float NValueOf(float blowSum, float penSum) {
    return penSum != 0.0f ? blowSum * 30.0f / penSum : kNoPenetrationN;
}

// The bottom of a test: its start depth (m) plus its penetration (cm).
inline float TestBottomOf(float top, float penSum) { return top + penSum / 100.0f; }

// The depth a test is placed at: the middle of its penetration.
inline float MidDepthOf(float top, float bottom) { return (top + bottom) / 2.0f; }

// The N a stratum counts of a test: nothing for a test without penetration
// when the stratum leaves such tests out, the stratum's maximum for an N
// above it (and for a test without penetration it takes).
inline std::optional<float> CountedN(float n, bool leaveOutNoPenetration, float maximum) {
    if (leaveOutNoPenetration && n == kNoPenetrationN) return std::nullopt;
    return maximum < n ? maximum : n;
}

// The layer of a mid-depth among a boring's layers, given by their bottom
// depths from the top down (a bottom of 0: the row is not in use). A test
// belongs to the uppermost row in use whose bottom is at least its
// mid-depth and lies above no bottom of a row further down; a mid-depth
// exactly on a bottom belongs to the upper layer.
class LayerFinder {
public:
    explicit LayerFinder(std::span<const float> bottoms);
    // The row of the mid-depth; -1 below the last row in use (or without
    // rows). A mid-depth that is not a number lies in the uppermost row.
    int rowOf(float midDepth) const;

private:
    std::vector<int> used_;          // the rows in use, from the top
    std::vector<float> leastBelow_;  // the least bottom of each and the rows below it
};

}  // namespace nchi
