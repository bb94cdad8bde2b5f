/*
 * Builds the settings keys of the column orders and turns a set of chosen list columns into
 * comma-separated numbers and back.
 */
#include "core/list_columns.h"

#include "core/text.h"

namespace nchi {

std::string OrderByStratumKey(int place) { return "Order(Layer)" + std::to_string(place); }
std::string OrderByBoringKey(int place) { return "Order(Hole)" + std::to_string(place); }

std::optional<ListColumnFlags> ParseListColumns(std::string_view text) {
    ListColumnFlags flags{};
    for (const std::string& piece : splitText(text, ',')) {
        if (piece.empty()) return std::nullopt;
        int c = 0;
        for (const char digit : piece) {
            if (digit < '0' || digit > '9') return std::nullopt;
            c = c * 10 + (digit - '0');
            // The check after each digit keeps c small, so a long digit string cannot overflow it:
            // "12" gives 1, then 12, and is refused, while "05" passes as 5.
            if (c >= kListColumnCount) return std::nullopt;
        }
        flags[static_cast<size_t>(c)] = 1;
    }
    return flags;
}

std::string ListColumnsText(const ListColumnFlags& flags) {
    std::string text;
    for (int c = 0; c < kListColumnCount; ++c) {
        if (!flags[static_cast<size_t>(c)]) continue;
        if (!text.empty()) text += ',';
        text += std::to_string(c);
    }
    return text;
}

}  // namespace nchi
