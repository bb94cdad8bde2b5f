// The field table drives the files: every row with a place in the .TVG or
// NCHISET.INI is saved and loaded through it, the .TVG extension holds the
// fields beyond TVG004, the resets follow the rows, and one converter turns
// texts, numbers and lists into a field's value.
#include <gtest/gtest.h>

#include <cfloat>
#include <set>

#include "core/model/app_settings.h"
#include "core/base/fields.h"
#include "core/document/project_document.h"
#include "core/formats/settings_file.h"
#include "core/base/cp932.h"
#include "core/base/number_format.h"
#include "tests/core/test_util.h"

using namespace nchi;

namespace {

// A value of the row's type within its limits that differs from `v`, and
// that its files keep exactly.
FieldValue changed(const FieldInfo& f, const FieldValue& v) {
    switch (f.type) {
    case ValueType::Int16:
    case ValueType::Int32: {
        const int hi = static_cast<int>(f.limits.hi);
        return IntOf(v) == hi ? hi - 1 : hi;
    }
    case ValueType::Single: return SingleOf(v) + 2.25f;
    case ValueType::Text: return TextOf(v) == "値, 1" ? "x" : "値, 1";
    case ValueType::Path: return std::string("/データ/b-1.nch");
    case ValueType::OptionalNumber:
        return std::get<OptionalNumber>(v) ? OptionalNumber{} : OptionalNumber{18.5};
    case ValueType::TextList: return TextList{"盛土、礫混じり砂質粘土", "砂,礫", ""};
    }
    return v;
}

void put(const FieldInfo& f, int index, const FieldValue& v, NchiProject& p, AppSettings& s) {
    Assign(f.ref(p, s, index), v);
}

std::string name(const FieldInfo& f, int index) { return std::string(f.name) + "[" + std::to_string(index) + "]"; }

// The reading of a TVG004 file by a program that knows nothing after the
// TVG004 fields, as this program read them before the extension.
bool readTvg004Only(FieldReader& in, NchiProject& p) {
    if (!in.readText(p.FigName)) return false;
    if (!in.readInt(p.FigNamePos) || !in.readInt(p.DrawDir) || !in.readSingle(p.HistPitch[0]) ||
        !in.readSingle(p.HistPitch[1]))
        return false;
    if (!in.readSingle(p.PageMargin[0]) || !in.readSingle(p.PageMargin[1]) || !in.readInt(p.FigReserved))
        return false;
    if (!in.readInt(p.YAxisMode)) return false;
    if (!in.readText(p.HeaderText) || !in.readInt(p.HeaderPos) || !in.readText(p.HeaderFont) ||
        !in.readSingle(p.HeaderSize))
        return false;
    if (!in.readText(p.FooterText) || !in.readInt(p.FooterPos) || !in.readText(p.FooterFont) ||
        !in.readSingle(p.FooterSize))
        return false;
    for (auto& b : p.Borings)
        if (!in.readText(b.NFile) || !in.readText(b.ClmFile)) return false;
    for (auto& s : p.Strata) {
        if (!in.readText(s.Name) || !in.readInt(s.PitchMode) || !in.readSingle(s.ClassWidth) ||
            !in.readSingle(s.ClassMax))
            return false;
        if (!in.readText(s.FreePitch) || !in.readInt(s.BarWidthMode) || !in.readSingle(s.NMaxConv) ||
            !in.readInt(s.IgnoreZeroPen) || !in.readLong(s.BarColor))
            return false;
        if (!in.readInt(s.RelDensityScale) || !in.readInt(s.ConsistencyScale)) return false;
    }
    if (!in.atEnd()) {
        if (!in.readInt(p.StDevMode) || !in.readInt(p.TypicalN)) return false;
    }
    return true;
}

// A project with data of the extension: its lines are worked out in
// ExtensionRecordsFollowTheTvg004Fields.
NchiProject projectWithExtension() {
    NchiProject p;
    p.Strata[0].Name = "盛土";
    p.Strata[0].Members = {"盛土、礫混じり砂質粘土", "埋土"};
    p.Strata[0].GammaT = 18;
    p.Strata[0].Fc = 12.5;
    p.Strata[2].GammaSat = 19.5;
    p.Strata[2].D50 = 0.2;
    p.Borings[4].WaterDepth = 1.25;
    p.EarthquakeType = 2;
    p.Khg = 0.2;
    p.Sections[1] = {"A-A'断面", "R2 BV-1", "R2 BV-2"};
    p.CurrentSection = 1;
    return p;
}

}  // namespace

// Every field with a place in the .TVG, at its first and last index: a
// value set alone changes the file, is read back, and the file read writes
// the same bytes again. Fields of the extension bring its marker with them.
TEST(FieldStorage, EveryTvgFieldIsSavedAndLoaded) {
    test::TempDir dir;
    const std::string plain = SettingsFileText(NchiProject());
    EXPECT_EQ(plain.find("NCHIEXT1"), std::string::npos);
    int rows = 0;
    for (const FieldInfo& f : FieldTable()) {
        if (f.tvg.part == TvgPart::None) continue;
        ++rows;
        for (int index : std::set<int>{0, IndexCount(f) - 1}) {
            SCOPED_TRACE(name(f, index));
            NchiProject p;
            AppSettings unused;
            const FieldValue v = changed(f, ValueOf(f, p, unused, index));
            put(f, index, v, p, unused);
            const std::string text = SettingsFileText(p);
            EXPECT_NE(text, plain);
            EXPECT_EQ(text.find("NCHIEXT1") != std::string::npos, f.tvg.part == TvgPart::Extension);

            const std::string path = dir.file("f.TVG");
            ASSERT_TRUE(WriteSettingsFile(path, p));
            NchiProject q;
            int version = 0;
            ASSERT_TRUE(ReadSettingsFile(path, q, &version));
            EXPECT_EQ(version, 4);
            EXPECT_EQ(ValueOf(f, q, unused, index), v);
            EXPECT_EQ(SettingsFileText(q), text);
        }
    }
    // 32 of TVG004 (17 in the head, 2 a boring, 11 a stratum, 2 in the tail), 19 of the extension
    EXPECT_EQ(rows, 51);
}

// Every key of NCHISET.INI likewise, through the text of the file.
TEST(FieldStorage, EverySettingsKeyIsSavedAndLoaded) {
    const AppSettings defaults;
    const NchiProject project;
    const std::string plain = AppSettingsText(defaults, project);
    std::set<std::string> keys;
    for (const FieldInfo& f : FieldTable()) {
        if (!f.ini.section) continue;
        EXPECT_NE(f.type, ValueType::TextList) << f.name;  // a key holds one line
        for (int index = 0; index < IndexCount(f); ++index) {
            SCOPED_TRACE(name(f, index));
            const std::string section = f.ini.section;
            EXPECT_TRUE(keys.insert(section + "/" + (f.ini.keyOf ? f.ini.keyOf(index) : f.name)).second);
            AppSettings s;
            NchiProject p;
            const FieldValue v = changed(f, ValueOf(f, p, s, index));
            put(f, index, v, p, s);
            const std::string text = AppSettingsText(s, p);
            EXPECT_NE(text, plain);
            AppSettings s2;
            NchiProject p2;
            ApplyAppSettingsText(text, s2, p2);
            EXPECT_EQ(ValueOf(f, p2, s2, index), v);
            EXPECT_EQ(AppSettingsText(s2, p2), text);
        }
    }
    EXPECT_EQ(keys.size(), 65u);  // 46 keys at the head, 19 in sections
}

// The extension after the TVG004 fields, worked out by hand: the marker,
// then a record a field and slot that differs from its default, in the
// order of the table, slots counted from 1. What stands before it is the
// file of the same project without those fields, byte for byte.
TEST(FieldStorage, ExtensionRecordsFollowTheTvg004Fields) {
    const NchiProject p = projectWithExtension();
    NchiProject without = p;
    without.Strata[0] = StratumSetting{};
    without.Strata[0].Name = "盛土";
    without.Strata[2] = StratumSetting{};
    without.Borings[4] = BoringSlot{};
    without.EarthquakeType = 1;
    without.Khg.reset();
    without.Sections[1].clear();
    without.CurrentSection = 0;
    const std::string legacy = SettingsFileText(without);
    EXPECT_EQ(SettingsFileText(p),
              legacy +
                  "\"NCHIEXT1\"\r\n"
                  "\"WaterDepth\",5,1.25\r\n"
                  "\"Members\",1,\"盛土、礫混じり砂質粘土\",\"埋土\"\r\n"
                  "\"GammaT\",1,18\r\n"
                  "\"GammaSat\",3,19.5\r\n"
                  "\"Fc\",1,12.5\r\n"
                  "\"D50\",3,0.2\r\n"
                  "\"EarthquakeType\",2\r\n"
                  "\"Khg\",0.2\r\n"
                  "\"Section\",2,\"A-A'断面\",\"R2 BV-1\",\"R2 BV-2\"\r\n"
                  "\"CurrentSection\",1\r\n");

    // saved as CP932 and read back, written again byte for byte
    test::TempDir dir;
    NchiProject copy = p;
    ASSERT_TRUE(WriteSettingsFile(dir.file("a.TVG"), copy));
    NchiProject q;
    q.Strata[5].Fc = 3;  // a value the file does not hold goes back to its default
    q.Khg = 0.5;
    ASSERT_TRUE(ReadSettingsFile(dir.file("a.TVG"), q));
    EXPECT_EQ(q.Strata, p.Strata);
    EXPECT_EQ(q.Borings, p.Borings);
    EXPECT_EQ(q.EarthquakeType, 2);
    EXPECT_EQ(q.Khg, 0.2);
    EXPECT_EQ(q.Sections, p.Sections);
    EXPECT_EQ(q.CurrentSection, 1);
    ASSERT_TRUE(WriteSettingsFile(dir.file("b.TVG"), q));
    EXPECT_EQ(test::readBytes(dir.file("b.TVG")), test::readBytes(dir.file("a.TVG")));
}

// A program that reads TVG004 alone reads the file with extension data as
// the file without it: it stops before the marker.
TEST(FieldStorage, ATvg004ReaderStopsBeforeTheExtension) {
    const NchiProject p = projectWithExtension();
    const std::string text = SettingsFileText(p);
    ASSERT_NE(text.find("NCHIEXT1"), std::string::npos);

    NchiProject old;
    FieldReader in(text, "a.TVG");
    std::string head;
    ASSERT_TRUE(in.readText(head));
    EXPECT_EQ(head, "TVG004");
    ASSERT_TRUE(readTvg004Only(in, old)) << in.status().error.description;
    NchiProject expected = p;
    for (auto& s : expected.Strata) s.Members.clear(), s.GammaT = s.GammaSat = s.Fc = s.D50 = std::nullopt;
    for (auto& b : expected.Borings) b.WaterDepth.reset();
    expected.EarthquakeType = 1;
    expected.Khg.reset();
    for (auto& section : expected.Sections) section.clear();
    expected.CurrentSection = 0;
    EXPECT_EQ(old.Strata, expected.Strata);
    EXPECT_EQ(old.Borings, expected.Borings);
    EXPECT_EQ(SettingsFileText(old), SettingsFileText(expected));
}

// Records this reader does not know (a later field, a slot beyond 20) are
// skipped, fields after a value too; a blank optional number is empty; a
// value that is not a number fails the read at its line and field.
TEST(FieldStorage, ExtensionReadingRules) {
    const std::string legacy = SettingsFileText(NchiProject());
    test::TempDir dir;
    const struct {
        const char* name;
        const char* records;
        bool ok;
        int failLine;
    } cases[] = {
        {"skipped", "\"Later\",1,\"x,y\",2\r\n\"Fc\",21,5\r\n\"Fc\",0,5\r\n\"Fc\",2,7,later\r\n\"GammaT\",2,\r\n"
                    "\"Members\",3\r\n\"Khg\"\r\n",
         true, 0},
        {"not a number", "\"Fc\",2,7\r\n\"D50\",2,abc\r\n", false, 90},
        {"slot not a number", "\"Fc\",2,7\r\n\"Fc\",x,7\r\n", false, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeBytes(dir.file("x.TVG"), *encodeCp932(legacy + "\"NCHIEXT1\"\r\n" + c.records));
        NchiProject q;
        const Status st = ReadSettingsFile(dir.file("x.TVG"), q);
        EXPECT_EQ(st.ok, c.ok);
        EXPECT_EQ(q.Strata[1].Fc, OptionalNumber{7});
        if (c.ok) {
            EXPECT_FALSE(q.Strata[1].GammaT);
            EXPECT_TRUE(q.Strata[2].Members.empty());
            EXPECT_FALSE(q.Khg);
            for (size_t i = 0; i < q.Strata.size(); ++i) {
                if (i != 1) {
                    EXPECT_FALSE(q.Strata[i].Fc) << i;
                }
            }
        } else {
            EXPECT_EQ(st.error.description, msg::kNotANumber);
            EXPECT_EQ(st.error.line, c.failLine);
        }
    }
}

// A member name the file's character set cannot hold refuses the save as
// the other texts do, naming the name and the character; a double quote in
// it has no form in the file.
TEST(FieldStorage, MemberNamesMustBeStorable) {
    test::TempDir dir;
    NchiProject p;
    p.Strata[4].Members = {"礫質土", "風化岩😀"};
    Status st = WriteSettingsFile(dir.file("m.TVG"), p);
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error.description, msg::kCannotEncode);
    EXPECT_NE(st.error.path.find("「風化岩😀」の「😀」"), std::string::npos) << st.error.path;
    EXPECT_EQ(test::readBytes(dir.file("m.TVG")), "");

    p.Strata[4].Members = {"\"盛土\""};
    st = WriteSettingsFile(dir.file("m.TVG"), p);
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error.description, msg::kQuoteInText);
}

// New and Open reset the boring slots, the stratum settings and the design
// earthquake, and keep the axis, the deviation and the header and footer;
// the defaults of start-up reset every preference but the printer's. A
// member added to a slot or a setting without a row would stay behind.
TEST(FieldStorage, ResetsFollowTheTable) {
    NchiProject p;
    AppSettings s;
    for (const FieldInfo& f : FieldTable())
        for (int i = 0; i < IndexCount(f); ++i) put(f, i, changed(f, ValueOf(f, p, s, i)), p, s);
    p.ProjectTitle = "a.TVG";

    NchiProject figure = p;
    ResetFigure(figure);
    NchiProject strata = figure;
    ResetStrata(strata);
    const NchiProject d;
    for (const BoringSlot& b : figure.Borings) EXPECT_EQ(b, BoringSlot{});
    for (const StratumSetting& st : strata.Strata) EXPECT_EQ(st, StratumSetting{});
    EXPECT_EQ(figure.Strata, p.Strata);
    EXPECT_EQ(figure.ProjectTitle, kNewProjectTitle);
    EXPECT_EQ(figure.EarthquakeType, 1);
    EXPECT_FALSE(figure.Khg);
    EXPECT_EQ(figure.FigName, d.FigName);
    EXPECT_EQ(figure.HistPitch, d.HistPitch);
    EXPECT_EQ(figure.TypicalN, 0);
    EXPECT_EQ(figure.YAxisMode, p.YAxisMode);
    EXPECT_EQ(figure.StDevMode, p.StDevMode);
    EXPECT_EQ(figure.HeaderText, p.HeaderText);
    EXPECT_EQ(figure.FooterSize, p.FooterSize);

    AppSettings fresh;
    fresh.ApliPrinter = s.ApliPrinter;
    fresh.ApliPSize = s.ApliPSize;
    fresh.ApliPBin = s.ApliPBin;
    fresh.ApliPOrient = s.ApliPOrient;
    NchiProject q = p;
    SetDefaults(s, q);
    NchiProject caption;  // the caption is the owner's, not a preference
    caption.OwnerCaption = p.OwnerCaption;
    EXPECT_EQ(AppSettingsText(s, q), AppSettingsText(fresh, caption));
    EXPECT_NE(s.PrintCopies, fresh.PrintCopies);  // the copies are not a preference
    EXPECT_EQ(q.HeaderText, "");
    EXPECT_EQ(q.Strata[3].RelDensityScale, 0);
    EXPECT_EQ(q.Strata[3].Name, p.Strata[3].Name);
    EXPECT_EQ(q.YAxisMode, p.YAxisMode);
}

// The one conversion between what a control or a file gives and a field's
// value, with the field's limits.
TEST(FieldStorage, OneConverter) {
    const Limits int16 = StorageLimits(ValueType::Int16);
    const struct {
        const char* name;
        FieldValue in;
        ValueType type;
        Limits limits;
        FieldValue out;
    } cases[] = {
        {"text rounds halves to even", std::string("12.5"), ValueType::Int16, int16, 12},
        {"text rounds", std::string(" 13.5abc"), ValueType::Int16, int16, 14},
        {"no number", std::string("abc"), ValueType::Int16, int16, 0},
        {"a single rounds", 2.5f, ValueType::Int16, int16, 2},
        {"beyond 16 bits", std::string("99999"), ValueType::Int16, int16, 32767},
        {"the field's limits", 9, ValueType::Int16, Limits{0, 5}, 5},
        {"a colour", std::string("16777215"), ValueType::Int32, StorageLimits(ValueType::Int32), 16777215},
        {"single from text", std::string("10.25"), ValueType::Single, StorageLimits(ValueType::Single), 10.25f},
        {"beyond a single", std::string("1E39"), ValueType::Single, StorageLimits(ValueType::Single), 0.0f},
        {"blank: not given", std::string(" "), ValueType::OptionalNumber, Limits{0, 100}, OptionalNumber{}},
        {"no number: not given", std::string("—"), ValueType::OptionalNumber, Limits{0, 100}, OptionalNumber{}},
        {"a number given", std::string("0.2"), ValueType::OptionalNumber, Limits{0, 100}, OptionalNumber{0.2}},
        {"over its limit", 150, ValueType::OptionalNumber, Limits{0, 100}, OptionalNumber{100}},
        {"text of a number", OptionalNumber{18}, ValueType::Text, {}, std::string("18")},
        {"text of a decimal", OptionalNumber{0.2}, ValueType::Text, {}, std::string("0.2")},
        {"text of nothing", OptionalNumber{}, ValueType::Text, {}, std::string()},
        {"text of a single", 5.5f, ValueType::Text, {}, std::string("5.5")},
        {"list of lines", std::string("盛土\r\n\r\n埋土\n"), ValueType::TextList, {}, TextList{"盛土", "埋土"}},
        {"lines of a list", TextList{"a", "b"}, ValueType::Text, {}, std::string("a\nb")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConvertValue(c.in, c.type, c.limits), c.out);
    }

    // the shortest decimal that reads back the same double
    const struct {
        double value;
        const char* text;
    } texts[] = {{18, "18"}, {0.2, "0.2"}, {-1.25, "-1.25"}, {0.1 + 0.2, "0.30000000000000004"}, {1e20, "1E+20"}};
    for (const auto& t : texts) {
        EXPECT_EQ(DoubleText(t.value), t.text);
        EXPECT_EQ(parseNumber(t.text), t.value) << t.text;
    }

    // an edit brings a value into the field's limits; a file keeps it as read
    ProjectDocument doc;
    doc.set(FieldId::FigDcml, 0, std::string("9"));
    EXPECT_EQ(doc.settings().FigDcml, 5);
    AppSettings s;
    NchiProject p;
    ApplyAppSettingsText("FigDcml=9\r\n", s, p);
    EXPECT_EQ(s.FigDcml, 9);
    doc.set(FieldId::Fc, 3, std::string("12.5"));
    EXPECT_EQ(doc.project().Strata[3].Fc, OptionalNumber{12.5});
    EXPECT_TRUE(doc.isChanged());
    doc.set(FieldId::Fc, 3, std::string(""));
    EXPECT_FALSE(doc.project().Strata[3].Fc);
}
