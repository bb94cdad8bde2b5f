// Tables drawn on a page, for the pages that are tables (the ground
// constants, the liquefaction check): the columns a table description
// puts on the page, a pen for lines and cell texts narrowed with the
// table, and the heading and row of a table.
#pragma once

#include <string>
#include <vector>

#include "core/base/table_columns.h"
#include "core/model/app_settings.h"
#include "core/model/project.h"
#include "render/draw_surface.h"

namespace nchi {

// The frame of a page of tables (mm): the room of the header line above,
// of the footer line and its distance below, and on the right.
inline constexpr float kTablePageTopRoom = 12;
inline constexpr float kTablePageFooterRoom = 9;
inline constexpr float kTablePageRightRoom = 5;
// Where the tables of a page start on the left and at the top, and where
// they must end at the bottom of a page `height` high, by the project's
// margins.
float TablePageLeft(const NchiProject& p);
float TablePageTop(const NchiProject& p);
float TablePageBottom(const NchiProject& p, float height);

// The header, footer and owner caption of a page of tables, as on the other
// pages but without the figure title, around tables that end at `bottomY`
// (mm from the printable area's top) on a printable area of `widthMm` by
// `heightMm`.
void DrawTablePageFurniture(DrawSurface& surface, const NchiProject& project, const AppSettings& settings,
                            float widthMm, float heightMm, float bottomY);

// A column as the page draws it: its heading's lines, its width (mm at
// full size), numbers right-aligned.
struct TablePageColumn {
    std::string top, bottom;
    float width = 0;
    bool right = false;
};

// The columns of a table on the page, in the page's order.
template <class Row>
std::vector<TablePageColumn> PageColumnsOf(const TableSpec<Row>& spec) {
    std::vector<TablePageColumn> out;
    for (const TableColumn<Row>* c : spec.pageColumns())
        out.push_back({c->page.top, c->page.bottom, c->page.width, c->page.right});
    return out;
}
// Their width at full size (mm).
float TableWidthOf(const std::vector<TablePageColumn>& columns);

// How a page draws its tables: the face and size of their texts, the
// heights (mm at full size) of the heading and of a row.
struct TableLook {
    const char* face;
    float points;
    float headingHeight;
    float rowHeight;
};

// Lines and cell texts at the scale the tables are narrowed to.
class TablePen {
public:
    TablePen(DrawSurface& s, float scale, int thin, int bold, const char* face)
        : s_(s), scale_(scale), thin_(thin), bold_(bold), face_(face) {}

    void line(float x1, float y1, float x2, float y2, bool bold = false, Color colour = kBlack,
              int style = kSolidLine);
    // A text in a cell: left, right-aligned or centred, shrunk to fit.
    void cell(const std::string& text, float left, float width, float top, float height, float points,
              int align /* -1 left, 0 centre, 1 right */);
    // The colour of the cells' texts from now on (black unless told).
    void textColour(Color colour) { textColour_ = colour; }

protected:
    DrawSurface& s_;
    float scale_;
    int thin_, bold_;
    const char* face_;
    Color textColour_ = kBlack;
};

// A table's heading from (left, top): the headings centred in their
// columns, bold lines above, below and at either end.
void DrawTableHeading(TablePen& pen, const std::vector<TablePageColumn>& columns, const TableLook& look, float left,
                      float top, float scale);
// One row under it: "－" where a text is empty; the line under the last
// row of a table bold.
void DrawTableRow(TablePen& pen, const std::vector<TablePageColumn>& columns, const TableLook& look,
                  const std::vector<std::string>& texts, float left, float top, float scale, bool last);

}  // namespace nchi
