// A table written to a workbook's sheet from its description
// (core/table_columns.h): the heading row and a row per row, numbers as
// numbers with the column's decimals, texts as texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/table_columns.h"

namespace nchi {

// The cells of a sheet as a table writes them (render/xlsx_book.h writes
// them into a workbook).
class TableCells {
public:
    virtual ~TableCells() = default;
    virtual void heading(std::uint32_t row, std::uint16_t col, const std::string& text) = 0;
    virtual void text(std::uint32_t row, std::uint16_t col, const std::string& text) = 0;
    virtual void number(std::uint32_t row, std::uint16_t col, double value, int decimals) = 0;
};

// Writes the table's heading row at `row` and its rows under it; returns
// the row after the last. A value that does not apply leaves its cell empty;
// a column of numbers whose row shows a text in place of a number (Ip "NP")
// gets that text.
template <class Row>
std::uint32_t PutTable(TableCells& cells, std::uint32_t row, const TableSpec<Row>& spec, const std::vector<Row>& rows) {
    const std::vector<const TableColumn<Row>*> columns = spec.sheetColumns();
    for (size_t c = 0; c < columns.size(); ++c)
        cells.heading(row, static_cast<std::uint16_t>(c), columns[c]->headingOfSheet());
    ++row;
    for (const Row& r : rows) {
        for (size_t c = 0; c < columns.size(); ++c) {
            const TableColumn<Row>& column = *columns[c];
            const auto col = static_cast<std::uint16_t>(c);
            if (!column.value) cells.text(row, col, column.text(r));
            else if (const std::optional<double> v = column.value(r)) cells.number(row, col, *v, column.decimals);
            else if (std::string t = column.text(r); !t.empty()) cells.text(row, col, t);
        }
        ++row;
    }
    return row;
}

}  // namespace nchi
