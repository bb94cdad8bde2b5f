// Histogram settings files, NCHISET.INI and PICHITEM.TXT.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/model/app_settings.h"
#include "core/formats/settings_file.h"
#include "core/base/cp932.h"
#include "tests/core/test_util.h"

using namespace nchi;

namespace {

// The sizes and pitches with fractions (5.5, 12.25, 10.5) are exact in binary, so they can be
// compared for equality after a trip through text. Borings 0 and 19 are the two ends of their
// list, and the header text has a comma that only its quotes protect.
NchiProject sampleProject() {
    NchiProject p;
    p.FigName = "図－１　Ｎ値分布";
    p.FigNamePos = 1;
    p.DrawDir = 1;
    p.HistPitch = {5.5f, 10};
    p.PageMargin = {30, 12.25f};
    p.YAxisMode = 2;
    p.StDevMode = 0;
    p.TypicalN = 1;
    p.HeaderText = "ヘッダ, 1";
    p.FooterText = "";
    p.HeaderSize = 10.5f;
    p.Borings[0] = {"/data/b-1.nch", "/data/b-1.clm"};
    p.Borings[19] = {"/data/x.BOR", ""};
    p.Strata[0].Name = "砂質土";
    // Stratum 1 sets every value, while stratum 0 has only a name and shows the defaults. The
    // order here is not that of the file, which writes the pitch text before the 1 that precedes
    // it here.
    p.Strata[1] = StratumSetting{"粘性土", 1, 4, 40, 1, "0,4,10,30,50", 60, 0, 255, 1, 1};
    return p;
}

// The lines of a file as written, for comparing layouts of other versions.
std::vector<std::string> linesOf(const std::string& text) { return splitLines(text); }

}  // namespace

TEST(SettingsFile, WritesVersion4LineByLine) {
    NchiProject p = sampleProject();
    auto lines = linesOf(SettingsFileText(p));
    // Six head lines, 20 lines for the borings, three lines for each of the 20 strata and one
    // closing line: 6 + 20 + 60 + 1 = 87.
    ASSERT_EQ(lines.size(), 87u);
    EXPECT_EQ(lines[0], "\"TVG004\"");
    EXPECT_EQ(lines[1], "\"図－１　Ｎ値分布\"");
    EXPECT_EQ(lines[2], "1,1,5.5,10");
    EXPECT_EQ(lines[3], "30,12.25,0,2");
    EXPECT_EQ(lines[4], "\"ヘッダ, 1\",2,\"ＭＳ Ｐ明朝\",10.5");
    EXPECT_EQ(lines[5], "\"\",1,\"ＭＳ 明朝\",10");
    EXPECT_EQ(lines[6], "\"/data/b-1.nch\",\"/data/b-1.clm\"");
    // Boring i stands at index 6 + i, so the last one, 19, is at 25, directly before the strata.
    EXPECT_EQ(lines[25], "\"/data/x.BOR\",\"\"");
    EXPECT_EQ(lines[26], "\"砂質土\",0,5,50");
    EXPECT_EQ(lines[27], "\"\",0,50,1,8421504");
    EXPECT_EQ(lines[28], "0,0");
    EXPECT_EQ(lines[29], "\"粘性土\",1,4,40");
    EXPECT_EQ(lines[30], "\"0,4,10,30,50\",1,60,0,255");
    EXPECT_EQ(lines[31], "1,1");
    // Stratum i starts at index 26 + 3 * i, so this is stratum 2, which the sample leaves
    // untouched.
    EXPECT_EQ(lines[32], "\"\",0,5,50");
    // The closing line holds StDevMode and TypicalN, 0 and 1 in the sample.
    EXPECT_EQ(lines[86], "0,1");
    // The split lines no longer show their line ends, so CR LF is checked on the raw text.
    EXPECT_EQ(SettingsFileText(p).substr(0, 10), "\"TVG004\"\r\n");
}

TEST(SettingsFile, RoundTripsEveryField) {
    test::TempDir dir;
    NchiProject p = sampleProject();
    // Set beforehand because a successful write clears the flag in the project passed in. Reading
    // clears it too, which is why the second project also starts at 1.
    p.ProjectDirty = 1;
    ASSERT_TRUE(WriteSettingsFile(dir.file("a.TVG"), p));
    EXPECT_EQ(p.ProjectDirty, 0);
    NchiProject q;
    q.ProjectDirty = 1;
    ASSERT_TRUE(ReadSettingsFile(dir.file("a.TVG"), q));
    EXPECT_EQ(q.ProjectDirty, 0);
    EXPECT_EQ(q.FigName, p.FigName);
    EXPECT_EQ(q.HistPitch, p.HistPitch);
    EXPECT_EQ(q.PageMargin, p.PageMargin);
    EXPECT_EQ(q.YAxisMode, 2);
    EXPECT_EQ(q.StDevMode, 0);
    EXPECT_EQ(q.TypicalN, 1);
    EXPECT_EQ(q.HeaderText, p.HeaderText);
    EXPECT_EQ(q.HeaderSize, 10.5f);
    EXPECT_EQ(q.Borings, p.Borings);
    EXPECT_EQ(q.Strata, p.Strata);
    // written again, the bytes are the same
    ASSERT_TRUE(WriteSettingsFile(dir.file("b.TVG"), q));
    EXPECT_EQ(test::readBytes(dir.file("a.TVG")), test::readBytes(dir.file("b.TVG")));
}

TEST(SettingsFile, ReadsEveryVersion) {
    // Build files of the older layouts from the version 4 lines.
    NchiProject src = sampleProject();
    // These lines are the material for all the layouts below, so the indexes used here depend on
    // the version 4 order checked in the test above.
    auto v4 = linesOf(SettingsFileText(src));
    auto join = [](const std::vector<std::string>& lines) {
        std::string s;
        for (const auto& l : lines) s += l + "\r\n";
        return s;
    };
    // Leaves out the third line of each stratum, which holds the two scale settings. For stratum 1
    // it takes the lines at 29 and 30 and skips 31.
    auto strataAB = [&] {  // stratum lines (a) and (b) only
        std::vector<std::string> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(v4[static_cast<size_t>(26 + 3 * i)]);
            out.push_back(v4[static_cast<size_t>(27 + 3 * i)]);
        }
        return out;
    };
    // The end index is excluded: slice(4, 86) keeps the header, the footer, the borings and the
    // strata but not the closing line at 86.
    auto slice = [&](size_t from, size_t to) { return std::vector<std::string>(v4.begin() + from, v4.begin() + to); };
    auto cat = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };

    test::TempDir dir;
    // The flags say which settings a layout carries. Version 5 has StDevMode and TypicalN at the
    // end of its fourth line instead of on a closing line; v4short lacks that closing line and
    // must still read. Version 3 has no YAxisMode, version 2 also lacks the scale lines, and
    // version 1 also lacks the header and footer, so its borings follow the fourth line directly.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool hasHeader, hasScales, hasYAxis, hasStDev;
    } cases[] = {
        {"v5", cat({{"TVG005", v4[1], v4[2], "30,12.25,0,2,0,1"}, slice(4, 86)}), true, true, true, true},
        {"v4", v4, true, true, true, true},
        {"v4short", slice(0, 86), true, true, true, false},
        {"v3", cat({{"\"TVG003\"", v4[1], v4[2], "30,12.25,0"}, slice(4, 86)}), true, true, false, false},
        {"v2", cat({{"\"TVG002\"", v4[1], v4[2], "30,12.25,0"}, slice(4, 26), strataAB()}), true, false, false, false},
        {"v1", cat({{"\"TVG001\"", v4[1], v4[2], "30,12.25,0"}, slice(6, 26), strataAB()}), false, false, false, false},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file(std::string(c.name) + ".tvg");
        test::writeBytes(path, *encodeCp932(join(c.lines)));
        // The values set here differ from those in the sample, so each check can tell a setting
        // that was read from one left alone. RelDensityScale is the exception: it starts at the
        // sample's 1 to show that a layout without scales resets it to 0.
        NchiProject q;
        q.YAxisMode = 1;
        q.StDevMode = 1;
        q.TypicalN = 0;
        q.HeaderText = "before";
        q.Strata[1].RelDensityScale = 1;
        q.Strata[1].ConsistencyScale = 0;
        Status st = ReadSettingsFile(path, q);
        ASSERT_TRUE(st) << c.name << ": " << st.error.description;
        EXPECT_EQ(q.Borings, src.Borings) << c.name;
        EXPECT_EQ(q.Strata[1].FreePitch, "0,4,10,30,50") << c.name;
        EXPECT_EQ(q.Strata[1].BarColor, 255) << c.name;
        // A file without header lines leaves the project's header as it was. The same goes for
        // YAxisMode, StDevMode and TypicalN below, unlike the two scales, which fall back to 0.
        EXPECT_EQ(q.HeaderText, c.hasHeader ? "ヘッダ, 1" : "before") << c.name;
        EXPECT_EQ(q.Strata[1].ConsistencyScale, c.hasScales ? 1 : 0) << c.name;
        EXPECT_EQ(q.Strata[1].RelDensityScale, c.hasScales ? 1 : 0) << c.name;
        EXPECT_EQ(q.YAxisMode, c.hasYAxis ? 2 : 1) << c.name;
        EXPECT_EQ(q.StDevMode, c.hasStDev ? 0 : 1) << c.name;
        EXPECT_EQ(q.TypicalN, c.hasStDev ? 1 : 0) << c.name;
    }
}

TEST(SettingsFile, FailuresAndUnknownFiles) {
    test::TempDir dir;
    // The third line stops after three of its four values, so reading fails there. The title and
    // FigNamePos have already been stored by then: a failed read leaves a partly changed project.
    test::writeBytes(dir.file("cut.tvg"), "\"TVG004\"\r\n\"title\"\r\n1,0,5\r\n");
    NchiProject p;
    p.ProjectDirty = 1;
    Status st = ReadSettingsFile(dir.file("cut.tvg"), p);
    EXPECT_FALSE(st);
    EXPECT_EQ(st.error.path, dir.file("cut.tvg"));
    EXPECT_EQ(p.FigName, "title");  // read before the failure
    EXPECT_EQ(p.FigNamePos, 1);

    // an empty file has not even its first field
    test::writeBytes(dir.file("empty.tvg"), "");
    Status empty = ReadSettingsFile(dir.file("empty.tvg"), p);
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.error.description, msg::kEndedEarly);

    test::writeBytes(dir.file("other.tvg"), "SPT001\r\n\"x\"\r\n");
    NchiProject q;
    // A first line that names no known version is no error: the read reports success and the title
    // keeps its default. Callers cannot take success as proof that settings were loaded.
    EXPECT_TRUE(ReadSettingsFile(dir.file("other.tvg"), q));
    EXPECT_EQ(q.FigName, NchiProject().FigName);

    // a failed write keeps the old file and the changed state
    NchiProject r = sampleProject();
    ASSERT_TRUE(WriteSettingsFile(dir.file("keep.tvg"), r));
    const std::string before = test::readBytes(dir.file("keep.tvg"));
    // The title is written between quotes, so a quote inside it makes the write fail. The old
    // bytes must survive that, and ProjectDirty must stay 1 because the change is still unsaved.
    r.FigName = "引用符\"入り";
    r.ProjectDirty = 1;
    EXPECT_FALSE(WriteSettingsFile(dir.file("keep.tvg"), r));
    EXPECT_EQ(r.ProjectDirty, 1);
    EXPECT_EQ(test::readBytes(dir.file("keep.tvg")), before);
}

TEST(SettingsFile, ChoicesOutsideTheirRangeAreKeptAndBroughtInWhereUsed) {
    test::TempDir dir;
    NchiProject p = sampleProject();
    auto lines = linesOf(SettingsFileText(p));
    // Puts FigNamePos at 9 and DrawDir at -1, both outside their choices. The reader stores them
    // unchanged.
    lines[2] = "9,-1,5,10";
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    test::writeBytes(dir.file("range.tvg"), *encodeCp932(text));
    NchiProject q;
    ASSERT_TRUE(ReadSettingsFile(dir.file("range.tvg"), q));
    EXPECT_EQ(q.FigNamePos, 9);
    EXPECT_EQ(q.DrawDir, -1);
    // ChoiceOf brings a value into 0 up to the given maximum: 9 with maximum 5 gives 5, and -1
    // with maximum 1 gives 0. Code that uses such a setting as an index needs this step, as the
    // stored value may be out of range.
    EXPECT_EQ(ChoiceOf(q.FigNamePos, 5), 5);
    EXPECT_EQ(ChoiceOf(q.DrawDir, 1), 0);
}

TEST(SettingsFile, ExtensionTest) {
    // The last extension counts when it begins with "tv" in either case, whatever follows. A dot
    // in a folder name does not disturb this.
    for (const char* p : {"a.TVG", "a.tv", "x.y/a.Tvx"}) EXPECT_TRUE(HasSettingsExtension(p)) << p;
    // "a.t" is too short to match, and in "a.tvg.nch" only the final ".nch" is looked at.
    for (const char* p : {"a.NCH", "a", "a.t", "a.tvg.nch"}) EXPECT_FALSE(HasSettingsExtension(p)) << p;
}

TEST(AppSettingsFile, DefaultsAreWrittenInOrder) {
    AppSettings s;
    NchiProject p;
    // Fills both objects, because the one file holds keys of the application settings and of the
    // project, such as the header font and the owner caption.
    SetDefaults(s, p);
    auto lines = splitLines(AppSettingsText(s, p));
    ASSERT_GE(lines.size(), 45u);
    EXPECT_EQ(lines[0], "MaxData=200");
    EXPECT_EQ(lines[1], "ThinLine=1");
    EXPECT_EQ(lines[2], "BoldLine=2");
    EXPECT_EQ(lines[8], "HeaderVtune=0.0");
    EXPECT_EQ(lines[10], "HeaderFont=ＭＳ Ｐ明朝");
    EXPECT_EQ(lines[12], "HeaderSize=10.0");
    EXPECT_EQ(lines[14], "TxtFileHL=表　標準貫入試験結果一覧");
    EXPECT_EQ(lines[29], "Order(Layer)0=4");
    EXPECT_EQ(lines[40], "Order(Hole)5=5");
    // Only the key is compared, so the test does not depend on the printer name.
    EXPECT_EQ(lines[41].substr(0, 12), "ApliPrinter=");
    EXPECT_EQ(lines[44], "ApliPOrient=1");
    EXPECT_EQ(lines[45], std::string("OwnerCaption=") + kDefaultOwnerCaption);
    EXPECT_EQ(AppSettingsText(s, p).substr(0, 13), "MaxData=200\r\n");

    // Without the printer setup the four Apli lines, at 41 to 44 above, are left out and the rest
    // of the text keeps its number of lines.
    s.PrinterSetupEnabled = 0;
    auto noPrinter = splitLines(AppSettingsText(s, p));
    EXPECT_EQ(noPrinter.size(), lines.size() - 4);
}

TEST(AppSettingsFile, ReadingRules) {
    AppSettings s;
    NchiProject p;
    ApplyAppSettingsText(
        "MaxData=3\r\nmaxdata=300\r\nThinLine=2.5\r\nBoldLine=abc\r\nHeaderSize=11.25\r\nTxtFileHL=a=b\r\n"
        "FooterFont\r\nApliPSize=9\r\nApliPrinter=LBP\r\nOwnerCaption=○○建設\r\n\r\nFrameLine=7\r\n",
        s, p);
    // The later "maxdata=300" does not replace this value, so keys are matched with their case.
    EXPECT_EQ(s.MaxData, 50);         // below 5 becomes 50
    EXPECT_EQ(s.ThinLine, 2);         // halves to even
    EXPECT_EQ(s.BoldLine, 0);         // no number
    EXPECT_EQ(p.HeaderSize, 11.25f);
    EXPECT_EQ(s.TxtFileHL, "a");      // up to the second "="
    EXPECT_EQ(p.FooterFont, "ＭＳ 明朝");  // a line without "=" is ignored
    EXPECT_EQ(s.ApliPSize, 9);
    EXPECT_EQ(s.ApliPrinter, "LBP");
    EXPECT_EQ(p.OwnerCaption, "○○建設");
    EXPECT_EQ(s.FrameLine, 3);        // after the empty line: not read

    test::TempDir dir;
    AppSettings t;
    NchiProject q;
    // A missing file counts as success and gives the defaults, so a first start needs no special
    // handling.
    EXPECT_TRUE(ReadAppSettings(dir.file(kSettingsFileName), t, q));  // missing: defaults
    EXPECT_EQ(t.MaxData, 200);
    // Differs from the 200 that t already holds, so the comparison below fails if the file is not
    // really read back.
    s.MaxData = 300;
    ASSERT_TRUE(WriteAppSettings(dir.file(kSettingsFileName), s, p));
    ASSERT_TRUE(ReadAppSettings(dir.file(kSettingsFileName), t, q));
    // Comparing the texts covers each key that is written, without naming the fields one by one.
    EXPECT_EQ(AppSettingsText(t, q), AppSettingsText(s, p));
}

// Later preferences stand in sections after an empty line: a reader of the
// keys alone stops before them, keys count only under their own section,
// and a file without them reads as the defaults.
TEST(AppSettingsFile, SectionsAfterTheKeys) {
    AppSettings s;
    NchiProject p;
    // Both values are the opposite of their defaults, 0 for Elevation and 1 for Fit, so reading
    // back proves that the section was applied.
    s.DepthFigure.Elevation = 1;
    s.DepthFigure.Fit = 0;
    const std::string text = AppSettingsText(s, p);
    // The pattern starts with the line end of the last key followed by the empty line, so the
    // position found is also that of the gap between keys and sections.
    const size_t section = text.find("\r\n\r\n[DepthFigure]\r\nUnnamed=0\r\nElevation=1\r\nMean=1\r\nHalf=1\r\nFit=0\r\n");
    ASSERT_NE(section, std::string::npos) << text;
    EXPECT_EQ(text.find("\r\n\r\n"), section);  // the first empty line: the keys end there

    AppSettings t;
    NchiProject q;
    ApplyAppSettingsText(text, t, q);
    EXPECT_EQ(t.DepthFigure.Elevation, 1);
    EXPECT_EQ(t.DepthFigure.Fit, 0);
    EXPECT_EQ(AppSettingsText(t, q), text);

    AppSettings u;
    // The same key names are placed in three spots: among the keys, under another section and
    // under the right one. Only the last may take effect.
    ApplyAppSettingsText("MaxData=100\r\nElevation=1\r\n\r\n[Other]\r\nFit=0\r\n[DepthFigure]\r\nMean=0\r\n"
                         "[DepthFigure\r\nHalf=0\r\n",
                         u, q);
    EXPECT_EQ(u.MaxData, 100);
    EXPECT_EQ(u.DepthFigure.Elevation, 0);  // among the keys: no such key
    EXPECT_EQ(u.DepthFigure.Fit, 1);        // another section's
    EXPECT_EQ(u.DepthFigure.Mean, 0);
    EXPECT_EQ(u.DepthFigure.Half, 0);       // a broken header line is no header: still [DepthFigure]

    AppSettings v;
    ApplyAppSettingsText("MaxData=100\r\n", v, q);
    EXPECT_EQ(v.DepthFigure.Mean, 1);
    EXPECT_EQ(v.DepthFigure.Unnamed, 0);
}

// The recent projects: newest first, once each, eight at most; a path the
// file cannot hold is not remembered; a path with "=" reads back whole.
TEST(AppSettingsFile, RecentFiles) {
    RecentFiles r{};
    // Nine paths go into eight places. Each one enters at the front, so 9 ends up first, 2 last,
    // and 1 has dropped out.
    for (int i = 1; i <= 9; ++i) AddRecentFile(r, "/p/" + std::to_string(i) + ".TVG");
    EXPECT_EQ(r[0], "/p/9.TVG");
    EXPECT_EQ(r[7], "/p/2.TVG");
    // A path already in the list moves to the front instead of being added again: 9 goes down to
    // index 1 and the old place of 5 closes up.
    AddRecentFile(r, "/p/5.TVG");
    EXPECT_EQ(r[0], "/p/5.TVG");
    EXPECT_EQ(r[1], "/p/9.TVG");
    EXPECT_EQ(std::count(r.begin(), r.end(), "/p/5.TVG"), 1);
    AddRecentFile(r, "/p/\U0001F600.TVG");  // outside CP932
    AddRecentFile(r, "/p/a\nb.TVG");
    AddRecentFile(r, "");
    // Had one of the three paths been taken, it would now stand in front. They are refused without
    // a report, since the list is one line of CP932 text per path.
    EXPECT_EQ(r[0], "/p/5.TVG");

    AppSettings s;
    NchiProject p;
    AddRecentFile(s.Recent, "/home/u/a=b/現場.TVG");
    const std::string text = AppSettingsText(s, p);
    // Unused entries are written too, with nothing after the "=", so an empty value means no file.
    EXPECT_NE(text.find("\r\n[RecentFiles]\r\nFile1=/home/u/a=b/現場.TVG\r\nFile2=\r\n"), std::string::npos);
    AppSettings t;
    ApplyAppSettingsText(text, t, p);
    // Here the value runs to the end of the line, whereas a key before the sections ends at its
    // second "=", as TxtFileHL=a=b showed.
    EXPECT_EQ(t.Recent[0], "/home/u/a=b/現場.TVG");
    EXPECT_EQ(t.Recent[1], "");
    // and the keys before the sections read as they always did
    EXPECT_EQ(t.MaxData, s.MaxData);
    EXPECT_EQ(AppSettingsText(t, p), text);
}

TEST(PitchPresetFile, CreatedWithDefaultsThenReadAndWritten) {
    test::TempDir dir;
    const std::string path = dir.file(kPresetsFileName);
    PitchPresets presets;
    // The folder is new, so this read finds no file. It creates one with the default presets and
    // returns the same list.
    ASSERT_TRUE(ReadPitchPresets(path, presets));
    EXPECT_EQ(presets, DefaultPitchPresets());
    EXPECT_EQ(test::readBytes(path),
              "\"0,4,10,30,50\"\r\n\"0,2,4,8,15,30,50\"\r\n\"0,10,20,30,40,50,70\"\r\n"
              "\"0,10,30,50,100,150,200,250,300\"\r\n");

    // Without quotes the commas separate presets, so this line gives three of them instead of one
    // list of pitches. The quotes around each written preset are what keeps it whole.
    test::writeBytes(path, "0,4,10\r\n");
    ASSERT_TRUE(ReadPitchPresets(path, presets));
    EXPECT_EQ(presets[0], "0");
    EXPECT_EQ(presets[1], "4");
    EXPECT_EQ(presets[2], "10");
    // The fourth default preset stood here after the first read, so this shows that a shorter file
    // clears the entries it does not fill.
    EXPECT_EQ(presets[3], "");

    // Writing a list with no presets reports success but does not touch the file, so it cannot be
    // used to empty the file.
    PitchPresets empty;
    ASSERT_TRUE(WritePitchPresets(path, empty));
    EXPECT_EQ(test::readBytes(path), "0,4,10\r\n");  // all empty: left alone

    // Of the 60 presets, 0 to 50 fill the list, and the other nine are dropped without making the
    // read fail.
    std::string many;
    for (int i = 0; i < 60; ++i) many += "\"" + std::to_string(i) + "\"\r\n";
    test::writeBytes(path, many);
    ASSERT_TRUE(ReadPitchPresets(path, presets));
    EXPECT_EQ(presets[50], "50");  // the list holds 51 presets
}
