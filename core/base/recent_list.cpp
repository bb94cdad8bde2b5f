#include "core/base/recent_list.h"

#include <algorithm>

#include "core/base/cp932.h"

namespace nchi {

bool MoveToFront(std::span<std::string> list, const std::string& text, size_t searched) {
    const std::string shown = standardText(text);
    if (list.empty() || text.empty() || standardText(list[0]) == shown) return false;
    // entries 0..last-1 move down one place; `last` is the equal entry, or
    // the final one when there is none
    size_t last = list.size() - 1;
    std::string promoted = text;
    for (size_t j = 1; j < std::min(searched, list.size()); ++j) {
        if (standardText(list[j]) == shown) {
            last = j;
            promoted = list[j];
            break;
        }
    }
    for (size_t i = last; i >= 1; --i) list[i] = list[i - 1];
    list[0] = std::move(promoted);
    return true;
}

}  // namespace nchi
