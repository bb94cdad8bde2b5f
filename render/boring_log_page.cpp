#include "render/boring_log_page.h"

#include <QPageSize>
#include <algorithm>
#include <cmath>

#include "core/analysis/spt_rules.h"
#include "core/base/number_format.h"
#include "render/fonts.h"
#include "render/sheet_output.h"
#include "render/soil_pattern.h"

namespace nchi {

namespace {

constexpr const char* kLogFace = "ＭＳ ゴシック";
constexpr float kLogPoints = 6.5f;     // values in the columns
constexpr float kLogNotePoints = 7.0f; // notes, shrunk to kLogMinPoints where they do not fit
constexpr float kLogHeadPoints = 7.0f; // the header block
constexpr float kLogTitlePoints = 13.0f;
constexpr float kLogNMax = 50.0f;      // the N curve's scale 0..50

// The page's frame (mm from the printable area's top).
constexpr float kLogTitleHeight = 8.0f;
constexpr float kLogHeadRow = 5.0f;
constexpr int kLogHeadRows = 4;
constexpr float kLogHeadingTop = kLogTitleHeight + kLogHeadRow * kLogHeadRows + 1.5f;
constexpr float kLogHeadingHeight = 15.0f;
constexpr float kLogStripTop = kLogHeadingTop + kLogHeadingHeight;
constexpr float kLogFooterRoom = 6.0f;
constexpr float kLogPad = 0.6f;
// The rows of the SPT's heading: its name, then the sub-columns' names, then the blows' and the N scale's.
constexpr float kLogSptRow1 = 3.5f, kLogSptRow2 = 9.0f;  // room between a text and its column's edges

// The columns' widths at full size (mm), narrowed together to the page.
constexpr std::array<float, static_cast<size_t>(LogColumn::Count)> kLogColumnWidths{
    7, 10, 9, 8, 12, 16, 8, 11, 29, 13, 8, 5.5f, 5.5f, 5.5f, 11, 23, 12,
};

size_t logIndex(LogColumn c) { return static_cast<size_t>(c); }

std::string logFixed(double v, int decimals) {
    return formatNumber(significantDecimal(v), decimals == 1 ? "0.0" : decimals == 0 ? "0" : "0.00");
}

// A penetration in cm as a log writes it: whole cm, else one decimal.
std::string logCm(double cm) {
    const double r = significantDecimal(cm);
    return std::fabs(r - std::round(r)) < 1e-9 ? logFixed(r, 0) : logFixed(r, 1);
}

double logTextWidth(const std::string& t, float points) { return measureText(t, kLogFace, points).width; }
float logLineHeight(float points) { return static_cast<float>(measureText("国", kLogFace, points).height); }

// The characters of a UTF-8 text, one string each.
std::vector<std::string> logCharacters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Characters a line does not start with.
bool logClosing(const std::string& c) {
    static const std::array<const char*, 14> kClosing{"。", "、", "，", "．", "）", "」", "』", "】", "ー", "・",
                                                      ")", ",", ".", "％"};
    return std::find(kClosing.begin(), kClosing.end(), c) != kClosing.end();
}

// The text in lines of at most `width` mm (its own line breaks kept; a
// word of Latin letters or digits is not split when a line can hold it).
std::vector<std::string> logWrap(const std::string& text, float width, float points) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::string line;
        for (const std::string& c : logCharacters(para)) {
            if (!line.empty() && logTextWidth(line + c, points) > width && logClosing(c)) {
                // a closing mark does not start a line: the character before it goes down with it
                const std::vector<std::string> chars = logCharacters(line);
                if (chars.size() > 1) {
                    out.push_back(line.substr(0, line.size() - chars.back().size()));
                    line = chars.back();
                }
            } else if (!line.empty() && logTextWidth(line + c, points) > width) {
                // keep a run of ASCII letters and digits together
                size_t cut = line.size();
                const auto ascii = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '.'; };
                if (c.size() == 1 && ascii(c[0])) {
                    while (cut > 0 && ascii(line[cut - 1])) --cut;
                    if (cut == 0) cut = line.size();
                }
                out.push_back(line.substr(0, cut));
                line = line.substr(cut);
            }
            line += c;
        }
        out.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

// Places a block of `height` at `wanted` or below the block before it
// (`floor`), never across the break between two sheets of `sheetHeight`.
float logPlace(float wanted, float height, float& floor, float sheetHeight) {
    float v = std::max({wanted, floor, 0.0f});
    if (height < sheetHeight) {
        const float sheet = std::floor(v / sheetHeight + 1e-4f);
        if (v + height > (sheet + 1) * sheetHeight + 1e-3f) v = (sheet + 1) * sheetHeight;
    }
    floor = v + height;
    return v;
}

// A date as the water column writes it: "2020/05/11" -> "05/11"; other texts as they are.
std::string logMonthDay(const std::string& date) {
    if (date.size() == 10 && date[4] == '/' && date[7] == '/') return date.substr(5);
    return date;
}

std::string logAngle(const std::optional<DmsAngle>& a) {
    if (!a) return {};
    return std::to_string(a->Degrees) + "°" + std::to_string(a->Minutes) + "′" + logFixed(a->Seconds, 2) + "″";
}

// The blows and penetration a test's N is worked from: its totals, else the sums of its increments.
struct LogTestSums {
    float blows = 0, pen = 0;
    bool any = false;
};
LogTestSums logSumsOf(const BoringXml::Test& t) {
    LogTestSums s;
    float blows = 0, pen = 0;
    for (const auto& inc : t.Increments)
        if (inc) {
            blows += static_cast<float>(inc->Blows);
            pen += static_cast<float>(inc->PenCm);
            s.any = true;
        }
    s.blows = t.TotalBlows ? static_cast<float>(*t.TotalBlows) : blows;
    s.pen = t.TotalPenCm ? static_cast<float>(*t.TotalPenCm) : pen;
    s.any = s.any || t.TotalBlows || t.TotalPenCm;
    return s;
}

// The deepest depth a boring's log shows.
double logDeepest(const BoringXml& x) {
    double d = x.TotalLength.value_or(0);
    for (const auto& l : x.Layers) d = std::max(d, static_cast<double>(l.Bottom));
    for (const auto& c : x.Colours) d = std::max(d, c.Bottom);
    for (const auto& n : x.Notes) d = std::max(d, n.Bottom);
    for (const auto& n : x.Densities) d = std::max(d, n.Bottom);
    for (const auto& s : x.Samples) d = std::max(d, s.Bottom);
    for (const auto& t : x.Tests) d = std::max(d, static_cast<double>(TestBottomOf(t.Depth, logSumsOf(t).pen)));
    for (const auto& w : x.WaterLevels)
        if (w.Depth && *w.Depth < 1000) d = std::max(d, *w.Depth);
    return std::min(d, 10000.0);  // a depth no boring reaches is taken as a mistake
}

// The A4 portrait page with the margins of the page asked for (5 to 25 mm).
QPageLayout logPageOf(const QPageLayout& asked) {
    QMarginsF m = asked.isValid() ? asked.margins(QPageLayout::Millimeter) : QMarginsF(10, 10, 10, 10);
    const auto held = [](double v) { return std::clamp(v, 5.0, 25.0); };
    m = QMarginsF(held(m.left()), held(m.top()), held(m.right()), held(m.bottom()));
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, m, QPageLayout::Millimeter);
}

// Draws texts and lines in millimetres from the printable area's top-left.
class LogPen {
public:
    LogPen(DrawSurface& s, int thin, int bold) : s_(s), thin_(thin), bold_(bold) {}
    void line(float x1, float y1, float x2, float y2, bool bold = false, int style = kSolidLine) {
        s_.DrawWidth = bold ? bold_ : thin_;
        s_.DrawStyle = style;
        s_.ForeColor = kBlack;
        s_.Line(x1, y1, x2, y2);
        s_.DrawStyle = kSolidLine;
    }
    void text(const std::string& t, float x, float y, float points) { s_.PrintTextAt(x, y, t, kLogFace, points); }
    // Centred in a box across; shrunk to its width as far as the smallest size.
    void centred(const std::string& t, float left, float right, float y, float points) {
        float p = points;
        while (p > kLogMinPoints && logTextWidth(t, p) > right - left - 2 * kLogPad) p -= 0.25f;
        text(t, (left + right) / 2 - static_cast<float>(logTextWidth(t, p)) / 2, y, p);
    }
    void rightAligned(const std::string& t, float right, float y, float points) {
        text(t, right - static_cast<float>(logTextWidth(t, points)), y, points);
    }
    DrawSurface& surface() { return s_; }
    int thin() const { return thin_; }

private:
    DrawSurface& s_;
    int thin_, bold_;
};

}  // namespace

int BoringLogScaleOf(int choice) {
    return kBoringLogScales[static_cast<size_t>(std::clamp(choice, 0, static_cast<int>(kBoringLogScales.size()) - 1))];
}

std::vector<LogBoring> LogBoringsOf(const NchiProject& project, const StatisticsResult& stats, int maxData) {
    std::vector<LogBoring> out;
    for (size_t f = 0; f < kSlotCount; ++f) {
        const BoringSlot& slot = project.Borings[f];
        if (slot.NFile.empty() && slot.ClmFile.empty()) continue;
        BoringRecord rec = ReadBoringRecord(slot, maxData);
        LogBoring b;
        b.Slot = static_cast<int>(f);
        b.Log = std::move(rec.Log);
        b.Problems = std::move(rec.Problems);
        // the stratum of each layer as the statistics took it, when they read the same rows
        const std::vector<std::uint32_t>& strata = stats.LayerStrata[f];
        b.LayerFill.assign(b.Log.Layers.size(), kWhite);
        if (stats.Layers[f].usedRows() == b.Log.Layers.size())
            for (size_t k = 0; k < b.Log.Layers.size() && k < strata.size(); ++k)
                for (size_t s = 0; s < kSlotCount; ++s)
                    if (strata[k] & (1u << s)) {
                        b.LayerFill[k] = LightTint(ColourOf(project.Strata[s].BarColor));
                        break;
                    }
        out.push_back(std::move(b));
    }
    return out;
}

BoringLogOutput::BoringLogOutput(const NchiProject& project, const AppSettings& settings,
                                 const StatisticsResult& stats, const QPageLayout& page)
    : BoringLogOutput(LogBoringsOf(project, stats, settings.MaxData), page,
                      BoringLogScaleOf(settings.BoringLog.Scale)) {}

BoringLogOutput::BoringLogOutput(std::vector<LogBoring> borings, const QPageLayout& page, int scale)
    : page_(logPageOf(page)),
      borings_(std::move(borings)),
      scale_(scale, kLogStripTop, PrintableHeightMm(logPageOf(page)) - kLogStripTop - kLogFooterRoom) {
    width_ = PrintableWidthMm(page_);
    height_ = PrintableHeightMm(page_);
    float total = 0;
    for (float w : kLogColumnWidths) total += w;
    const float narrow = std::min(1.0f, width_ / total);
    columnX_[0] = 0;
    for (size_t c = 0; c < kLogColumnWidths.size(); ++c) columnX_[c + 1] = columnX_[c] + kLogColumnWidths[c] * narrow;
    layOut();
}

float BoringLogOutput::curveX(double n) const {
    const float l = columnLeft(LogColumn::NCurve) + 1.0f, r = columnRight(LogColumn::NCurve) - 1.0f;
    const double held = std::clamp(std::isfinite(n) ? n : kLogNMax, 0.0, static_cast<double>(kLogNMax));
    return l + static_cast<float>(held / kLogNMax) * (r - l);
}

int BoringLogOutput::firstPageOf(int slot) const {
    for (size_t p = 0; p < pages_.size(); ++p)
        if (borings_[static_cast<size_t>(pages_[p].boring)].Slot == slot) return static_cast<int>(p) + 1;
    return 0;
}

QString BoringLogOutput::jobName(int page) const {
    QString name = QString::fromUtf8(kBoringLogJobName);
    if (page >= 1 && page <= pageCount()) {
        const Page& p = pages_[static_cast<size_t>(page - 1)];
        name += QStringLiteral(" ") + QString::fromStdString(borings_[static_cast<size_t>(p.boring)].Log.BoringName);
        if (laid_[static_cast<size_t>(p.boring)].sheets > 1)
            name += QStringLiteral(" %1-%2").arg(p.sheet + 1).arg(laid_[static_cast<size_t>(p.boring)].sheets);
    }
    return name;
}

void BoringLogOutput::layOut() {
    laid_.clear();
    pages_.clear();
    for (size_t i = 0; i < borings_.size(); ++i) {
        laid_.push_back(layOutBoring(borings_[i]));
        for (int s = 0; s < laid_.back().sheets; ++s) pages_.push_back({static_cast<int>(i), s});
    }
}

BoringLogOutput::Laid BoringLogOutput::layOutBoring(const LogBoring& b) const {
    Laid out;
    const BoringXml& x = b.Log;
    const float sheetH = stripHeight();
    const double mm = scale_.mmPerMetre();
    const auto vOf = [&](double depth) { return static_cast<float>(depth * mm); };
    const float lh = logLineHeight(kLogPoints);
    auto put = [&](LogColumn c, float xLeft, float v, float points, std::string text) {
        out.texts.push_back({c, xLeft, v, points, std::move(text)});
    };
    auto inner = [&](LogColumn c) { return columnRight(c) - columnLeft(c) - 2 * kLogPad; };
    // Lines of text centred in an interval of a column where they fit, else
    // from its top down, each line below the one before; an interval over
    // several sheets has its text on each sheet where its part there holds it.
    auto block = [&](LogColumn c, double top, double bottom, const std::string& text, float& floor) {
        if (text.empty() || !(bottom >= top)) return;
        const std::vector<std::string> lines = logWrap(text, inner(c), kLogPoints);
        const float h = lh * static_cast<float>(lines.size());
        const int first = scale_.sheetOf(top), last = std::max(first, scale_.sheetOf(bottom - 1e-9));
        for (int sheet = first; sheet <= std::min(last, first + 200); ++sheet) {
            const double from = std::max(top, scale_.sheetTop(sheet)), to = std::min(bottom, scale_.sheetBottom(sheet));
            const float room = vOf(to) - vOf(from);
            if (sheet > first && room < h) continue;
            float v = h <= room ? (vOf(from) + vOf(to) - h) / 2 : vOf(from);
            for (const std::string& line : lines) {
                const float at = logPlace(v, lh, floor, sheetH);
                const float w = static_cast<float>(logTextWidth(line, kLogPoints));
                put(c, (columnLeft(c) + columnRight(c) - w) / 2, at, kLogPoints, line);
                v = at + lh;
            }
        }
    };

    // elevation, depth and thickness at each layer bottom, just above its line
    float floorNumbers = 0, floorSoil = 0;
    double top = 0;
    for (size_t k = 0; k < x.Layers.size(); ++k) {
        const double bottom = depthDecimal(x.Layers[k].Bottom);
        // above the line where there is room, else just below it
        const float above = vOf(bottom) - lh - 0.2f;
        const float v = logPlace(above >= std::max(floorNumbers, 0.0f) ? above : vOf(bottom) + 0.2f, lh, floorNumbers, sheetH);
        auto number = [&](LogColumn c, const std::string& t) {
            put(c, columnRight(c) - kLogPad - static_cast<float>(logTextWidth(t, kLogPoints)), v, kLogPoints, t);
        };
        if (x.GroundHeight) number(LogColumn::Elevation, logFixed(decimalOf(*x.GroundHeight) - bottom, 2));
        number(LogColumn::Depth, logFixed(bottom, 2));
        number(LogColumn::Thickness, logFixed(bottom - top, 2));
        block(LogColumn::Soil, top, bottom, x.Layers[k].Name, floorSoil);
        top = bottom;
    }
    float floorColour = 0;
    top = 0;
    for (const auto& c : x.Colours) {
        block(LogColumn::Colour, top, c.Bottom, c.Name, floorColour);
        top = c.Bottom;
    }
    float floorDensity = 0;
    top = 0;
    for (const auto& d : x.Densities) {
        std::string t = d.Density;
        if (!d.Consistency.empty()) t += (t.empty() ? "" : "\n") + d.Consistency;
        block(LogColumn::Density, top, d.Bottom, t, floorDensity);
        top = d.Bottom;
    }

    // the notes: from the top of their interval, shrunk to fit it as far as
    // the smallest size, else running on below it
    float floorNotes = 0;
    const float noteWidth = inner(LogColumn::Notes);
    for (const auto& n : x.Notes) {
        if (n.Text.empty()) continue;
        const float room = vOf(n.Bottom) - std::max(vOf(n.Top), floorNotes);
        float points = kLogNotePoints;
        std::vector<std::string> lines = logWrap(n.Text, noteWidth, points);
        while (points > kLogMinPoints && logLineHeight(points) * static_cast<float>(lines.size()) > room) {
            points = std::max(kLogMinPoints, points - 0.25f);
            lines = logWrap(n.Text, noteWidth, points);
        }
        const float nh = logLineHeight(points);
        float v = vOf(n.Top) + 0.3f;
        for (const std::string& line : lines) {
            const float at = logPlace(v, nh, floorNotes, sheetH);
            put(LogColumn::Notes, columnLeft(LogColumn::Notes) + kLogPad, at, points, line);
            v = at + nh;
        }
    }

    // the water levels: depth and date on a line, the state below, at the
    // level (in the smallest size: the levels of a boring lie close together)
    float floorWater = 0;
    const float lhSmall = logLineHeight(kLogMinPoints);
    for (const auto& w : x.WaterLevels) {
        std::string t = w.Depth && *w.Depth > -99 ? logFixed(*w.Depth, 2) : std::string("－");
        if (!w.Date.empty()) {
            const std::string date = logMonthDay(w.Date);
            const bool oneLine = logTextWidth(t + " " + date, kLogMinPoints) <= inner(LogColumn::Water);
            t += (oneLine ? " " : "\n") + date;
        }
        if (!w.State.empty()) t += "\n" + w.State;
        if (!w.Kind.empty() && w.Kind != "孔内水位") t += "\n" + w.Kind;
        const double d = w.Depth && *w.Depth > -99 ? std::max(0.0, *w.Depth) : 0.0;
        float v = vOf(d) - lhSmall / 2;
        for (const std::string& line : logWrap(t, inner(LogColumn::Water), kLogMinPoints)) {
            const float at = logPlace(v, lhSmall, floorWater, sheetH);
            put(LogColumn::Water, columnLeft(LogColumn::Water) + kLogPad, at, kLogMinPoints, line);
            v = at + lhSmall;
        }
    }

    // the tests: start depth, blows per 10 cm (with the penetration where it
    // is not 10 cm), blows / penetration, on the line of the start depth
    float floorTests = 0;
    for (const auto& t : x.Tests) {
        const LogTestSums s = logSumsOf(t);
        const float v = logPlace(vOf(t.Depth) - lh / 2, lh, floorTests, sheetH);
        auto centred = [&](LogColumn c, const std::string& text, float points) {
            const float w = static_cast<float>(logTextWidth(text, points));
            put(c, (columnLeft(c) + columnRight(c) - w) / 2, v, points, text);
        };
        centred(LogColumn::SptDepth, logFixed(decimalOf(t.Depth), 2), kLogPoints);
        for (size_t k = 0; k < 3; ++k) {
            if (!t.Increments[k]) continue;
            const auto& inc = *t.Increments[k];
            std::string text = std::to_string(inc.Blows);
            if (std::fabs(inc.PenCm - 10) > 1e-6) text += "/" + logCm(inc.PenCm);
            const LogColumn c = static_cast<LogColumn>(logIndex(LogColumn::Blows1) + k);
            float p = kLogPoints;
            while (p > kLogMinPoints && logTextWidth(text, p) > columnRight(c) - columnLeft(c) - 0.2f) p -= 0.25f;
            centred(c, text, p);
        }
        if (s.any) {
            std::string total = logFixed(s.blows, 0) + "/" + logCm(s.pen);
            float p = kLogPoints;
            while (p > kLogMinPoints && logTextWidth(total, p) > inner(LogColumn::SptTotal)) p -= 0.25f;
            centred(LogColumn::SptTotal, total, p);
        }
    }

    // the samples: number and method beside their interval's mark, each
    // shrunk to its line as far as the smallest size, else wrapped
    float floorSamples = 0;
    const float sampleLeft = columnLeft(LogColumn::Samples) + 2.2f;
    const float sampleWidth = columnRight(LogColumn::Samples) - sampleLeft - kLogPad;
    for (const auto& s : x.Samples) {
        float v = vOf(s.Top);
        for (const std::string& part : {s.Number, s.Method}) {
            if (part.empty()) continue;
            float points = kLogPoints;
            while (points > kLogMinPoints && logTextWidth(part, points) > sampleWidth) points -= 0.25f;
            const float sh = logLineHeight(points);
            for (const std::string& line : logWrap(part, sampleWidth, points)) {
                const float at = logPlace(v, sh, floorSamples, sheetH);
                put(LogColumn::Samples, sampleLeft, at, points, line);
                v = at + sh;
            }
        }
    }

    // the sheets: down to the deepest depth, and further where texts ran on
    float lowest = vOf(logDeepest(x));
    for (const PlacedText& t : out.texts) lowest = std::max(lowest, t.v + logLineHeight(t.points) * 0.99f);
    out.sheets = std::max(1, static_cast<int>(std::ceil(lowest / sheetH - 1e-4f)));
    out.deepest = lowest / mm;
    out.sheets = std::min(out.sheets, 200);  // a page count no printer is asked for
    return out;
}

PageOutcome BoringLogOutput::drawPage(DrawSurface& surface, int page, const PageContext& context) {
    if (page < 1 || page > pageCount()) return PageOutcome::Empty;
    if (context.ClearFirst) surface.Cls();
    surface.SetScaleMode(kScaleMillimetres);
    const Page& pg = pages_[static_cast<size_t>(page - 1)];
    const LogBoring& b = borings_[static_cast<size_t>(pg.boring)];
    const Laid& laid = laid_[static_cast<size_t>(pg.boring)];
    const BoringXml& x = b.Log;
    const int sheet = pg.sheet;
    const int thin = LineDots(context, std::max(1, context.Settings.ThinLine), 1);
    const int bold = LineDots(context, std::max(1, context.Settings.BoldLine), 2);
    LogPen pen(surface, thin, bold);
    const float right = columnRight(LogColumn::Samples);
    const float stripTop = static_cast<float>(scale_.stripTopMm());
    const double sheetTop = scale_.sheetTop(sheet), sheetBottom = scale_.sheetBottom(sheet);
    const auto yOf = [&](double depth) { return static_cast<float>(scale_.y(sheet, depth)); };
    const auto yHeld = [&](double depth) { return static_cast<float>(scale_.yOnSheet(sheet, depth)); };
    const float lh = logLineHeight(kLogPoints);

    // --- the title and the header block ------------------------------------
    pen.centred(kBoringLogTitle, 0, right, 0.5f, kLogTitlePoints);
    std::string pageLabel = x.BoringName;
    if (laid.sheets > 1) pageLabel += "　" + std::to_string(sheet + 1) + "/" + std::to_string(laid.sheets);
    pen.rightAligned(pageLabel, right, 2.5f, kLogHeadPoints + 1);
    const auto orDash = [](const std::string& s) { return s.empty() ? std::string("－") : s; };
    const auto metres = [](const auto& v) -> std::string {
        return v ? logFixed(significantDecimal(static_cast<double>(*v)), 2) + " m" : std::string("－");
    };
    std::string dates;
    if (x.Dates[0] || x.Dates[1]) dates = x.Dates[0].value_or("") + " ～ " + x.Dates[1].value_or("");
    std::string position;
    if (x.Latitude && x.Longitude) position = "北緯 " + logAngle(x.Latitude) + "　東経 " + logAngle(x.Longitude);
    if (!x.Address.empty()) position += (position.empty() ? "" : "　") + x.Address;
    // 総削孔長 from the exchange data's 4.00 on
    const auto version = parseNumber(x.Version);
    const char* lengthLabel = version && *version >= 3.5 ? "総削孔長" : "総掘進長";
    // label | value cells of the four rows: (label, value, share of the row)
    struct LogCell {
        const char* label;
        std::string value;
        float share;
    };
    const std::array<std::array<LogCell, 3>, kLogHeadRows> rows{{
        {{{"調査名", orDash(x.SurveyName.value_or("")), 1.0f}, {nullptr, "", 0}, {nullptr, "", 0}}},
        {{{"ボーリング名", orDash(x.BoringName), 0.4f}, {"孔口標高", metres(x.GroundHeight), 0.3f},
          {lengthLabel, metres(x.TotalLength), 0.3f}}},
        {{{"発注機関", orDash(x.Client), 0.5f}, {"調査業者名", orDash(x.Company), 0.5f}, {nullptr, "", 0}}},
        {{{"調査期間", orDash(dates), 0.4f}, {"位置", orDash(position), 0.6f}, {nullptr, "", 0}}},
    }};
    const float labelWidth = 17;
    float hy = kLogTitleHeight;
    pen.line(0, hy, right, hy, true);
    for (const auto& row : rows) {
        float cx = 0;
        for (const LogCell& cell : row) {
            if (!cell.label) continue;
            const float w = right * cell.share;
            if (cx > 0) pen.line(cx, hy, cx, hy + kLogHeadRow);
            pen.line(cx + labelWidth, hy, cx + labelWidth, hy + kLogHeadRow);
            pen.centred(cell.label, cx, cx + labelWidth, hy + 1.0f, kLogHeadPoints);
            // a value too long for its cell is shrunk to the smallest size
            float p = kLogHeadPoints;
            const float room = w - labelWidth - 2 * kLogPad;
            while (p > kLogMinPoints && logTextWidth(cell.value, p) > room) p -= 0.25f;
            pen.text(cell.value, cx + labelWidth + kLogPad, hy + 1.0f, p);
            cx += w;
        }
        hy += kLogHeadRow;
        pen.line(0, hy, right, hy);
    }
    pen.line(0, kLogTitleHeight, 0, hy, true);
    pen.line(right, kLogTitleHeight, right, hy, true);
    if (!b.Problems.empty()) {
        std::string t = "読めなかったファイル: ";
        for (size_t i = 0; i < b.Problems.size(); ++i)
            t += (i ? "　" : "") + b.Problems[i].path + "（" + b.Problems[i].description + "）";
        float p = kLogHeadPoints;
        while (p > kLogMinPoints && logTextWidth(t, p) > right) p -= 0.25f;
        surface.PrintTextAt(0, hy + 0.1f, t, kLogFace, p, rgb(176, 0, 0));
    }

    // --- the column headings ------------------------------------------------
    const float ht = kLogHeadingTop, hb = kLogStripTop;
    const auto L = [&](LogColumn c) { return columnLeft(c); };
    const auto R = [&](LogColumn c) { return columnRight(c); };
    const auto heading = [&](LogColumn from, LogColumn to, float top, float bottom, const std::string& text) {
        const std::vector<std::string> lines = logWrap(text, R(to) - L(from) - 2 * kLogPad, kLogMinPoints);
        const float h = lh * static_cast<float>(lines.size());
        float y = (top + bottom - h) / 2;
        for (const std::string& line : lines) {
            pen.centred(line, L(from), R(to), y, kLogMinPoints);
            y += lh;
        }
    };
    heading(LogColumn::Ruler, LogColumn::Ruler, ht, hb, "標尺\n(m)");
    heading(LogColumn::Elevation, LogColumn::Elevation, ht, hb, "標高\n(m)");
    heading(LogColumn::Depth, LogColumn::Depth, ht, hb, "深度\n(m)");
    heading(LogColumn::Thickness, LogColumn::Thickness, ht, hb, "層厚\n(m)");
    heading(LogColumn::Pattern, LogColumn::Pattern, ht, hb, "柱状図");
    heading(LogColumn::Soil, LogColumn::Soil, ht, hb, "土質区分");
    heading(LogColumn::Colour, LogColumn::Colour, ht, hb, "色調");
    heading(LogColumn::Density, LogColumn::Density, ht, hb, "相対密度\n相対稠度");
    heading(LogColumn::Notes, LogColumn::Notes, ht, hb, "記事");
    heading(LogColumn::Water, LogColumn::Water, ht, hb, "孔内水位\n(m)\n/測定月日");
    heading(LogColumn::Samples, LogColumn::Samples, ht, hb, "試料\n番号\n採取方法");
    const float h1 = ht + kLogSptRow1, h2 = ht + kLogSptRow2;
    heading(LogColumn::SptDepth, LogColumn::NCurve, ht, h1, "標準貫入試験");
    heading(LogColumn::SptDepth, LogColumn::SptDepth, h1, hb, "深度\n(m)");
    heading(LogColumn::Blows1, LogColumn::Blows3, h1, h2, "10cm毎の\n打撃回数");
    heading(LogColumn::Blows1, LogColumn::Blows1, h2, hb, "~10");
    heading(LogColumn::Blows2, LogColumn::Blows2, h2, hb, "~20");
    heading(LogColumn::Blows3, LogColumn::Blows3, h2, hb, "~30");
    heading(LogColumn::SptTotal, LogColumn::SptTotal, h1, hb, "打撃回数\n/貫入量\n(cm)");
    heading(LogColumn::NCurve, LogColumn::NCurve, h1, h2, "Ｎ値");
    for (int n = 0; n <= 50; n += 10) {
        const std::string t = std::to_string(n);
        float tx = curveX(n) - static_cast<float>(logTextWidth(t, kLogMinPoints)) / 2;
        tx = std::clamp(tx, L(LogColumn::NCurve) + 0.2f, R(LogColumn::NCurve) - 0.2f - static_cast<float>(logTextWidth(t, kLogMinPoints)));
        pen.text(t, tx, h2 + 0.8f, kLogMinPoints);
    }
    pen.line(0, ht, right, ht, true);
    pen.line(L(LogColumn::SptDepth), h1, R(LogColumn::NCurve), h1);
    pen.line(L(LogColumn::Blows1), h2, R(LogColumn::Blows3), h2);
    pen.line(L(LogColumn::NCurve), h2, R(LogColumn::NCurve), h2);

    // --- the strip: what each column draws at its depths --------------------
    // the last depth drawn on this sheet (the strip ends below the deepest depth on the last one)
    const double deepest = laid.deepest;
    const bool last = sheet + 1 == laid.sheets;
    const double endDepth = last ? std::clamp(deepest, sheetTop, sheetBottom) : sheetBottom;
    const float end = yHeld(endDepth);

    // the layers: pattern, boundaries
    double top = 0;
    for (size_t k = 0; k < x.Layers.size(); ++k) {
        const double bottom = depthDecimal(x.Layers[k].Bottom);
        if (bottom > top && scale_.shows(sheet, top, bottom)) {
            const float y1 = yHeld(top), y2 = yHeld(bottom);
            const SoilPattern pattern = PatternOfLayer(x.Layers[k].Name, x.Layers[k].Symbol);
            const Color fill = k < b.LayerFill.size() ? b.LayerFill[k] : kWhite;
            surface.DrawWidth = thin;
            surface.ForeColor = fill;
            if (fill != kWhite) surface.FilledBox(L(LogColumn::Pattern), y1, R(LogColumn::Pattern), y2, fill);
            DrawSoilPatternBox(surface, pattern, L(LogColumn::Pattern), y1, R(LogColumn::Pattern), y2,
                               PatternStyle{.size = 0.8f, .lineDots = thin, .ink = kBlack});
        }
        if (scale_.holds(sheet, bottom) && bottom > sheetTop + 1e-9)
            pen.line(L(LogColumn::Elevation), yOf(bottom), R(LogColumn::Soil), yOf(bottom));
        top = std::max(top, bottom);
    }
    // colours, densities and the notes' frame lines at their bottoms
    for (const auto& c : x.Colours)
        if (scale_.holds(sheet, c.Bottom) && c.Bottom > sheetTop + 1e-9 && c.Bottom <= endDepth + 1e-9)
            pen.line(L(LogColumn::Colour), yOf(c.Bottom), R(LogColumn::Colour), yOf(c.Bottom));
    for (const auto& d : x.Densities)
        if (scale_.holds(sheet, d.Bottom) && d.Bottom > sheetTop + 1e-9 && d.Bottom <= endDepth + 1e-9)
            pen.line(L(LogColumn::Density), yOf(d.Bottom), R(LogColumn::Density), yOf(d.Bottom));
    std::vector<double> frames = x.NoteFrames;
    if (frames.empty())
        for (const auto& n : x.Notes) frames.push_back(n.Bottom);
    for (double f : frames)
        if (scale_.holds(sheet, f) && f > sheetTop + 1e-9 && f <= endDepth + 1e-9)
            pen.line(L(LogColumn::Notes), yOf(f), R(LogColumn::Notes), yOf(f));

    // the ruler: 0.1 m ticks, 0.5 m longer, whole metres longest and numbered
    const float rr = R(LogColumn::Ruler);
    for (const DepthTick& t : scale_.ticks(sheet, 0.1, endDepth)) {
        const bool half = !t.major && std::fabs(t.depth * 2 - std::round(t.depth * 2)) < 1e-6;
        const float len = t.major ? 2.5f : half ? 1.6f : 0.9f;
        pen.line(rr - len, yOf(t.depth), rr, yOf(t.depth));
        if (t.major) {
            const std::string n = logFixed(t.depth, 0);
            const float ty = std::clamp(yOf(t.depth) - logLineHeight(kLogMinPoints) / 2, stripTop,
                                        end - logLineHeight(kLogMinPoints));
            pen.text(n, L(LogColumn::Ruler) + 0.4f, ty, kLogMinPoints);
        }
    }
    // the water levels: a mark on the ruler
    for (const auto& w : x.WaterLevels) {
        if (!w.Depth || *w.Depth <= -99) continue;
        const double d = std::max(0.0, *w.Depth);
        if (!scale_.holds(sheet, d) || d > endDepth + 1e-9) continue;
        const float wy = yOf(d), cx = rr - 1.2f;
        surface.DrawWidth = thin;
        surface.ForeColor = kBlack;
        surface.FilledPolygon({{cx - 1.0f, wy - 1.5f}, {cx + 1.0f, wy - 1.5f}, {cx, wy}}, kWhite);
        pen.line(cx - 1.2f, wy, rr, wy);
        pen.line(L(LogColumn::Water), wy, L(LogColumn::Water) + 1.5f, wy);
    }
    // the N curve: grid every 10, the points at their N and mid-depth, N > 50 at the edge
    for (int n = 10; n < 50; n += 10)
        pen.line(curveX(n), stripTop, curveX(n), end, false, kDashedLine);
    const std::vector<SurfacePoint> strip{{L(LogColumn::NCurve), stripTop},
                                          {R(LogColumn::NCurve), stripTop},
                                          {R(LogColumn::NCurve), end},
                                          {L(LogColumn::NCurve), end}};
    std::optional<SurfacePoint> before;
    for (const auto& t : x.Tests) {
        const LogTestSums s = logSumsOf(t);
        if (!s.any) continue;
        const float n = NValueOf(s.blows, s.pen);
        const double mid = MidDepthOf(t.Depth, TestBottomOf(t.Depth, s.pen));
        const SurfacePoint p{curveX(n), yOf(mid)};
        if (before)
            for (const auto& [a, c] : SegmentInsidePolygon(*before, p, strip)) pen.line(a.x, a.y, c.x, c.y);
        before = p;
        if (!scale_.holds(sheet, mid) || mid > endDepth + 1e-9) continue;
        surface.DrawWidth = thin;
        surface.ForeColor = kBlack;
        if (n > kLogNMax) {
            // above the scale: a triangle at the edge pointing out
            surface.FilledPolygon({{p.x - 1.4f, p.y - 0.8f}, {p.x, p.y}, {p.x - 1.4f, p.y + 0.8f}}, kBlack);
        } else {
            surface.FilledCircle(p.x, p.y, 0.55f, kBlack);
        }
    }
    // the samples: a bar over their interval
    for (const auto& s : x.Samples) {
        if (!scale_.shows(sheet, s.Top, std::max(s.Bottom, s.Top + 0.05)) && !scale_.holds(sheet, s.Top)) continue;
        const float y1 = yHeld(s.Top), y2 = std::max(yHeld(s.Bottom), y1 + 0.6f);
        surface.DrawWidth = thin;
        surface.ForeColor = kBlack;
        surface.FilledBox(L(LogColumn::Samples) + 0.6f, y1, L(LogColumn::Samples) + 1.6f, std::min(y2, end), kBlack);
    }

    // the texts laid out for this sheet
    const float sheetH = stripHeight();
    for (const PlacedText& t : laid.texts) {
        const int s = static_cast<int>(std::floor(t.v / sheetH + 1e-4f));
        if (s != sheet) continue;
        // on white, so that a line under a text crowded out of its interval does not cross it
        const float ty = stripTop + t.v - static_cast<float>(sheet) * sheetH;
        surface.DrawWidth = 1;
        surface.FilledBox(t.x - 0.1f, ty + 0.15f, t.x + static_cast<float>(logTextWidth(t.text, t.points)) + 0.1f,
                          ty + logLineHeight(t.points) - 0.15f, kWhite);
        pen.text(t.text, t.x, ty, t.points);
    }

    // --- the frame: columns' lines, the strip's top and bottom --------------
    const float frameBottom = std::max(end, stripTop);
    for (size_t c = 1; c < static_cast<size_t>(LogColumn::Count); ++c) {
        const float cx = columnX_[c];
        // the SPT's sub-columns begin under their headings
        const bool sub = c > logIndex(LogColumn::SptDepth) && c <= logIndex(LogColumn::NCurve);
        const float from = c == logIndex(LogColumn::Blows2) || c == logIndex(LogColumn::Blows3) ? ht + kLogSptRow2
                           : sub ? ht + kLogSptRow1
                                 : ht;
        pen.line(cx, from, cx, frameBottom);
    }
    pen.line(0, ht, 0, frameBottom, true);
    pen.line(right, ht, right, frameBottom, true);
    pen.line(0, hb, right, hb, true);
    pen.line(0, frameBottom, right, frameBottom, true);
    if (!last) pen.text("（次ページに続く）", L(LogColumn::Notes), frameBottom + 0.5f, kLogMinPoints);

    // --- the footer -----------------------------------------------------------
    const std::string foot = "縮尺 1:" + std::to_string(static_cast<int>(scale_.denominator())) + "　深度 " +
                             logFixed(sheetTop, 0) + "～" +
                             (last ? logFixed(std::clamp(logDeepest(x), sheetTop, sheetBottom), 2) : logFixed(sheetBottom, 0)) +
                             " m";
    pen.text(foot, 0, height_ - kLogFooterRoom + 1.5f, kLogMinPoints + 0.5f);
    if (pageCount() > 1)
        pen.rightAligned(std::to_string(page) + " / " + std::to_string(pageCount()), right,
                         height_ - kLogFooterRoom + 1.5f, kLogMinPoints + 0.5f);
    return PageOutcome::Drawn;
}

}  // namespace nchi
