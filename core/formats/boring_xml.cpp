/*
 * Turns the bytes of one exchange data file into a BoringXml, and that into a log, a layer table
 * or a digest for comparing borings. ParseBoringXml checks the size and runs Reader, which picks a
 * target string for each element it knows as the element opens and turns the raw texts into values
 * when a test, layer or water level closes. What depends on the whole file, such as which layer
 * list to keep, waits for finish(). The root element must settle the layout before the first test
 * closes, because the unit of the total penetration depends on it.
 */
#include "core/formats/boring_xml.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "core/base/file_kind.h"
#include "core/formats/nvalue_file.h"
#include "core/formats/stratum_file.h"
#include "core/base/number_format.h"
#include "core/base/strings.h"
#include "core/base/xml_reading.h"

namespace nchi {

namespace {

constexpr std::string_view kRoot = "ボーリング情報";
constexpr std::string_view kTest = "標準貫入試験";
using xmlread::cleanText;

// The three layouts the versions use; 5.00 keeps the elements of 4.00.
enum class Layout { V210, V300, V400 };

// The layer elements of each layout: the element, its bottom depth, its
// name and its soil symbol.
struct LayerElements {
    std::string_view element, bottom, name, symbol;
};
// The position in this table is the value of Layout, and also the index into layers_ and the
// numbers in the order table of finish(), so all of them must change together.
constexpr std::array<LayerElements, 3> kLayerElements{{
    {"土質岩種区分", "土質岩種区分_下端深度", "土質岩種区分_土質岩種区分1", "土質岩種区分_土質岩種記号1"},
    {"岩石土区分", "岩石土区分_下端深度", "岩石土区分_岩石土名", "岩石土区分_岩石土記号"},
    {"工学的地質区分名現場土質名", "工学的地質区分名現場土質名_下端深度",
     "工学的地質区分名現場土質名_工学的地質区分名現場土質名",
     "工学的地質区分名現場土質名_工学的地質区分名現場土質名記号"},
}};

// The fields of one test, as their element names give them.
enum TestField : size_t {
    // The order is used in arithmetic: takeTest finds the blows of increment k at kBlows1 + 2 * k
    // and the penetration right after it, so k = 2 gives kBlows3 and kPen3. The names below must
    // stand in the same order.
    kDepth,
    kBlows1, kPen1, kBlows2, kPen2, kBlows3, kPen3,           // cm (up to 3.00)
    kBlows1mm, kPen1mm, kBlows2mm, kPen2mm, kBlows3mm, kPen3mm,  // mm (from 4.00)
    kTotalBlows, kTotalPen,
    kTestFields
};
constexpr std::array<std::string_view, kTestFields> kTestFieldNames{
    "標準貫入試験_開始深度",
    "標準貫入試験_0_10打撃回数", "標準貫入試験_0_10貫入量",
    "標準貫入試験_10_20打撃回数", "標準貫入試験_10_20貫入量",
    "標準貫入試験_20_30打撃回数", "標準貫入試験_20_30貫入量",
    "標準貫入試験_0_100打撃回数", "標準貫入試験_0_100貫入量",
    "標準貫入試験_100_200打撃回数", "標準貫入試験_100_200貫入量",
    "標準貫入試験_200_300打撃回数", "標準貫入試験_200_300貫入量",
    "標準貫入試験_合計打撃回数", "標準貫入試験_合計貫入量",
};

// "BED0300.DTD" -> "3.00"; empty for any other name.
std::string versionOfDtdName(std::string_view systemId) {
    // Only the last part of the identifier counts, so a folder or address before the file name
    // does not matter.
    const size_t slash = systemId.find_last_of("/\\");
    if (slash != std::string_view::npos) systemId.remove_prefix(slash + 1);
    const std::string name = asciiUpper(systemId);
    // Eleven characters are "BED", four digits and ".DTD"; the fixed length lets the digits be cut
    // out by position.
    if (name.size() != 11 || !name.starts_with("BED") || !name.ends_with(".DTD")) return {};
    const std::string digits = name.substr(3, 4);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
    // One leading zero is dropped: "0300" gives "3" and then ".00", while "1050" would give
    // "10.50".
    std::string v = digits.substr(digits[0] == '0' ? 1 : 0, digits[0] == '0' ? 1 : 2);
    return v + "." + digits.substr(2);
}

// The elements of 経度緯度情報: longitude, latitude (degrees, minutes,
// seconds) and the datum.
constexpr std::array<std::string_view, 7> kPositionFields{
    "経度_度", "経度_分", "経度_秒", "緯度_度", "緯度_分", "緯度_秒", "測地系",
};

// 孔内水位 and its fields; the state is 掘削状況 up to 3.00, 削孔状況 from 4.00.
constexpr std::string_view kWater = "孔内水位";
enum WaterField : size_t { kWaterDate, kWaterStateCode, kWaterState, kWaterDepth, kWaterFields };
// An empty second name means the element is called the same in all layouts; startElement skips it
// when comparing.
constexpr std::array<std::array<std::string_view, 2>, kWaterFields> kWaterFieldNames{{
    {"孔内水位_測定年月日", ""},
    {"孔内水位_掘削状況コード", "孔内水位_削孔状況コード"},
    {"孔内水位_掘削状況", "孔内水位_削孔状況"},
    {"孔内水位_孔内水位", ""},
}};

// The text of a state code where the file gives no text.
std::string waterStateOfCode(const std::string& code) {
    if (code == "1") return "作業開始時";
    if (code == "2") return "作業中";
    if (code == "3") return "作業終了時";
    if (code == "4") return "掘削完了後";
    // An unlisted code stays visible, for example "7" becomes "コード7"; no code at all gives an
    // empty state.
    return code.empty() ? std::string() : "コード" + code;
}

int roundedCount(double value) {
    // halves up; negative values become 0
    const double r = std::floor(value + 0.5);
    // Written as a negated comparison so that NaN also ends here and does not reach the cast.
    if (!(r > 0)) return 0;
    // The cap is tested on the double, before the cast, since converting a value too large for int
    // is undefined. 12.5 gives 13, and 40000 gives 32767.
    return r > 32767 ? 32767 : static_cast<int>(r);
}

// Collects raw texts while the elements pass and converts them only when their group closes. The
// base class is given this type, so it can call the handlers here without virtual functions. One
// reader serves one file: its flags and texts are not reset between calls of parse.
class Reader : public xmlread::ElementReader<Reader> {
public:
    using ElementReader::ElementReader;

    // The target is emptied first, so nothing of an earlier file shows through. finish() runs only
    // once the whole file was read and its root seen, because it judges what the file held in all.
    Status parse(std::string_view bytes, BoringXml& out) {
        out = BoringXml{};
        out_ = &out;
        if (Status st = read(bytes); !st) return st;
        if (!sawRoot_) return fail("ボーリング情報の要素がありません");
        return finish();
    }

    // The position, where known, is worded into the text beside the reason.
    Status fail(const std::string& reason, int line = 0) const {
        // The reason stands in full-width brackets right after the heading. problemOf in
        // delivery.cpp cuts the text at exactly these places, so both must keep the same form.
        Status st = Status::failureAt(path_, std::string(kNotBoringXml) + "（" + reason + "）", line);
        st.error.kind = ErrorKind::NotBoringXml;
        return st;
    }
    Status refusal(const std::string& reason) const { return fail(reason); }
    void doctype(std::string_view systemId) { doctypeVersion_ = versionOfDtdName(systemId); }

    void startElement(std::string_view name, const XML_Char** attrs) {
        // The DOCTYPE comes before the root in XML, so its version is already known here. The
        // DTD_version attribute goes first and the DOCTYPE only fills in when the attribute is
        // absent or blank.
        if (depth() == 1) {
            if (name != kRoot) return stop("最上位の要素が" + std::string(kRoot) + "ではありません");
            sawRoot_ = true;
            // The attributes come as name and value in turn, ended by a null pointer, hence the
            // step of two.
            for (const XML_Char** a = attrs; a[0] && a[1]; a += 2)
                if (std::string_view(a[0]) == "DTD_version") out_->Version = cleanText(a[1]);
            if (out_->Version.empty()) out_->Version = doctypeVersion_;
            chooseLayout();
        }

        const std::string_view up = parent();
        std::optional<std::string>* target = nullptr;
        // The branches that follow depend on their order: inside an open water level, test or
        // layer its own branch takes the element, so a header name in there cannot reach the
        // header fields.
        if (name == kWater && !inTest_ && layerKind_ < 0) {
            water_ = {};
            inWater_ = true;
        } else if (inWater_) {
            if (up == kWater)
                for (size_t f = 0; f < kWaterFields; ++f)
                    if (name == kWaterFieldNames[f][0] || (!kWaterFieldNames[f][1].empty() && name == kWaterFieldNames[f][1]))
                        target = &water_[f];
        } else if (name == kTest) {
            test_ = RawTest{};
            inTest_ = true;
            // Tests, layers and the boring name count as known elements. finish() needs one of
            // them before it accepts a file whose version it does not know.
            sawKnown_ = true;
        } else if (inTest_) {
            if (up == kTest)
                for (size_t f = 0; f < kTestFields; ++f)
                    if (name == kTestFieldNames[f]) target = &test_.field[f];
        } else if (layerKind_ >= 0) {
            const LayerElements& e = kLayerElements[static_cast<size_t>(layerKind_)];
            // Only direct children of the layer element are taken; an element of the same name
            // deeper down is passed over.
            if (up == e.element && name == e.bottom) target = &layer_.bottom;
            if (up == e.element && name == e.name) target = &layer_.name;
            if (up == e.element && name == e.symbol) target = &layer_.symbol;
        } else if (const auto kind = layerKindOf(name)) {
            layerKind_ = *kind;
            layer_ = RawLayer{};
            sawKnown_ = true;
        } else if (up == "調査基本情報") {
            // The comma keeps both assignments under the one condition.
            if (name == "ボーリング名") target = &boringName_, sawKnown_ = true;
            if (name == "調査名") target = &surveyName_;
        } else if (up == "調査期間") {
            if (name == "調査期間_開始年月日") target = &dates_[0];
            if (name == "調査期間_終了年月日") target = &dates_[1];
        } else if (up == "調査会社") {
            if (name == "調査会社_ボーリング責任者") target = &foreman_;
            if (name == "調査会社_主任技師") target = &engineer_;
        } else if (up == "経度緯度情報") {
            for (size_t k = 0; k < kPositionFields.size(); ++k)
                if (name == kPositionFields[k]) target = &position_[k];
        } else if (up == "ボーリング基本情報") {
            if (name == "孔口標高") target = &groundHeight_;
        }
        // Called for each element that gets this far, with a null target where the text is not
        // wanted.
        collect(target);
    }

    void endElement(std::string_view name, size_t) {
        // Each flag is tested together with the name, so the closing of a child element does not
        // end the group it belongs to.
        if (inWater_ && name == kWater) {
            inWater_ = false;
            takeWaterLevel();
        } else if (inTest_ && name == kTest) {
            inTest_ = false;
            if (Status s = takeTest(); !s) stop(std::move(s));
        } else if (layerKind_ >= 0 && name == kLayerElements[static_cast<size_t>(layerKind_)].element) {
            // takeLayer looks up its element names and its list through layerKind_, so the reset
            // to -1 has to wait until it has returned.
            Status s = takeLayer();
            layerKind_ = -1;
            if (!s) stop(std::move(s));
        }
    }

private:
    Status notANumber(std::string_view element) const {
        // The line goes into the text for the reader of the message and also into the status as a
        // number. The separate kind tells a bad value from a file that is not exchange data at
        // all.
        Status st = Status::failureAt(
            path_, std::string(msg::kNotANumber) + "（" + PositionText(line()) + " " + std::string(element) + "）",
            line());
        st.error.kind = ErrorKind::NotANumber;
        return st;
    }

    static std::optional<int> layerKindOf(std::string_view name) {
        for (size_t k = 0; k < kLayerElements.size(); ++k)
            if (name == kLayerElements[k].element) return static_cast<int>(k);
        return std::nullopt;
    }

    void chooseLayout() {
        const auto v = parseNumber(out_->Version);
        knownVersion_ = false;
        // Without a usable version the middle layout is assumed, and the version counts as
        // unknown.
        if (!v || out_->Version.empty()) {
            layout_ = Layout::V300;
            return;
        }
        // The comparison allows a tiny difference because values such as 2.10 have no exact binary
        // form.
        for (double k : {2.10, 3.00, 4.00, 5.00})
            if (std::fabs(*v - k) < 1e-9) knownVersion_ = true;
        // The limits lie midway between neighbouring layouts, so an unlisted version gets the
        // nearest one: 2.50 is read as 2.10, 3.10 as 3.00, and 4.00 and upwards share the last
        // layout.
        layout_ = *v < 2.55 ? Layout::V210 : *v < 3.5 ? Layout::V300 : Layout::V400;
    }

    struct RawTest {
        std::array<std::optional<std::string>, kTestFields> field;
    };
    struct RawLayer {
        std::optional<std::string> bottom, name, symbol;
    };

    // A value of a test or layer: nothing for an absent or empty element,
    // false for one that holds no number.
    bool number(const std::optional<std::string>& field, std::optional<double>& value) const {
        // Cleared first, so an absent or blank element leaves the value unset although the result
        // is true. Callers must check both.
        value.reset();
        if (!field) return true;
        const std::string t = cleanText(*field);
        if (t.empty()) return true;
        value = parseNumber(t);
        return value.has_value();
    }

    // A test is dropped without a start depth, but a start depth or any other field that is no
    // number fails the whole file, so that wrong counts do not enter the statistics. The depth is
    // looked at first, so the other fields of a dropped test are not examined.
    Status takeTest() {
        std::optional<double> depth;
        if (!number(test_.field[kDepth], depth)) return notANumber(kTestFieldNames[kDepth]);
        if (!depth) return Status::success();  // a test without a start depth cannot be placed
        const auto depthValue = toSingle(*depth);
        if (!depthValue) return notANumber(kTestFieldNames[kDepth]);

        std::array<std::optional<double>, kTestFields> v;
        for (size_t f = kBlows1; f < kTestFields; ++f)
            if (!number(test_.field[f], v[f])) return notANumber(kTestFieldNames[f]);
        // The total penetration has one element name for both units, so its unit has to be
        // inferred: millimetres in the last layout, or when any of the six millimetre fields of
        // this test holds a value.
        const bool totalsInMm = layout_ == Layout::V400 ||
                                std::any_of(v.begin() + kBlows1mm, v.begin() + kTotalBlows,
                                            [](const auto& x) { return x.has_value(); });

        BoringXml::Test t;
        t.Depth = *depthValue;
        bool any = false;
        for (size_t k = 0; k < 3; ++k) {
            const size_t cm = kBlows1 + 2 * k, mm = kBlows1mm + 2 * k;
            // Decided for each increment by itself; the centimetre pair wins when either of its
            // values is given. A penetration of 95 mm becomes 9.5 and rounds to 10 cm, while blows
            // are not scaled.
            const bool useMm = (v[mm] || v[mm + 1]) && !(v[cm] || v[cm + 1]);
            const auto& blows = useMm ? v[mm] : v[cm];
            const auto& pen = useMm ? v[mm + 1] : v[cm + 1];
            t.Blows[k] = roundedCount(blows.value_or(0));
            t.Pen[k] = roundedCount(pen.value_or(0) / (useMm ? 10.0 : 1.0));
            any = any || t.Blows[k] != 0 || t.Pen[k] != 0;
        }
        // The totals serve only when all three increments are zero, and go into the first one. In
        // a 4.00 file, 50 blows over 120 mm become Blows[0] = 50 and Pen[0] = 12.
        if (!any) {
            t.Blows[0] = roundedCount(v[kTotalBlows].value_or(0));
            t.Pen[0] = roundedCount(v[kTotalPen].value_or(0) / (totalsInMm ? 10.0 : 1.0));
        }
        out_->Tests.push_back(t);
        return Status::success();
    }

    Status takeLayer() {
        const size_t kind = static_cast<size_t>(layerKind_);
        std::optional<double> bottom;
        if (!number(layer_.bottom, bottom)) return notANumber(kLayerElements[kind].bottom);
        if (!bottom) return Status::success();  // a layer without a bottom cannot be placed
        const auto b = toSingle(*bottom);
        if (!b) return notANumber(kLayerElements[kind].bottom);
        // Each kind of layer element has its own list, because a file may hold more than one kind
        // and mixing them would give overlapping layers.
        layers_[kind].push_back(
            {*b, cleanText(layer_.name.value_or(std::string())), cleanText(layer_.symbol.value_or(std::string()))});
        return Status::success();
    }

    // A measurement that cannot be read leaves the file readable: the
    // statistics do not need it.
    void takeWaterLevel() {
        BoringXml::WaterLevel w;
        w.Date = cleanText(water_[kWaterDate].value_or(std::string()));
        std::replace(w.Date.begin(), w.Date.end(), '-', '/');
        w.State = cleanText(water_[kWaterState].value_or(std::string()));
        // The code is consulted only when the file gives no text for the state, so the file's own
        // wording wins.
        if (w.State.empty()) w.State = waterStateOfCode(cleanText(water_[kWaterStateCode].value_or(std::string())));
        std::optional<double> depth;
        // An unreadable or infinite depth leaves the level in the list without a depth, so its
        // date and state are kept.
        if (number(water_[kWaterDepth], depth) && depth && std::isfinite(*depth)) w.Depth = depth;
        out_->WaterLevels.push_back(std::move(w));
    }

    Status finish() {
        // an unknown version is read by its nearest layout when its elements are those of a known one
        if (!knownVersion_ && !sawKnown_)
            return fail(out_->Version.empty() ? "版が分からず、読める要素がありません"
                                              : "版 " + out_->Version + " の要素が読めません");
        // the layers of the file's own version, else those of the nearest other one
        static constexpr std::array<std::array<size_t, 3>, 3> order{{{0, 1, 2}, {1, 0, 2}, {2, 1, 0}}};
        // The first list that holds anything is taken whole and the others are ignored. A 4.00
        // file tries 2, 1, 0, so one with only 岩石土区分 layers still gets those.
        for (size_t kind : order[static_cast<size_t>(layout_)])
            if (!layers_[kind].empty()) {
                out_->Layers = std::move(layers_[kind]);
                break;
            }
        out_->BoringName = cleanText(boringName_.value_or(std::string()));
        if (surveyName_) out_->SurveyName = cleanText(*surveyName_);
        const std::string foreman = cleanText(foreman_.value_or(std::string()));
        // The foreman's name wins unless it is blank. When the elements are there but blank,
        // Tester is set to an empty text, which differs from unset: BoringXmlToLog then overwrites
        // the log's tester.
        if (!foreman.empty()) out_->Tester = foreman;
        else if (engineer_) out_->Tester = cleanText(*engineer_);
        else if (foreman_) out_->Tester = foreman;
        for (size_t k = 0; k < 2; ++k) {
            if (!dates_[k]) continue;
            std::string d = cleanText(*dates_[k]);
            std::replace(d.begin(), d.end(), '-', '/');
            out_->Dates[k] = d;
        }
        // a position that cannot be read leaves the file readable: it is not needed for the statistics
        const auto text = [this](size_t k) { return position_[k].value_or(std::string()); };
        // The indices follow kPositionFields: 0 to 2 are the longitude, 3 to 5 the latitude and 6
        // the datum.
        out_->Longitude = DmsFromText(text(0), text(1), text(2), 180);
        out_->Latitude = DmsFromText(text(3), text(4), text(5), 90);
        out_->Datum = cleanText(text(6));
        std::optional<double> height;
        // Unlike the position, a ground height that is given but is no number fails the file; a
        // blank one is left unset.
        if (!number(groundHeight_, height)) return notANumber("孔口標高");
        if (height) {
            const auto h = toSingle(*height);
            if (!h) return notANumber("孔口標高");
            out_->GroundHeight = *h;
        }
        return Status::success();
    }

    // Points to the caller's object and is set by parse before any element arrives.
    BoringXml* out_ = nullptr;
    std::string doctypeVersion_;
    Layout layout_ = Layout::V300;
    bool knownVersion_ = false;
    bool sawRoot_ = false;
    bool sawKnown_ = false;

    bool inTest_ = false;
    RawTest test_;
    int layerKind_ = -1;  // the layer element being read, -1 outside
    RawLayer layer_;
    std::array<std::vector<BoringXml::Layer>, 3> layers_;

    bool inWater_ = false;
    std::array<std::optional<std::string>, kWaterFields> water_;

    // Raw texts; unset means the element did not occur, which finish() tells apart from an element
    // that was blank.
    std::optional<std::string> boringName_, surveyName_, foreman_, engineer_, groundHeight_;
    std::array<std::optional<std::string>, 2> dates_;
    std::array<std::optional<std::string>, 7> position_;
};

}  // namespace

std::optional<DmsAngle> DmsFromText(std::string_view degrees, std::string_view minutes, std::string_view seconds,
                                    int maxDegrees) {
    const std::string d = cleanText(degrees), m = cleanText(minutes), s = cleanText(seconds);
    if (d.empty() || m.empty() || s.empty()) return std::nullopt;
    const auto dv = parseNumber(d), mv = parseNumber(m), sv = parseNumber(s);
    if (!dv || !mv || !sv) return std::nullopt;
    const auto whole = [](double v) { return std::isfinite(v) && v == std::floor(v); };
    // Decimals are allowed in the seconds only: "35.5" degrees is refused, not spread over the
    // minutes.
    if (!whole(*dv) || !whole(*mv) || !std::isfinite(*sv)) return std::nullopt;
    if (*dv < 0 || *dv > maxDegrees || *mv < 0 || *mv >= 60 || *sv < 0 || *sv >= 60) return std::nullopt;
    // The casts follow the range test, so they cannot overflow.
    DmsAngle a{static_cast<int>(*dv), static_cast<int>(*mv), *sv};
    // The parts may each be in range and still pass the limit together: with 180 as maxDegrees,
    // 180 degrees 0 minutes 1 second is refused, while 180 0 0 is accepted.
    if (a.decimal() > maxDegrees) return std::nullopt;
    return a;
}

std::optional<double> ShallowestWaterLevel(const std::vector<BoringXml::WaterLevel>& levels) {
    constexpr double kMissing = -99;
    std::optional<double> shallowest;
    for (const BoringXml::WaterLevel& w : levels)
        if (w.Depth && *w.Depth > kMissing) {
            // Levels of 2.5, -0.3 and -99.99 give 2.5, then 0, and the last is skipped, so the
            // result is 0.
            const double level = std::max(0.0, *w.Depth);
            shallowest = std::min(shallowest.value_or(level), level);
        }
    return shallowest;
}

bool IsBoringXmlCandidate(const std::string& path, std::string_view bytes) {
    if (FileKindOf(path) == FileKind::ExchangeXml) return true;
    // With the mark in place the declaration would not stand at the first byte and the test below
    // would miss it.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return bytes.starts_with("<?xml");
}

Status ParseBoringXml(std::string_view bytes, const std::string& path, BoringXml& out) {
    // Checked before anything is parsed; a file of exactly the limit is still read, and a larger
    // one leaves the output untouched.
    if (bytes.size() > kMaxBoringXmlBytes) return Status::failure(path, msg::kTooLarge);
    Reader reader(path);
    return reader.parse(bytes, out);
}

void BoringXmlToLog(const BoringXml& xml, BoringLog& log) {
    // The boring's name is replaced even by an empty one, unlike the optional header fields below.
    log.PointNo = xml.BoringName;
    if (xml.SurveyName) log.SiteTitle = *xml.SurveyName;
    if (xml.Tester) log.Tester = *xml.Tester;
    for (size_t k = 0; k < 2; ++k)
        if (xml.Dates[k]) log.TestDate[k] = *xml.Dates[k];
    if (xml.GroundHeight) log.GroundHeight = *xml.GroundHeight;
    // Set in both cases: a log that keeps its old height is marked as not having been given one.
    log.GroundHeightGiven = xml.GroundHeight.has_value();
    const size_t rows = std::min(xml.Tests.size(), static_cast<size_t>(log.maxData()));
    for (size_t i = 0; i < rows; ++i) {
        const BoringXml::Test& t = xml.Tests[i];
        // The rows of the log count from 1, so test 0 goes into row 1 and row 0 is left alone.
        const size_t r = i + 1;
        log.Depth[r] = t.Depth;
        for (size_t k = 0; k < 6; ++k) {
            // The file has three increments and the log six; the last three are set to zero so
            // that no earlier values remain there.
            log.Blows[r][k] = k < 3 ? t.Blows[k] : 0;
            log.Pen[r][k] = k < 3 ? t.Pen[k] : 0;
        }
    }
    // Rows after the last test are not cleared; this count tells where the valid ones end.
    log.RowCount = static_cast<int>(rows);
}

void BoringXmlToLayers(const BoringXml& xml, LayerTable& table) {
    table.resize(xml.Layers.size());
    // Sized by the table after its resize, not by the number of layers, since the table can have
    // more rows than the file has layers. Refilling it also clears old symbols in the rows after
    // the last layer.
    table.LayerSymbol.assign(table.LayerName.size(), std::string());
    for (size_t k = 0; k < xml.Layers.size(); ++k) {
        table.LayerBottom[k] = xml.Layers[k].Bottom;
        table.LayerName[k] = xml.Layers[k].Name;
        table.LayerSymbol[k] = xml.Layers[k].Symbol;
    }
}

namespace {

// FNV-1a over 128 bits (offset basis and prime of the published definition).
class Fnv128 {
public:
    void bytes(const void* data, size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            // The order of the two steps is what makes this FNV-1a. The product wraps at 128 bits,
            // which is defined for unsigned values.
            h_ ^= b[i];
            h_ *= kPrime;
        }
    }
    template <class T>
    void value(T v) {
        // Hashes the bytes as they lie in memory, so T must be a plain number without padding, and
        // the digests agree only between machines of the same byte order.
        bytes(&v, sizeof v);
    }
    void text(const std::string& s) {
        // The length goes first, so the end of the text cannot be confused with the start of the
        // value that follows it.
        value(static_cast<std::uint64_t>(s.size()));
        bytes(s.data(), s.size());
    }
    BoringIdentity digest() const {
        return {static_cast<std::uint64_t>(h_ >> 64), static_cast<std::uint64_t>(h_)};
    }

private:
    using U128 = unsigned __int128;
    static constexpr U128 kPrime = (static_cast<U128>(1) << 88) | 0x13b;
    U128 h_ = (static_cast<U128>(0x6c62272e07bb0142ull) << 64) | 0x62b821756295c58dull;
};

// +0 and -0 are one depth, one second
float oneZero(float v) { return v == 0 ? 0.0f : v; }
// The two zeros compare equal but differ in their sign bit, and the digest sees bytes, so both
// must be brought to one form.
double oneZeroD(double v) { return v == 0 ? 0.0 : v; }

}  // namespace

BoringIdentity IdentityOf(const BoringXml& xml) {
    Fnv128 h;
    h.text(xml.BoringName);
    for (const std::optional<DmsAngle>& a : {xml.Latitude, xml.Longitude}) {
        // The mark for present or absent is hashed too, so a boring without a latitude is not fed
        // the same way as one whose longitude is missing.
        h.value(static_cast<std::uint8_t>(a.has_value()));
        if (!a) continue;
        // Cast to a fixed width so that the number of bytes hashed does not depend on the size of
        // int.
        h.value(static_cast<std::int32_t>(a->Degrees));
        h.value(static_cast<std::int32_t>(a->Minutes));
        h.value(oneZeroD(a->Seconds));
    }
    h.value(static_cast<std::uint64_t>(xml.Tests.size()));
    for (const BoringXml::Test& t : xml.Tests) {
        // Depths are compared exactly, as the float they were read into; even a tiny difference
        // makes two borings.
        h.value(oneZero(t.Depth));
        for (size_t k = 0; k < 3; ++k) {
            h.value(static_cast<std::int32_t>(t.Blows[k]));
            h.value(static_cast<std::int32_t>(t.Pen[k]));
        }
    }
    return h.digest();
}

}  // namespace nchi
