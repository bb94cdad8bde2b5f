// The columns of the list text file: one row each, in column number order.
// The number of a column is its place in the chosen flags and the value the
// column orders hold; everything that names or shows a column reads it
// here: the settings keys, the export window's check boxes, the headings
// and texts of the list file, the cells of the workbook's 一覧 sheet and
// nchi-batch --columns. A new column is a new row.
#pragma once

#include <array>
#include <optional>
#include <span>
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

// One listed test, as every column reads it: a test of a stratum's list or
// of a boring's.
struct ListedTest {
    std::string_view Boring;
    std::string_view Stratum;       // empty when in no named layer
    float Top = 0, Bottom = 0;      // m
    float BlowSum = 0, PenSum = 0;  // blows; cm
    float N = 0;                    // converted to 30 cm
    bool HasN = true;               // false: no N to write ("---")
};

// How the list writes a test's N-value.
struct ListTextStyle {
    int NType = 2;       // 0 "25/30", 1 "25","/","30" (comma-separated), 2 converted
    bool Comma = false;  // comma-separated
};

// A cell of the workbook's 一覧 sheet: a number of the test, or the text of
// its column as the space-separated list writes it.
struct ListSheetCell {
    const char* heading;
    // the cell's number (nothing leaves the cell empty); nullptr: the text
    std::optional<double> (*number)(const ListedTest&);
    const char* numberFormat;  // nullptr: none (a whole number reads the same without one)
};

// The texts and numbers of the columns, for the rows below.
namespace list_cells {
inline constexpr const char* kDepthFormat = "0.00";
inline constexpr const char* kNFormat = "0.0";
inline constexpr const char* kNoN = "---";  // the N text of a test without one
void boring(std::string& out, const ListedTest& t, const ListTextStyle& style);
void top(std::string& out, const ListedTest& t, const ListTextStyle& style);
void bottom(std::string& out, const ListedTest& t, const ListTextStyle& style);
void centre(std::string& out, const ListedTest& t, const ListTextStyle& style);
void stratum(std::string& out, const ListedTest& t, const ListTextStyle& style);
void n(std::string& out, const ListedTest& t, const ListTextStyle& style);
std::optional<double> topValue(const ListedTest& t);
std::optional<double> bottomValue(const ListedTest& t);
std::optional<double> centreValue(const ListedTest& t);
std::optional<double> blowsValue(const ListedTest& t);
std::optional<double> penetrationValue(const ListedTest& t);
std::optional<double> nValue(const ListedTest& t);

inline constexpr ListSheetCell kBoring[] = {{"孔名", nullptr, nullptr}};
inline constexpr ListSheetCell kTop[] = {{"上端深度 (m)", topValue, kDepthFormat}};
inline constexpr ListSheetCell kBottom[] = {{"下端深度 (m)", bottomValue, kDepthFormat}};
inline constexpr ListSheetCell kCentre[] = {{"中央深度 (m)", centreValue, kDepthFormat}};
inline constexpr ListSheetCell kStratum[] = {{"地層区分", nullptr, nullptr}};
inline constexpr ListSheetCell kN[] = {
    {"打撃回数", blowsValue, nullptr},
    {"貫入量 (cm)", penetrationValue, nullptr},
    {"Ｎ値", nValue, kNFormat},
    {"Ｎ値表示", nullptr, nullptr},
};
}  // namespace list_cells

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
    // Appends the column's text of a test, as the list writes it.
    void (*text)(std::string& out, const ListedTest& test, const ListTextStyle& style);
    // Its cells in the workbook's 一覧 sheet, which shows every column in
    // the default order by stratum.
    std::span<const ListSheetCell> sheetCells;
};

inline constexpr std::array<ListColumnInfo, kListColumnCount> kListColumns{{
    {kColBoring, "孔名", "TFWDBName", true, 1, "孔名(&1)", "孔名", nullptr, ListColumnWidth::BoringNames, 0,
     list_cells::boring, list_cells::kBoring},
    {kColTop, "上端深度", "TFWDUpDep", true, 2, "上端深度(&2)", "上端深度(m)", list_cells::kDepthFormat,
     ListColumnWidth::Fixed, 11, list_cells::top, list_cells::kTop},
    {kColBottom, "下端深度", "TFWDLoDep", false, 3, "下端深度(&3)", "下端深度(m)", list_cells::kDepthFormat,
     ListColumnWidth::Fixed, 11, list_cells::bottom, list_cells::kBottom},
    {kColCentre, "中央深度", "TFWDCnDep", false, 4, "中央深度(&4)", "中央深度(m)", list_cells::kDepthFormat,
     ListColumnWidth::Fixed, 11, list_cells::centre, list_cells::kCentre},
    {kColStratum, "地層区分", "TFWDLyName", true, 0, "地層区分(&5)", "地層区分", nullptr, ListColumnWidth::StratumNames,
     0, list_cells::stratum, list_cells::kStratum},
    // the N-value of the list by stratum is written as it is, without
    // padding, followed by the marks of the least and greatest
    {kColN, "N値", "TFWDNValue", true, 5, "N値(&6)", "Ｎ値", list_cells::kNFormat, ListColumnWidth::Fixed, 6,
     list_cells::n, list_cells::kN},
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
