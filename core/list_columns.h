// The columns of the list text file: one row each, in column number order.
// The number of a column is its place in the chosen flags and the value the
// column orders hold; everything that names or shows a column reads it
// here: the settings keys, the export window's check boxes, the headings of
// the list file and nchi-batch --columns.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace nchi {

enum ListColumn : int {
    kColBoring = 0,
    kColTop = 1,
    kColBottom = 2,
    kColCentre = 3,
    kColStratum = 4,
    kColN = 5,
};
inline constexpr int kListColumnCount = 6;

// By column number: 1 for a chosen column, 0 otherwise.
using ListColumnFlags = std::array<int, kListColumnCount>;
// Column numbers in the order the list writes them.
using ListColumnOrder = std::array<int, kListColumnCount>;

// How wide a column of the space-separated list is.
enum class ListColumnWidth {
    Fixed,         // ListColumnInfo::width characters
    BoringNames,   // the longest boring name of the list
    StratumNames,  // the longest stratum name of the list
};

struct ListColumnInfo {
    ListColumn id;
    const char* name;          // as nchi-batch --help lists it
    const char* flagKey;       // NCHISET.INI key of its flag
    bool chosenByDefault;
    int placeByStratum;        // its place in the default order by stratum (by boring: its number)
    const char* checkCaption;  // the export window's check box, with its access key
    const char* heading;       // the heading in the list file
    const char* numberFormat;  // how its number is written; nullptr for a text
    ListColumnWidth widthKind;
    int width;                 // characters, of a Fixed column
};

inline constexpr std::array<ListColumnInfo, kListColumnCount> kListColumns{{
    {kColBoring, "孔名", "TFWDBName", true, 1, "孔名(&1)", "孔名", nullptr, ListColumnWidth::BoringNames, 0},
    {kColTop, "上端深度", "TFWDUpDep", true, 2, "上端深度(&2)", "上端深度(m)", "0.00", ListColumnWidth::Fixed, 11},
    {kColBottom, "下端深度", "TFWDLoDep", false, 3, "下端深度(&3)", "下端深度(m)", "0.00", ListColumnWidth::Fixed, 11},
    {kColCentre, "中央深度", "TFWDCnDep", false, 4, "中央深度(&4)", "中央深度(m)", "0.00", ListColumnWidth::Fixed, 11},
    {kColStratum, "地層区分", "TFWDLyName", true, 0, "地層区分(&5)", "地層区分", nullptr, ListColumnWidth::StratumNames,
     0},
    // the N-value of the list by stratum is written as it is, without padding
    {kColN, "N値", "TFWDNValue", true, 5, "N値(&6)", "Ｎ値", "0.0", ListColumnWidth::Fixed, 6},
}};

constexpr bool listColumnsNumbered() {
    for (int i = 0; i < kListColumnCount; ++i)
        if (kListColumns[static_cast<size_t>(i)].id != i) return false;
    return true;
}
static_assert(listColumnsNumbered(), "each row of kListColumns stands at its column number");

constexpr ListColumnFlags DefaultListColumns() {
    ListColumnFlags flags{};
    for (const ListColumnInfo& c : kListColumns) flags[static_cast<size_t>(c.id)] = c.chosenByDefault ? 1 : 0;
    return flags;
}

constexpr ListColumnOrder DefaultOrderByStratum() {
    ListColumnOrder order{};
    for (const ListColumnInfo& c : kListColumns) order[static_cast<size_t>(c.placeByStratum)] = c.id;
    return order;
}

constexpr ListColumnOrder DefaultOrderByBoring() {
    ListColumnOrder order{};
    for (const ListColumnInfo& c : kListColumns) order[static_cast<size_t>(c.id)] = c.id;
    return order;
}

// The settings keys of the column orders: "Order(Layer)0" .. and
// "Order(Hole)0" ..
std::string OrderByStratumKey(int place);
std::string OrderByBoringKey(int place);

// Column numbers separated by commas ("0,1,4,5"), each chosen once or more;
// nothing when a piece is not a column number.
std::optional<ListColumnFlags> ParseListColumns(std::string_view text);
// The chosen columns written that way.
std::string ListColumnsText(const ListColumnFlags& flags);

}  // namespace nchi
