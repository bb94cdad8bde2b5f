/*
 * Writes a cross section as a DXF file in the order the format wants: header, tables, blocks,
 * entities, objects. The strata in use are collected first, because the layer table has to
 * announce its size and define the layers that the entities later name. Small lambdas then write
 * lines and texts in metres, turning depths into elevations by subtracting them from the collar.
 * All output goes to a temporary file, which takes the place of the target only in the last step,
 * once the writer is closed.
 */
#include "render/section_dxf.h"

#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>

#include "core/base/cp932.h"
#include "core/base/number_format.h"

namespace nchi {

namespace {

// A text as the drawing's code page holds it; a character CP932 lacks
// becomes "?".
std::string inCp932(const std::string& utf8) {
    // The whole text is tried first; only when that fails is it converted character by character,
    // so one unknown character costs a single "?" and not the whole name.
    if (auto whole = encodeCp932(utf8)) return *whole;
    std::string out;
    for (const std::string& ch : utf8Characters(utf8)) {
        const std::optional<std::string> one = encodeCp932(ch);
        out += one ? *one : "?";
    }
    return out;
}

// With two decimals the pattern is "0.00". A result such as "-0.00" holds only sign, zeros and
// point and loses its sign, while "-0.05" keeps it.
std::string dxfNumber(double v, int decimals) {
    // halves away from zero on the decimal shown, as every picture of the program
    std::string s = formatNumber(v, decimals > 0 ? "0." + std::string(static_cast<size_t>(decimals), '0') : "0");
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);  // no "-0"
    return s;
}

// DXF colour numbers of the layers without a stratum colour.
constexpr int kAciWhite = 7, kAciBlue = 5, kAciGrey = 8;

// 24-bit colour as DXF writes it (0xRRGGBB) of the program's colour (red in the lowest byte).
int color24Of(int32_t colour) {
    // Swaps the outer bytes: red 200, green 100, blue 50 comes in as 0x3264C8 and goes out as
    // 0xC86432.
    const int32_t c = ColourOf(colour);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace

// Works on UTF-8, where the bytes of a multibyte character are all above ASCII, so replacing
// single bytes cannot split one. It has to run before the CP932 conversion, because there a second
// byte may equal "\" or "|". "A/B" gives "地層_A_B".
std::string DxfStratumLayer(const std::string& name) {
    std::string out = "地層_";
    for (const char c : name) out += std::string("<>/\\\":;?*|=,`").find(c) == std::string::npos ? c : '_';
    return out;
}

Status WriteSectionDxf(const std::string& path, const CrossSection& section, const NchiProject& project,
                       const std::string& title) {
    ReplacingFile file(path);
    if (!file.ok()) return Status::failure(path, "書き込み用のファイルを作れません");

    // the strata with boundaries or units in the drawing
    std::set<int> strata;
    for (const auto& units : section.Units)
        for (const SectionUnit& u : units)
            if (u.Stratum >= 0) strata.insert(u.Stratum);
    // A negative stratum falls back to the boring layer; any other must be a valid index into
    // project.Strata.
    const auto layerOf = [&](int stratum) {
        return inCp932(stratum >= 0 ? DxfStratumLayer(project.Strata[static_cast<size_t>(stratum)].Name)
                                    : std::string(kDxfBoringLayer));
    };

    DL_Dxf dxf;
    std::unique_ptr<DL_WriterA> dw(dxf.out(file.temporaryPath().c_str(), DL_Codes::AC1015));
    if (!dw) return Status::failure(path, "書き込み用のファイルを作れません");
    DL_WriterA& w = *dw;

    dxf.writeHeader(w);
    w.dxfString(9, "$DWGCODEPAGE");
    w.dxfString(3, "ANSI_932");
    w.dxfString(9, "$INSUNITS");
    w.dxfInt(70, 6);  // metres
    w.dxfString(9, "$MEASUREMENT");
    w.dxfInt(70, 1);  // metric
    w.dxfString(9, "$LTSCALE");
    w.dxfReal(40, 1.0);
    w.sectionEnd();

    w.sectionTables();
    dxf.writeVPort(w);
    // A 0.5 m dash and a 0.25 m gap (negative means pen up). The linetype below states their
    // count, 2, and their sum, 0.75, so these change together.
    double dashes[2] = {0.5, -0.25};  // metres
    w.tableLinetypes(4);
    dxf.writeLinetype(w, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(w, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(w, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    dxf.writeLinetype(w, DL_LinetypeData("DASHED", "Dashed __ __ __", 0, 2, 0.75, dashes));
    w.tableEnd();

    // The 4 are the fixed layers "0", boring, water and text; adding another layer means raising
    // it.
    w.tableLayers(static_cast<int>(strata.size()) + 4);
    dxf.writeLayer(w, DL_LayerData("0", 0), DL_Attributes("", kAciWhite, 25, "CONTINUOUS", 1.0));
    dxf.writeLayer(w, DL_LayerData(inCp932(kDxfBoringLayer), 0),
                   DL_Attributes("", kAciWhite, 35, "CONTINUOUS", 1.0));
    for (int s : strata) {
        // The 24-bit value carries the stratum's colour; the grey index stands beside it for
        // readers that know only colour numbers.
        DL_Attributes a("", kAciGrey, color24Of(project.Strata[static_cast<size_t>(s)].BarColor), 25, "CONTINUOUS");
        dxf.writeLayer(w, DL_LayerData(layerOf(s), 0), a);
    }
    dxf.writeLayer(w, DL_LayerData(inCp932(kDxfWaterLayer), 0), DL_Attributes("", kAciBlue, 25, "CONTINUOUS", 1.0));
    dxf.writeLayer(w, DL_LayerData(inCp932(kDxfTextLayer), 0), DL_Attributes("", kAciWhite, 18, "CONTINUOUS", 1.0));
    w.tableEnd();

    w.tableStyle(1);
    // The second font is the big font, which supplies the Japanese characters that "txt" lacks.
    dxf.writeStyle(w, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 1.0, "txt", "extfont2.shx"));
    w.tableEnd();
    dxf.writeView(w);
    dxf.writeUcs(w);
    w.tableAppid(1);
    dxf.writeAppid(w, "ACAD");
    w.tableEnd();
    dxf.writeDimStyle(w, 1, 1, 1, 1, 1);
    // Leaves its table open, hence the tableEnd after it.
    dxf.writeBlockRecord(w);
    w.tableEnd();
    w.sectionEnd();

    w.sectionBlocks();
    // The standard model and paper space blocks stay empty; the drawing itself goes into the
    // entities section.
    dxf.writeBlock(w, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(w, "*Model_Space");
    dxf.writeBlock(w, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(w, "*Paper_Space");
    dxf.writeBlock(w, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(w, "*Paper_Space0");
    w.sectionEnd();

    w.sectionEntities();
    const std::string boringLayer = inCp932(kDxfBoringLayer), waterLayer = inCp932(kDxfWaterLayer),
                      textLayer = inCp932(kDxfTextLayer);
    const auto line = [&](double x1, double y1, double x2, double y2, const std::string& layer, bool dashed) {
        // Colour 256 and width -1 mean "by layer", so recolouring a layer in the CAD program
        // recolours its lines; only the dashes are set per line.
        dxf.writeLine(w, DL_LineData(x1, y1, 0, x2, y2, 0),
                      DL_Attributes(layer, 256, -1, -1, dashed ? "DASHED" : "BYLAYER"));
    };
    // the text height: readable at the scale a drawing of this length is printed at
    const double textH = std::clamp(section.Length / 150.0, 0.2, 2.0);
    const auto text = [&](double x, double y, double height, const std::string& t, int hJust) {
        // hJust 0 left, 1 centre; the point is the text's base line
        dxf.writeText(w, DL_TextData(x, y, 0, x, y, 0, height, 1.0, 0, hJust, 0, inCp932(t), "Standard", 0.0),
                      DL_Attributes(textLayer, 256, -1, -1, "BYLAYER"));
    };

    for (size_t i = 0; i < section.Borings.size(); ++i) {
        const SectionBoring& b = section.Borings[i];
        line(b.Distance, b.Collar, b.Distance, b.bottom(), boringLayer, false);
        double top = 0;
        for (const SectionLayer& layer : b.Layers) {
            // Skips a layer that reaches no deeper than the one before, so a repeated depth gets
            // one tick. Depth becomes elevation below: collar 12.5 and bottom 3 give 9.5.
            if (!(layer.Bottom > top)) continue;
            const double y = b.Collar - layer.Bottom;
            line(b.Distance - textH / 2, y, b.Distance + textH / 2, y, boringLayer, false);
            top = layer.Bottom;
        }
        if (i + 1 < section.Borings.size()) {
            const SectionBoring& n = section.Borings[i + 1];
            line(b.Distance, b.Collar, n.Distance, n.Collar, boringLayer, false);
        }
        text(b.Distance, b.Collar + 2.6 * textH, textH, b.Name, 1);
        text(b.Distance, b.Collar + 1.0 * textH, textH * 0.8, "GH=" + dxfNumber(b.Collar, 2), 1);
        // Lowering the base line by 0.3 of textH, half the letter height of 0.6, centres the value
        // on its test depth.
        for (const SectionTest& t : b.Tests)
            text(b.Distance + textH, b.Collar - t.Depth - textH * 0.3, textH * 0.6, t.Text, 0);
    }
    for (const SectionGap& g : section.Gaps)
        for (const SectionLine& l : g.Lines) line(l.From.X, l.From.Y, l.To.X, l.To.Y, layerOf(l.Stratum), l.Dashed);

    // the groundwater: one polyline through every run of borings with a level
    const auto waterRun = [&](size_t from, size_t to) {
        // The run is half open, from..to-1, and each boring in it must have a level, since the
        // depth is read unchecked. A single boring makes no line and shows only its mark.
        if (to - from < 2) return;
        dxf.writePolyline(w, DL_PolylineData(static_cast<int>(to - from), 0, 0, 0),
                          DL_Attributes(waterLayer, 256, -1, -1, "BYLAYER"));
        for (size_t k = from; k < to; ++k) {
            const SectionBoring& b = section.Borings[k];
            dxf.writeVertex(w, DL_VertexData(b.Distance, b.Collar - *b.WaterDepth, 0, 0));
        }
        dxf.writePolylineEnd(w);
    };
    // The loop goes one past the end to close the last run. With levels at borings 0, 1, 2 and 4
    // of five, the runs are 0..2, which is drawn, and 4 alone, which is not.
    size_t runStart = 0;
    for (size_t k = 0; k <= section.Borings.size(); ++k)
        if (k == section.Borings.size() || !section.Borings[k].WaterDepth) {
            waterRun(runStart, k);
            runStart = k + 1;
        }
    for (const SectionBoring& b : section.Borings)
        if (b.WaterDepth) text(b.Distance - textH, b.Collar - *b.WaterDepth + 0.2 * textH, textH * 0.6, "▽", 1);
    if (!title.empty()) text(0, section.Top + 5 * textH, textH * 1.5, "推定地質断面図　" + title, 0);
    w.sectionEnd();

    dxf.writeObjects(w);
    dxf.writeObjectsEnd(w);
    w.dxfEOF();
    w.close();
    // Destroys the writer before the commit, so the file is finished and closed when it replaces
    // the target; w refers to it and must not be used from here on.
    dw.reset();
    return file.commit();
}

}  // namespace nchi
