// Laboratory lists of a delivered folder (BORING/TEST): the three real
// layouts of the shared sets (index 2.00 over lists 3.00, an index over
// lists 4.00 naming a list that is absent, index 1.20 with one list 2.10 for
// the whole survey), the values of a sample (Fc's three cases, NP, −1 as
// not determined), the lists found without an index, and hostile files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/analysis/statistics.h"
#include "core/base/cp932.h"
#include "core/document/delivery_project.h"
#include "core/formats/delivery.h"
#include "core/formats/settings_file.h"
#include "core/formats/lab_tests.h"
#include "tests/core/test_util.h"

using namespace nchi;

namespace {

namespace fs = std::filesystem;

fs::path labSharedSets() {
    const char* env = std::getenv("NCHI_DELIVERY_DIR");
    const fs::path folder = env && *env ? env : NCHI_SHARED_DELIVERY;
    return fs::is_directory(folder) ? fs::absolute(folder).lexically_normal() : fs::path();
}

// A list of one boring (3.00) holding the given 試験情報 texts.
std::string boringList(const std::string& samples, const std::string& version = "3.00") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE SOILTESTLIST SYSTEM \"ST0300.DTD\">\n"
           "<SOILTESTLIST DTD_version=\"" +
           version + "\">\n<標題情報><位置情報><フォルダ名>BRG0001</フォルダ名></位置情報></標題情報>\n" + samples +
           "</SOILTESTLIST>\n";
}

// One sample: number, depths and the inner elements given.
std::string sample(const std::string& number, const std::string& top, const std::string& bottom,
                   const std::string& inner) {
    return "<試験情報><試料情報><試料番号>" + number + "</試料番号><上端深度>" + top + "</上端深度><下端深度>" + bottom +
           "</下端深度></試料情報>" + inner + "</試験情報>\n";
}

std::string grains(const std::string& stone, const std::string& gravel, const std::string& sand,
                   const std::string& silt, const std::string& clay) {
    return "<粒度><石分>" + stone + "</石分><礫分>" + gravel + "</礫分><砂分>" + sand + "</砂分><シルト分>" + silt +
           "</シルト分><粘土分>" + clay + "</粘土分></粒度>";
}

LabList parsed(const std::string& text) {
    LabList list;
    const Status st = ParseLabList(text, "STB0001.XML", list);
    EXPECT_TRUE(st.ok) << st.error.description;
    return list;
}

}  // namespace

// Fc: シルト分 + 粘土分 when either is given, else 100 − 石分 − 礫分 − 砂分
// when 礫分 or 砂分 is, else none; a negative value is not determined.
TEST(LabSampleValues, FinesContentByWhatTheGrainSizeGives) {
    struct Case {
        const char* name;
        std::string grain;
        std::optional<double> fc;
    };
    const std::vector<Case> cases = {
        {"silt and clay", grains("", "25.2", "45.3", "15.7", "13.8"), 29.5},  // 15.7 + 13.8
        {"silt alone counts clay 0", grains("", "10", "40", "50", ""), 50.0},
        {"clay alone counts silt 0", grains("", "", "", "", "12.5"), 12.5},
        {"sieve only: 100 - gravel - sand", grains("", "69.3", "23.5", "", ""), 7.2},  // 100 − 92.8
        {"sieve only with stone", grains("5.0", "60.0", "30.0", "", ""), 5.0},      // 100 − 95
        {"sand alone", grains("", "", "88.4", "", ""), 11.6},
        {"stone alone gives none", grains("100", "", "", "", ""), std::nullopt},
        {"nothing", grains("", "", "", "", ""), std::nullopt},
        {"-1 silt and clay fall back to the sieve", grains("", "58.0", "21.0", "-1", "-1"), 21.0},
        {"fractions over 100 give 0", grains("", "70.0", "30.4", "", ""), 0.0},
        {"13.8 + 27.6 is 41.4", grains("", "", "", "13.8", "27.6"), 41.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LabList list = parsed(boringList(sample("S-1", "1.15", "1.45", c.grain)));
        ASSERT_EQ(list.Samples.size(), 1u);
        const std::optional<double> fc = list.Samples[0].Fc();
        EXPECT_EQ(fc.has_value(), c.fc.has_value());
        if (fc && c.fc) {
            EXPECT_DOUBLE_EQ(*fc, *c.fc);
        }
    }
}

TEST(LabSampleValues, NotDeterminedNonPlasticAndTexts) {
    const LabList list = parsed(boringList(
        sample("S-1", "1.15", "1.45",
               "<一般><湿潤密度>1.891</湿潤密度></一般><粒度><D50>0.55</D50><D10>-1</D10></粒度>"
               "<コンシステンシー特性><液性限界>-1</液性限界><塑性限界>-1</塑性限界><塑性指数>-1</塑性指数></コンシステンシー特性>"
               "<分類><地盤材料の分類名> 粘性土質礫質砂 </地盤材料の分類名><分類記号>SCsG</分類記号></分類>") +
        sample("S-2", "2.15", "2.45",
               "<コンシステンシー特性><塑性指数>-2</塑性指数></コンシステンシー特性>"
               "<一軸圧縮><一軸圧縮強さ></一軸圧縮強さ></一軸圧縮><一軸圧縮><一軸圧縮強さ>46.10</一軸圧縮強さ>"
               "<一軸圧縮強さ>57.4</一軸圧縮強さ></一軸圧縮>") +
        sample("S-3", "3.15", "3.45", "<コンシステンシー特性><塑性指数>NP</塑性指数></コンシステンシー特性>")));
    ASSERT_EQ(list.Samples.size(), 3u);
    const LabSample& a = list.Samples[0];
    EXPECT_EQ(a.WetDensity.Text, "1.891");
    EXPECT_EQ(a.D50.Text, "0.55");
    EXPECT_FALSE(a.D10.given());
    EXPECT_EQ(a.D10.Text, "");
    EXPECT_FALSE(a.LiquidLimit.given());
    EXPECT_TRUE(a.NonPlastic);
    EXPECT_EQ(a.IpText(), "NP");
    EXPECT_FALSE(a.Ip.given());
    EXPECT_EQ(a.ClassName, "粘性土質礫質砂");
    EXPECT_EQ(a.ClassSymbol, "SCsG");
    // another negative Ip is not determined, not NP
    EXPECT_FALSE(list.Samples[1].NonPlastic);
    EXPECT_EQ(list.Samples[1].IpText(), "");
    // of several specimens the first determined, as the file writes it
    EXPECT_EQ(list.Samples[1].Qu.Text, "46.10");
    EXPECT_TRUE(list.Samples[2].NonPlastic);
}

TEST(LabSampleValues, DepthsAndSamplesLeftOut) {
    const LabList list = parsed(boringList(sample("S-1", "", "", "") + sample("S-2", "-1", "2.45", "") +
                                           sample("S-3", "abc", "", "") + "<試験情報/>\n"));
    ASSERT_EQ(list.Samples.size(), 1u);
    // one end given stands for both
    EXPECT_DOUBLE_EQ(*list.Samples[0].TopDepth(), 2.45);
    EXPECT_DOUBLE_EQ(*list.Samples[0].BottomDepth(), 2.45);
    EXPECT_EQ(list.Samples[0].Top.Text, "");
    ASSERT_EQ(list.LeftOut.size(), 3u);
    EXPECT_EQ(list.LeftOut[0].Number, "S-1");
    EXPECT_EQ(list.LeftOut[0].Reason, "深度がありません");
    EXPECT_EQ(list.Folder, "BRG0001");
    EXPECT_EQ(list.Version, "3.00");
}

// The encodings of the boring exchange data: Shift_JIS as CP932, UTF-8
// bytes under a Shift_JIS declaration as UTF-8.
TEST(LabListLayouts, ShiftJisAndUtf8UnderItsDeclaration) {
    std::string text = boringList(sample("西原 NHCT-2", "2.15", "2.45", grains("", "", "", "15.7", "13.8")));
    const std::string declared = "encoding=\"UTF-8\"";
    text.replace(text.find(declared), declared.size(), "encoding=\"Shift_JIS\"");
    for (const bool cp932 : {true, false}) {
        SCOPED_TRACE(cp932 ? "CP932" : "UTF-8 declared Shift_JIS");
        const LabList list = parsed(cp932 ? *encodeCp932(text) : text);
        ASSERT_EQ(list.Samples.size(), 1u);
        EXPECT_EQ(list.Samples[0].Number, "西原 NHCT-2");
        EXPECT_DOUBLE_EQ(*list.Samples[0].Fc(), 29.5);
    }
}

// 2.10 keeps a sample's number, depths and folder name in 位置情報; a
// version not known is read by the same names.
TEST(LabListLayouts, WholeSurveyListSelectsByFolderName) {
    const auto wholeSample = [](const std::string& folder, const std::string& number, const std::string& top) {
        return "<試験情報><位置情報><地点名>X</地点名><フォルダ名>" + folder + "</フォルダ名><試料番号>" + number +
               "</試料番号><上端深度>" + top + "</上端深度><下端深度>" + top + "</下端深度></位置情報>" +
               grains("", "3.0", "39.0", "39.0", "19.0") + "</試験情報>\n";
    };
    for (const char* version : {"2.10", "9.99"}) {
        SCOPED_TRACE(version);
        const std::string text = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOILTESTLIST DTD_version=\"") +
                                 version + "\"><標題情報><調査名>x</調査名></標題情報>" +
                                 wholeSample("BRG0001", "BV-1", "2.15") + wholeSample("BRG0003", "BV-3", "3.50") +
                                 wholeSample("brg0001", "BV-1", "6.15") + wholeSample("BRG0003", "BV-3", "") +
                                 "</SOILTESTLIST>";
        const LabList list = parsed(text);
        EXPECT_TRUE(list.WholeSurvey);
        EXPECT_EQ(list.Version, version);
        const std::vector<LabSample> one = SamplesOf(list, "BRG0001");
        ASSERT_EQ(one.size(), 2u);
        EXPECT_EQ(one[1].Top.Text, "6.15");
        EXPECT_DOUBLE_EQ(*one[0].Fc(), 58.0);  // 39 + 19
        EXPECT_EQ(SamplesOf(list, "BRG0003").size(), 1u);
        EXPECT_EQ(LeftOutOf(list, "BRG0003").size(), 1u);
        EXPECT_TRUE(LeftOutOf(list, "BRG0001").empty());
        EXPECT_TRUE(SamplesOf(list, "BRG0002").empty());
        EXPECT_EQ(SamplesOf(list, "").size(), 3u);
    }
}

TEST(LabListLayouts, HostileOrForeignFilesAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // part of the failure text
    };
    const std::vector<Case> cases = {
        {"another root", "<?xml version=\"1.0\"?><GRNDTEST><試験情報/></GRNDTEST>", "SOILTESTLIST"},
        {"entity", "<?xml version=\"1.0\"?><!DOCTYPE SOILTESTLIST [<!ENTITY x \"y\">]><SOILTESTLIST/>", "実体"},
        {"not well-formed", boringList(sample("S-1", "1", "2", "<一般>")), "5行目"},
        {"empty", "", "行目"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabList list;
        const Status st = ParseLabList(c.text, "STB0001.XML", list);
        EXPECT_FALSE(st.ok);
        EXPECT_TRUE(list.Samples.empty());
        EXPECT_NE(st.error.description.find(c.reason), std::string::npos) << st.error.description;
    }
    // a DTD named by the file is never loaded, even when it is there
    test::TempDir dir;
    test::writeBytes(dir.file("ST0300.DTD"), "<!ENTITY % x SYSTEM \"/etc/passwd\"> %x;");
    LabList list;
    const Status st = ReadLabList(dir.file("STB0001.XML"), list);
    EXPECT_FALSE(st.ok);  // absent
    test::writeBytes(dir.file("STB0001.XML"), boringList(sample("S-1", "1.15", "1.45", "")));
    ASSERT_TRUE(ReadLabList(dir.file("STB0001.XML"), list).ok);
    EXPECT_EQ(list.Samples.size(), 1u);
}

// Hand-made TEST folders for the rules the real ones do not all show.
TEST(LabListsOfFolder, IndexNumbersAndWholeSurveyList) {
    test::TempDir dir;
    fs::create_directories(dir.file("BORING/DATA"));
    fs::create_directories(dir.file("BORING/test"));  // any case
    const std::string one = boringList(sample("S-1", "1.15", "1.45", ""));
    test::writeBytes(dir.file("BORING/test/stb0001.xml"), one);
    test::writeBytes(dir.file("BORING/test/STB0007.XML"), one);
    const std::vector<std::string> beds = {"BED0001.XML", "BED0002.XML", "BED0003.XML", "BED0007.XML"};

    // without an index: STBnnnn of BEDnnnn, nothing else
    std::string problem;
    std::vector<LabLink> links = FindLabLists(dir.file("BORING"), beds, &problem);
    ASSERT_EQ(links.size(), 4u);
    EXPECT_EQ(fs::path(links[0].Path).filename(), "stb0001.xml");
    EXPECT_EQ(links[1].Path, "");
    EXPECT_EQ(fs::path(links[3].Path).filename(), "STB0007.XML");
    EXPECT_EQ(problem, "");

    // an index: its names win, an absent one is said
    test::writeBytes(dir.file("BORING/test/GRNDTST.XML"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><GRNDTEST DTD_version=\"2.00\">"
                     "<試験情報><フォルダ名>BRG0002</フォルダ名><ボーリング交換用データファイル名>BED0002.XML"
                     "</ボーリング交換用データファイル名><土質試験結果一覧表データファイル名>STB0007.XML"
                     "</土質試験結果一覧表データファイル名></試験情報>"
                     "<試験情報><フォルダ名>BRG0003</フォルダ名><ボーリング交換用データファイル名>DATA\\BED0003.XML"
                     "</ボーリング交換用データファイル名><土質試験結果一覧表データファイル名>STB0003.XML"
                     "</土質試験結果一覧表データファイル名></試験情報>"
                     // no exchange file named: the folder's number finds the boring
                     "<試験情報><フォルダ名>BRG0001</フォルダ名><土質試験結果一覧表データファイル名>STB0007.XML"
                     "</土質試験結果一覧表データファイル名></試験情報></GRNDTEST>");
    links = FindLabLists(dir.file("BORING"), beds, &problem);
    EXPECT_EQ(fs::path(links[1].Path).filename(), "STB0007.XML");
    EXPECT_EQ(links[2].Path, "");
    EXPECT_EQ(links[2].Problem, "STB0003.XML がありません");
    EXPECT_EQ(fs::path(links[0].Path).filename(), "STB0007.XML");  // by its folder BRG0001
    EXPECT_EQ(links[3].Path, links[1].Path);                         // not in the index: by number

    // an index that cannot be read: said, and the borings matched by number
    test::writeBytes(dir.file("BORING/test/GRNDTST.XML"), "<GRNDTEST><試験情報>");
    links = FindLabLists(dir.file("BORING"), beds, &problem);
    EXPECT_NE(problem.find(kNotLabIndex), std::string::npos);
    EXPECT_EQ(links[1].Path, "");
    EXPECT_EQ(fs::path(links[3].Path).filename(), "STB0007.XML");

    // a whole survey's list serves the borings without their own, by BRGnnnn
    test::writeBytes(dir.file("BORING/test/STLIST.XML"), one);
    links = FindLabLists(dir.file("BORING"), beds, &problem);
    EXPECT_EQ(fs::path(links[1].Path).filename(), "STLIST.XML");
    EXPECT_EQ(links[1].Folder, "BRG0002");
    // the same found from an exchange file's path
    const LabLink byPath = FindLabListOf(dir.file("BORING/DATA/BED0003.XML"));
    EXPECT_EQ(fs::path(byPath.Path).filename(), "STLIST.XML");
    EXPECT_EQ(byPath.Folder, "BRG0003");
    EXPECT_EQ(FindLabListOf(dir.file("elsewhere.XML")).Path, "");

    // a project whose list is gone (the folders moved) finds the one beside
    // its exchange file; a list that is there, or one with nothing beside, stays
    NchiProject p;
    p.Borings[0].NFile = p.Borings[0].ClmFile = dir.file("BORING/DATA/BED0007.XML");
    p.Borings[0].LabFile = "/moved/away/STB0007.XML";
    p.Borings[1].NFile = dir.file("BORING/DATA/BED0001.XML");
    p.Borings[1].LabFile = dir.file("BORING/test/STB0007.XML");
    p.Borings[2].NFile = dir.file("other/BED0001.XML");
    p.Borings[2].LabFile = "/moved/away/STB0001.XML";
    const std::vector<MovedLabList> moved = FindMovedLabLists(p);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].Slot, 0);
    EXPECT_EQ(moved[0].Named, "/moved/away/STB0007.XML");
    EXPECT_EQ(fs::path(p.Borings[0].LabFile).filename(), "STB0007.XML");
    EXPECT_EQ(p.Borings[1].LabFile, dir.file("BORING/test/STB0007.XML"));
    EXPECT_EQ(p.Borings[2].LabFile, "/moved/away/STB0001.XML");
}

// The shared delivered sets: samples per boring, a few values, what is left out.
TEST(LabListsOfFolder, SharedDeliveredSets) {
    const fs::path sets = labSharedSets();
    if (sets.empty())
        GTEST_SKIP() << "the delivered sets are not at " << NCHI_SHARED_DELIVERY
                     << " (set NCHI_DELIVERY_DIR to read them from elsewhere)";
    struct Case {
        const char* folder;
        int usableSamples;          // over the borings whose exchange file is there
        const char* bed;            // one boring
        int samples;                // its samples
        const char* leftOutOf;      // a boring with something left out ("" none)
        const char* leftOut;        // what
    };
    const std::vector<Case> cases = {
        // index 2.00, lists 3.00; BED0001, 0009 and 0015 are not in DATA
        {"18000134652001719", 63, "BED0002.XML", 3, "BED0009.XML", "STB0009.XML がありません"},
        // index 2.00, lists 4.00; the index names STB0004.XML, which is not there
        {"18000230652004105", 5, "BED0003.XML", 3, "BED0004.XML", "STB0004.XML がありません"},
        // index 1.20, one STLIST.XML 2.10 selected by folder name
        {"18000210542031650", 5, "BED0003.XML", 2, "", ""},
        // the Shift_JIS twin has no TEST folder
        {"18000210542031650-sjis", 0, "BED0003.XML", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        Delivery d;
        ASSERT_TRUE(ReadDelivery((sets / c.folder).string(), d).ok);
        EXPECT_EQ(d.LabIndexProblem, "");
        int total = 0;
        for (const DeliveryBoring& b : d.Borings) {
            if (b.usable()) total += b.LabSamples;
            if (b.FileName == c.bed) {
                EXPECT_EQ(b.LabSamples, c.samples);
            }
            if (b.FileName == c.leftOutOf) {
                ASSERT_EQ(b.LabLeftOut.size(), 1u);
                EXPECT_EQ(b.LabLeftOut[0], c.leftOut);
            }
        }
        EXPECT_EQ(total, c.usableSamples);
    }

    // values as the files give them
    LabList list;
    ASSERT_TRUE(ReadLabList((sets / "18000134652001719/BORING/TEST/STB0002.XML").string(), list).ok);
    ASSERT_EQ(list.Samples.size(), 3u);
    EXPECT_EQ(list.Version, "3.00");
    const LabSample& c1 = list.Samples[2];
    EXPECT_EQ(c1.Number, "西原溜池下流部 NHCD-C1");
    EXPECT_EQ(c1.Top.Text, "2.80");
    EXPECT_DOUBLE_EQ(*c1.Fc(), 27.1);  // 11.5 + 15.6
    EXPECT_EQ(c1.D10.Text, "");         // -1
    EXPECT_EQ(c1.IpText(), "20.5");
    EXPECT_FALSE(list.Samples[0].Fc());  // no grain size

    ASSERT_TRUE(ReadLabList((sets / "18000230652004105/BORING/TEST/STB0002.XML").string(), list).ok);
    EXPECT_EQ(list.Version, "4.00");
    EXPECT_DOUBLE_EQ(*list.Samples[0].Fc(), 7.2);  // 100 − 69.3 − 23.5, sieve only

    ASSERT_TRUE(ReadLabList((sets / "18000210542031650/BORING/TEST/STLIST.XML").string(), list).ok);
    EXPECT_EQ(list.Version, "2.10");
    const std::vector<LabSample> brg3 = SamplesOf(list, "BRG0003");
    ASSERT_EQ(brg3.size(), 2u);
    EXPECT_EQ(brg3[0].Qu.Text, "46.1");
    EXPECT_EQ(brg3[1].WetDensity.Text, "1.474");
    EXPECT_EQ(brg3[1].IpText(), "43.0");
}

// A project made of a delivery names each boring's list, keeps it in the
// .TVG and reads its samples again when opened; a project without lists
// is written as before (no extension record of them).
TEST(LabListsOfFolder, ProjectKeepsTheListsOfItsBorings) {
    const fs::path sets = labSharedSets();
    if (sets.empty())
        GTEST_SKIP() << "the delivered sets are not at " << NCHI_SHARED_DELIVERY
                     << " (set NCHI_DELIVERY_DIR to read them from elsewhere)";
    Delivery d;
    ASSERT_TRUE(ReadDelivery((sets / "18000210542031650").string(), d).ok);
    NchiProject p = ProjectFromDelivery(d, ChooseBorings(d));
    // BED0001..0005 in the slots; BRG0001, 0003 and 0004 have samples in STLIST.XML
    EXPECT_EQ(fs::path(p.Borings[0].LabFile).filename(), "STLIST.XML");
    EXPECT_EQ(p.Borings[0].LabFolder, "BRG0001");
    EXPECT_EQ(p.Borings[1].LabFile, fs::path(p.Borings[0].LabFile).string());  // the survey's list serves all
    EXPECT_EQ(p.Borings[2].LabFolder, "BRG0003");

    test::TempDir dir;
    const std::string path = dir.file("p.TVG");
    ASSERT_TRUE(WriteSettingsFile(path, p).ok);
    const std::string text = test::readBytes(path);
    EXPECT_NE(text.find("LabFolder"), std::string::npos);
    NchiProject q;
    ASSERT_TRUE(ReadSettingsFile(path, q).ok);
    for (size_t f = 0; f < kSlotCount; ++f) {
        EXPECT_EQ(q.Borings[f].LabFile, p.Borings[f].LabFile);
        EXPECT_EQ(q.Borings[f].LabFolder, p.Borings[f].LabFolder);
    }
    const StatisticsResult stats = RunStatistics(q, 1000);
    EXPECT_EQ(stats.Samples[0].size(), 2u);
    EXPECT_EQ(stats.Samples[1].size(), 0u);  // BRG0002 has none in the list
    EXPECT_EQ(stats.Samples[2].size(), 2u);
    EXPECT_EQ(stats.Samples[3].size(), 1u);
    EXPECT_TRUE(stats.Problems.empty());

    // without the lists: no record of them
    for (BoringSlot& b : q.Borings) b.LabFile.clear(), b.LabFolder.clear();
    ASSERT_TRUE(WriteSettingsFile(path, q).ok);
    EXPECT_EQ(test::readBytes(path).find("Lab"), std::string::npos);

    // a list named but gone is told, the rest read
    q.Borings[0].LabFile = dir.file("STB0001.XML");
    const StatisticsResult gone = RunStatistics(q, 1000);
    ASSERT_EQ(gone.Problems.size(), 1u);
    EXPECT_EQ(gone.Problems[0].path, dir.file("STB0001.XML"));
}
