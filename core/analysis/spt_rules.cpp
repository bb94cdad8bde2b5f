/*
 * Finds a depth's layer by halving: the constructor turns the bottoms into minima that never fall
 * towards depth, the order rowOf's search needs.
 */
#include "core/analysis/spt_rules.h"

#include <algorithm>
#include <cmath>

namespace nchi {

LayerFinder::LayerFinder(std::span<const float> bottoms) {
    for (size_t row = 0; row < bottoms.size(); ++row)
        if (bottoms[row] != 0.0f) used_.push_back(static_cast<int>(row));
    leastBelow_.resize(used_.size());
    for (size_t k = used_.size(); k-- > 0;) {
        const float bottom = bottoms[static_cast<size_t>(used_[k])];
        // Bottoms 3, 8, 5 give minima 3, 5, 5: depth 5 finds the second row, and depth 6 finds
        // none.
        leastBelow_[k] = k + 1 == used_.size() ? bottom : std::min(bottom, leastBelow_[k + 1]);
    }
}

int LayerFinder::rowOf(float midDepth) const {
    if (used_.empty()) return -1;
    // a mid-depth that is not a number compares below nothing
    if (std::isnan(midDepth)) return used_.front();
    const auto k = std::lower_bound(leastBelow_.begin(), leastBelow_.end(), midDepth) - leastBelow_.begin();
    return static_cast<size_t>(k) < used_.size() ? used_[static_cast<size_t>(k)] : -1;
}

}  // namespace nchi
