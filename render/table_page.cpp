/*
 * Draws ruled tables on a page and the header and footer around them. The heading and row
 * functions scale the column widths and heights themselves and hand finished positions to the pen,
 * which scales only text size and cell padding, so the pen must be built with the same scale they
 * are given. Neither returns a position: the caller moves down by the scaled height before the
 * next row.
 */
#include "render/table_page.h"

#include <algorithm>
#include <numeric>

#include "render/figure.h"

namespace nchi {

float TablePageLeft(const NchiProject& p) { return p.PageMargin[0]; }

void DrawTablePageFurniture(DrawSurface& surface, const NchiProject& project, const AppSettings& settings,
                            float widthMm, float heightMm, float bottomY) {
    // A copy, so that clearing the title leaves the caller's project untouched.
    NchiProject furniture = project;
    furniture.FigName.clear();
    FigureFrame frame = PlainPageFrame(furniture, settings, widthMm, heightMm);
    frame.Extents.Left = 0;
    // The extents count from the frame's origin, and upwards, hence the subtractions from the page
    // top.
    frame.Extents.Right = widthMm - frame.OriginX;
    frame.Extents.Top = frame.PageTopY - TablePageTop(project);
    frame.Extents.Bottom = frame.PageTopY - bottomY;
    DrawPageFurniture(surface, furniture, frame);
}
float TablePageTop(const NchiProject& p) { return std::max(p.PageMargin[1] + 3, kTablePageTopRoom); }
float TablePageBottom(const NchiProject& p, float height) {
    // A margin of 10 leaves 19 mm free below, a margin of 2 the minimum of 12.
    return height - std::max(p.PageMargin[1] + kTablePageFooterRoom, 12.0f);
}

float TableWidthOf(const std::vector<TablePageColumn>& columns) {
    return std::accumulate(columns.begin(), columns.end(), 0.0f,
                           [](float a, const TablePageColumn& c) { return a + c.width; });
}

void TablePen::line(float x1, float y1, float x2, float y2, bool bold, Color colour, int style) {
    s_.ForeColor = colour;
    s_.DrawWidth = bold ? bold_ : thin_;
    s_.DrawStyle = style;
    s_.Line(x1, y1, x2, y2);
    // Width and colour are set by each call, but the style is put back so later drawing is not
    // dashed.
    s_.DrawStyle = kSolidLine;
}

void TablePen::cell(const std::string& text, float left, float width, float top, float height, float points,
                    int align) {
    if (text.empty()) return;
    s_.FontName = face_;
    float size = points * scale_;
    s_.FontSize = size;
    const float room = width - 2 * scale_;
    // The font must be set before measuring. Shrinking ends at about 3 points, so a very long text
    // can still overrun its cell.
    while (s_.TextWidth(text) > room && size > 3) {
        size -= 0.25f;
        s_.FontSize = size;
    }
    const float w = s_.TextWidth(text), h = s_.TextHeight(text);
    s_.ForeColor = textColour_;
    s_.CurrentX = align < 0 ? left + scale_ : align > 0 ? left + width - scale_ - w : left + (width - w) / 2;
    s_.CurrentY = top + (height - h) / 2;
    s_.PrintText(text);
}

namespace {

// The lines between the columns, bold at either end.
void columnLines(TablePen& pen, const std::vector<TablePageColumn>& columns, float left, float top, float h,
                 float scale) {
    const size_t n = columns.size();
    float x = left;
    // One line more than there are columns; the last has no width to add.
    for (size_t c = 0; c <= n; ++c) {
        pen.line(x, top, x, top + h, c == 0 || c == n);
        if (c < n) x += columns[c].width * scale;
    }
}

}  // namespace

void DrawTableHeading(TablePen& pen, const std::vector<TablePageColumn>& columns, const TableLook& look, float left,
                      float top, float scale) {
    const float h = look.headingHeight * scale;
    float x = left;
    for (const TablePageColumn& c : columns) {
        const float w = c.width * scale;
        if (!c.bottom.empty()) {
            // The two halves overlap to bring the lines closer: at height 10 and scale 1 their
            // centres are at 2.75 and 7.
            pen.cell(c.top, x, w, top, h / 2 + 0.5f * scale, look.points, 0);
            pen.cell(c.bottom, x, w, top + h / 2 - 0.5f * scale, h / 2, look.points, 0);
        } else {
            pen.cell(c.top, x, w, top, h, look.points, 0);
        }
        x += w;
    }
    pen.line(left, top, x, top, true);
    pen.line(left, top + h, x, top + h, true);
    columnLines(pen, columns, left, top, h, scale);
}

void DrawTableRow(TablePen& pen, const std::vector<TablePageColumn>& columns, const TableLook& look,
                  const std::vector<std::string>& texts, float left, float top, float scale, bool last) {
    const float h = look.rowHeight * scale;
    float x = left;
    for (size_t c = 0; c < columns.size(); ++c) {
        const float w = columns[c].width * scale;
        // A row may have fewer texts than columns; the rest count as empty.
        const std::string& t = c < texts.size() ? texts[c] : std::string();
        if (t.empty())
            pen.cell("－", x, w, top, h, look.points, 0);
        else
            pen.cell(t, x, w, top, h, look.points, columns[c].right ? 1 : -1);
        x += w;
    }
    // No line is drawn above, as the heading or previous row has drawn it.
    pen.line(left, top + h, x, top + h, last);
    columnLines(pen, columns, left, top, h, scale);
}

}  // namespace nchi
