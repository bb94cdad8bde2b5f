// A table described once for every output that shows it: the CSV file, the
// workbook's sheet and the printed page read the same list of columns. A
// column added here appears in all three; a table is a list of columns
// over a row type (core/ground_constants.h and core/liquefaction.h hold
// the program's tables, render/table_sheet.h and render/table_page.h
// write and draw any of them).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/csv_table.h"

namespace nchi {

// How the page shows a column: its heading in one or two lines, its width
// and its place.
struct PageColumn {
    PageColumn() = default;
    PageColumn(std::string top_, std::string bottom_, float width_, bool right_ = false, std::string after_ = {})
        : top(std::move(top_)), bottom(std::move(bottom_)), width(width_), right(right_), after(std::move(after_)) {}

    std::string top;     // the heading, or its first line
    std::string bottom;  // its second line (the unit, as a rule); empty: one line
    float width = 0;     // mm at full size; 0: not on the page
    bool right = false;  // right-aligned (numbers); else left
    std::string after;   // on the page beside the column of this file heading; empty: in the table's order
};

template <class Row>
struct TableColumn {
    TableColumn(std::string heading_, std::function<std::string(const Row&)> text_,
                std::function<std::optional<double>(const Row&)> value_ = nullptr, int decimals_ = 0,
                PageColumn page_ = {}, std::string sheetHeading_ = {})
        : heading(std::move(heading_)), text(std::move(text_)), value(std::move(value_)), decimals(decimals_),
          page(std::move(page_)), sheetHeading(std::move(sheetHeading_)) {}

    // The heading of the CSV file and the sheet, with its unit: "qu(kN/m2)".
    // Empty: not in the CSV file.
    std::string heading;
    // The text of a row's cell as the CSV file and the page show it, with
    // its decimals; empty where the value does not apply.
    std::function<std::string(const Row&)> text;
    // The number the sheet holds and the decimals of its format; without a
    // function the sheet holds the text as a text.
    std::function<std::optional<double>(const Row&)> value;
    int decimals;
    PageColumn page;
    // The sheet's own heading where it differs ("最小Ｎ値" for "最小"); with
    // an empty `heading`, a column of the sheet only.
    std::string sheetHeading;

    const std::string& headingOfSheet() const { return sheetHeading.empty() ? heading : sheetHeading; }
};

template <class Row>
struct TableSpec {
    std::vector<TableColumn<Row>> columns;

    // The columns of the CSV file, in their order.
    std::vector<const TableColumn<Row>*> csvColumns() const {
        std::vector<const TableColumn<Row>*> out;
        for (const TableColumn<Row>& c : columns)
            if (!c.heading.empty()) out.push_back(&c);
        return out;
    }
    // The columns of the sheet, in their order.
    std::vector<const TableColumn<Row>*> sheetColumns() const {
        std::vector<const TableColumn<Row>*> out;
        for (const TableColumn<Row>& c : columns)
            if (!c.headingOfSheet().empty()) out.push_back(&c);
        return out;
    }
    // The CSV file's headings and a row's texts there.
    std::vector<std::string> headings() const {
        std::vector<std::string> out;
        for (const TableColumn<Row>* c : csvColumns()) out.push_back(c->heading);
        return out;
    }
    std::vector<std::string> texts(const Row& row) const {
        std::vector<std::string> out;
        for (const TableColumn<Row>* c : csvColumns()) out.push_back(c->text(row));
        return out;
    }
    std::string csvHeader() const { return CsvLine(headings()); }
    std::string csvLine(const Row& row) const { return CsvLine(texts(row)); }
    // The heading line and a line per row.
    std::string csv(const std::vector<Row>& rows) const {
        std::string out = csvHeader();
        for (const Row& r : rows) out += csvLine(r);
        return out;
    }

    // The columns of the page in their order: the table's, each followed by
    // those placed after it.
    std::vector<const TableColumn<Row>*> pageColumns() const {
        std::vector<const TableColumn<Row>*> out;
        auto put = [&](const TableColumn<Row>& c, auto& self) -> void {
            if (c.page.width > 0) out.push_back(&c);
            for (const TableColumn<Row>& next : columns)
                if (!next.page.after.empty() && !c.heading.empty() && next.page.after == c.heading) self(next, self);
        };
        for (const TableColumn<Row>& c : columns)
            if (c.page.after.empty()) put(c, put);
        return out;
    }
    std::vector<std::string> pageTexts(const Row& row) const {
        std::vector<std::string> out;
        for (const TableColumn<Row>* c : pageColumns()) out.push_back(c->text(row));
        return out;
    }
};

}  // namespace nchi
