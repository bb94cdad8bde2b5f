// nchi-batch --region: its usage errors and exit statuses, the files that
// fail named and the run going on, outputs the same whatever the number of
// threads, and the command of the real collection.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sstream>

#include "batch/batch.h"
#include "core/formats/boring_xml.h"
#include "core/region/region_report.h"
#include "core/formats/settings_file.h"
#include "core/base/cp932.h"
#include "core/base/strings.h"

using namespace nchi;

namespace {

// The status starts at -1, which matches neither the 0 of a good run nor the 1 of a failed one.
struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string exchangeFile(const std::string& name, const std::string& layer, const std::string& blows) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ボーリング情報 DTD_version=\"3.00\"><標題情報>"
           "<調査基本情報><ボーリング名>" +
           name +
           "</ボーリング名></調査基本情報>"
           "<経度緯度情報><経度_度>136</経度_度><経度_分>10</経度_分><経度_秒>0</経度_秒>"
           "<緯度_度>35</緯度_度><緯度_分>20</緯度_分><緯度_秒>0</緯度_秒></経度緯度情報>"
           "<ボーリング基本情報><孔口標高>10</孔口標高></ボーリング基本情報></標題情報><コア情報>"
           "<岩石土区分><岩石土区分_下端深度>5</岩石土区分_下端深度><岩石土区分_岩石土名>" +
           layer +
           "</岩石土区分_岩石土名></岩石土区分>"
           "<標準貫入試験><標準貫入試験_開始深度>1.15</標準貫入試験_開始深度>"
           "<標準貫入試験_合計打撃回数>" +
           blows +
           "</標準貫入試験_合計打撃回数><標準貫入試験_合計貫入量>30</標準貫入試験_合計貫入量></標準貫入試験>"
           "</コア情報></ボーリング情報>\n";
}

class RegionBatch : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running. The empty NCHISET.INI lies in the
    // folder that run hands to runBatch as its last argument.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        put("NCHISET.INI", "");
    }
    // An empty name gives the folder itself with a trailing slash, the form run passes on.
    std::string path(const std::string& name) const { return (dir.path() + "/" + QString::fromStdString(name)).toStdString(); }
    // Creates the parent folders first, so a name such as good/b/broken.xml needs no preparation.
    // The bytes go out unchanged, and the file is closed on return, before a run can read it. A
    // failed open ends only this helper: the test is marked failed but carries on.
    void put(const std::string& name, const std::string& bytes) {
        QDir(dir.path()).mkpath(QFileInfo(QString::fromStdString(path(name))).path());
        QFile f(QString::fromStdString(path(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // Decodes an output from CP932 so that it compares with the UTF-8 literals here. The markers
    // in angle brackets stand in for an assertion, because ASSERT macros cannot be used in a
    // function that returns a value.
    std::string text(const std::string& name) const {
        QFile f(QString::fromStdString(path(name)));
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        const QByteArray b = f.readAll();
        return decodeCp932(std::string_view(b.data(), static_cast<size_t>(b.size()))).value_or("<not CP932>");
    }
    // The undecoded counterpart of text, needed for pictures, which are not CP932 text.
    std::string bytes(const std::string& name) const {
        QFile f(QString::fromStdString(path(name)));
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll().toStdString();
    }
    // Calls the command inside the test process with string streams, so its exit status and both
    // outputs can be checked without starting a program.
    Outcome run(std::vector<std::string> args) {
        std::ostringstream out, err;
        Outcome r;
        r.status = runBatch(args, out, err, path(""));
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(RegionBatch, UsageErrors) {
    // A readable boring is in place, so a refusal must come from the arguments and not from an
    // empty folder.
    put("r/a.xml", exchangeFile("A", "粘土", "5"));
    const std::string r = path("r"), s = path("s.csv");
    // Among the cases without a remark, the first --within lacks its third number and the second
    // has a latitude of 95, beyond 90. The others have a picture extension that is not accepted, a
    // negative depth, zero threads, or a second source of borings beside the region.
    const std::vector<std::vector<std::string>> cases = {
        {"--region", r},                                       // no output
        {"--region", r, "--region-stats", s, "--figure", path("f.pdf")},  // an output of a project
        {"--region", r, "--region-stats", s, "--list", path("l.csv")},
        {"--region", r, "--map", path("m.bmp")},
        {"--region", r, "--region-stats", s, "--within", "35,136"},
        {"--region", r, "--region-stats", s, "--within", "95,136,100"},
        {"--region", r, "--region-stats", s, "--depth-max", "-1"},
        {"--region", r, "--region-stats", s, "--threads", "0"},
        {path("p.TVG"), "--region", r, "--region-stats", s},
        {"--region", r, "--region-stats", s, "--from-delivery", r, "--save-project", path("p.TVG")},
        {"--region-stats", s},  // without --region
        {"--map", path("m.pdf"), path("p.TVG")},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        SCOPED_TRACE(joined);
        const Outcome o = run(args);
        EXPECT_EQ(o.status, kBatchUsage) << o.err;
        EXPECT_NE(o.err.find("--help"), std::string::npos);
    }
    // Nearly all the cases name this file, so its absence shows that they were refused before any
    // output was written.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(s)));
}

// 0 when a boring was read; 1 for an empty folder, one without exchange
// data, a filter that leaves nothing or a folder that is not there. A
// broken file is named with its reason and the run goes on.
TEST_F(RegionBatch, ExitStatusesAndFailedFiles) {
    // This folder mixes a sound file with one cut off inside its header, so a single run has to
    // report a failure and still end with status 0.
    put("good/a.xml", exchangeFile("A", "粘土", "5"));
    put("good/b/broken.xml", "<?xml version=\"1.0\"?><ボーリング情報 DTD_version=\"3.00\"><標題情報>");
    QDir(dir.path()).mkpath(QStringLiteral("empty"));
    // A folder with files but no boring gets a different message from a folder with no files at
    // all, hence the separate cases none and empty.
    put("none/readme.txt", "no borings here");
    put("none/BED0300.DTD", "<!ELEMENT ボーリング情報 ANY>");
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        int status;
        const char* says;
    };
    // The filtered case reads the same good folder, but its centre at latitude 43 is more than
    // seven degrees north of the boring at 35.33, so nothing is left to count.
    const std::vector<Case> cases = {
        {"good", {}, kBatchOk, "読み込めません: "},
        {"empty", {}, kBatchFailed, "ファイルがありません: "},
        {"none", {}, kBatchFailed, "読み込めたボーリングがありません: "},
        {"good", {"--within", "43,141.3,1000"}, kBatchFailed, "読み込めたボーリングがありません: "},
        {"absent", {}, kBatchFailed, "フォルダが見つかりません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.extra.empty() ? "" : " " + c.extra[0]));
        std::vector<std::string> args = {"--region", path(c.name), "--region-list", path("list.csv")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Outcome o = run(args);
        EXPECT_EQ(o.status, c.status);
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    }
    // the broken file: on standard error and in the list, after the good one
    const Outcome o = run({"--region", path("good"), "--region-list", path("list.csv")});
    // Only the start of the reason is compared: the closing bracket is left out, so further detail
    // may follow kNotBoringXml.
    EXPECT_NE(o.err.find("読み込めません: " + path("good/b/broken.xml") + "（" + kNotBoringXml), std::string::npos)
        << o.err;
    const std::vector<std::string> lines = splitText(text("list.csv"), '\n');
    ASSERT_GE(lines.size(), 3u);
    // Splitting at the line feed leaves the carriage return on each line, so it has to be part of
    // the expected text.
    EXPECT_EQ(lines[0], std::string("ファイル,孔名,緯度,経度,測地系,試験数,状態,理由") + "\r");
    // 35° 20′ is 35 + 20/60 = 35.333333 and 136° 10′ is 136.166667. The empty field after them is
    // 測地系, which the file does not give.
    EXPECT_TRUE(lines[1].starts_with(path("good/a.xml") + ",A,35.333333,136.166667,,1,読込,")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with(path("good/b/broken.xml") + ",,,,,0,失敗,")) << lines[2];
}

// A boring found twice is counted once and said; a laboratory list is
// neither a boring nor a boring left out.
TEST_F(RegionBatch, DuplicatesAndOtherFilesInTheList) {
    put("r/a.xml", exchangeFile("A", "粘土", "5"));
    // B has the same position as A but another name and blow count, and must still count as a
    // boring of its own.
    put("r/b.xml", exchangeFile("B", "粘土", "9"));
    put("r/copy/a.xml", exchangeFile("A", "粘土", "5"));
    put("r/TEST/STB0001.XML", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOILTESTLIST DTD_version=\"3.00\"/>\n");
    const Outcome o = run({"--region", path("r"), "--region-list", path("L.csv"), "--region-stats", path("S.csv")});
    EXPECT_EQ(o.status, kBatchOk) << o.err;
    EXPECT_NE(o.err.find("重複: 1 ファイルは他のファイルと同じボーリングのため一度だけ数えました"), std::string::npos) << o.err;
    const std::vector<std::string> lines = splitText(text("L.csv"), '\n');
    ASSERT_EQ(lines.size(), 6u);  // the heading, four files, the end of the last line
    // The row numbers rely on path order with capitals before small letters: TEST, a.xml, b.xml,
    // copy.
    EXPECT_TRUE(lines[1].starts_with(path("r/TEST/STB0001.XML") + ",,,,,0,その他,ボーリング交換用データではありません"))
        << lines[1];
    EXPECT_TRUE(lines[2].starts_with(path("r/a.xml") + ",A,")) << lines[2];
    EXPECT_TRUE(lines[2].ends_with(",1,読込,\r")) << lines[2];
    // The copy keeps its name and position but shows 0 tests, and its reason names the file that
    // was counted, the first in path order.
    EXPECT_EQ(lines[4], path("r/copy/a.xml") + ",A,35.333333,136.166667,,0,重複,同じボーリング: " + path("r/a.xml") + "\r");
    // 粘土 of A and B once each: 2 borings, 2 tests, mean (5 + 9) / 2 = 7
    EXPECT_NE(text("S.csv").find("\r\n粘性土,2,2,5.00,9.00,7.00,"), std::string::npos) << text("S.csv");
}

// Strata from a table (the table's order, then 未分類) with the settings
// of the project's strata of the same names; the files read and their total
// with --progress.
TEST_F(RegionBatch, GroupsStrataAndProgress) {
    put("r/a.xml", exchangeFile("A", "粘土", "60"));
    put("r/b.xml", exchangeFile("B", "シルト", "10"));
    // 砂 is missing from the table below, so this boring ends up in 未分類.
    put("r/c.xml", exchangeFile("C", "砂", "20"));
    put("g.csv", "層名,地層名\r\nシルト,粘性土\r\n粘土,粘性土\r\n");
    NchiProject p;
    // The name must equal the stratum name in the table, since that is how the cap of 40 finds its
    // stratum. Only the 60 blows of A are affected.
    p.Strata[0].Name = "粘性土";
    p.Strata[0].NMaxConv = 40;
    ASSERT_TRUE(WriteSettingsFile(path("p.TVG"), p));
    const Outcome o = run({"--region", path("r"), "--groups", path("g.csv"), "--strata", path("p.TVG"), "--region-stats",
                           path("s.csv"), "--progress", "--threads", "2"});
    // In the expected rows, elevation is 10 - 1.30 = 8.70 and 平均-s/2 is 25 - 21.21 / 2 = 14.39.
    // 未分類 has a single test, so no deviation exists and both of those columns stay empty.
    EXPECT_EQ(o.status, kBatchOk) << o.err;
    // 粘性土: 60 taken as 40 and 10: mean 25, s = sqrt(2 × 15²) = 21.21; 未分類: 砂 20
    EXPECT_EQ(text("s.csv"), std::string("地層名,孔数,試験数,最小,最大,平均,標準偏差,平均-s/2,上端深度,下端深度,上端標高,下端標高") +
                                 "\r\n粘性土,2,2,10.00,40.00,25.00,21.21,14.39,1.30,1.30,8.70,8.70\r\n"
                                 "未分類,1,1,20.00,20.00,20.00,,,1.30,1.30,8.70,8.70\r\n");
    EXPECT_NE(o.err.find("nchi-batch: 読み込み 3 / 3 ファイル\n"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("未分類の地層: 1 名、1 試験\n"), std::string::npos) << o.err;

    // a table that would name more strata than there are
    std::string many = "層名,地層名\n";
    // Twenty-one names are one more than fit, so the error must name S21, the first without a
    // place.
    for (int i = 1; i <= 21; ++i) many += "L" + std::to_string(i) + ",S" + std::to_string(i) + "\n";
    put("many.csv", many);
    const Outcome tooMany = run({"--region", path("r"), "--groups", path("many.csv"), "--region-stats", path("t.csv")});
    // The arguments themselves are valid and the fault is in the table's content, so this is a
    // failed run and not a usage error.
    EXPECT_EQ(tooMany.status, kBatchFailed);
    EXPECT_NE(tooMany.err.find("S21"), std::string::npos) << tooMany.err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("t.csv"))));
}

// --- the real collection -------------------------------------------------------------

namespace {

// Returns the parent of the delivery folder, provided it holds an xml folder, or an empty string,
// on which the callers skip. The order of the conditions matters: cdUp moves root, and the xml
// check is made from the new place.
std::string realCollection() {
    const QDir sets(QStringLiteral(NCHI_SHARED_DELIVERY));
    QDir root = sets;
    if (!sets.exists() || !root.cdUp() || !root.exists(QStringLiteral("xml"))) return {};
    return root.canonicalPath().toStdString();
}

// Asks the external pdfinfo tool. If it cannot be started, takes over 20 seconds or prints no page
// count, the result is 0, so the caller's comparison with 1 fails.
int pdfPages(const std::string& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QString::fromStdString(path)});
    p.waitForFinished(20000);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

}  // namespace

TEST_F(RegionBatch, RealCollectionWithAGroupingTable) {
    const std::string region = realCollection();
    if (region.empty()) GTEST_SKIP() << "the collection of delivered files is not beside " << NCHI_SHARED_DELIVERY;
    put("G.csv", "層名,地層名\n盛土,盛土\n\"盛土、礫混じり砂質シルト\",盛土\n砂質シルト,粘性土\nシルト質粘土,粘性土\n"
                 "シルト混じり砂,砂質土\n礫混じり砂,砂質土\n粘土質砂礫,礫質土\n玉石混じり砂礫,礫質土\n");
    const Outcome o = run({"--region", region, "--groups", path("G.csv"), "--region-stats", path("S.csv"), "--xlsx",
                           path("B.xlsx"), "--depth-figure", path("D.pdf"), "--map", path("M.pdf")});
    EXPECT_EQ(o.status, kBatchOk) << o.err;
    const std::vector<std::string> rows = splitText(text("S.csv"), '\n');
    ASSERT_EQ(rows.size(), 7u);  // the heading, four strata, 未分類, the end of the last line
    EXPECT_EQ(rows[0], std::string("地層名,孔数,試験数,最小,最大,平均,標準偏差,平均-s/2,上端深度,下端深度,上端標高,下端標高") + "\r");
    const char* order[] = {"盛土,", "粘性土,", "砂質土,", "礫質土,", "未分類,"};
    // Strata follow their first appearance in the table, and 未分類 comes last.
    for (size_t k = 0; k < 5; ++k) EXPECT_TRUE(rows[k + 1].starts_with(order[k])) << rows[k + 1];
    EXPECT_NE(o.err.find("未分類の地層: "), std::string::npos);
    EXPECT_EQ(pdfPages(path("D.pdf")), 1);
    EXPECT_EQ(pdfPages(path("M.pdf")), 1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path("B.xlsx"))));
}

// One thread or four: the same bytes in every file (the pictures and the
// text files; a PDF carries the time it was made).
TEST_F(RegionBatch, RealCollectionGivesTheSameFilesOnOneThreadAsOnFour) {
    const std::string region = realCollection();
    if (region.empty()) GTEST_SKIP() << "the collection of delivered files is not beside " << NCHI_SHARED_DELIVERY;
    for (const char* threads : {"1", "4"}) {
        const std::string t = threads;
        // The thread count is part of each file name, so the second run does not overwrite the
        // files of the first.
        const Outcome o = run({"--region", region, "--threads", t, "--region-stats", path("s" + t + ".csv"),
                               "--region-list", path("l" + t + ".csv"), "--depth-figure", path("d" + t + ".png"),
                               "--unnamed", "--map", path("m" + t + ".png"), "--dpi", "60"});
        EXPECT_EQ(o.status, kBatchOk) << o.err;
    }
    for (const char* f : {"s%.csv", "l%.csv", "d%.png", "m%.png"}) {
        std::string one = f, four = f;
        one.replace(one.find('%'), 1, "1");
        four.replace(four.find('%'), 1, "4");
        SCOPED_TRACE(one);
        // Without this check two missing files would pass, since both would read as the same
        // marker.
        EXPECT_NE(bytes(one), "<missing>");
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole pictures into the test
        // log.
        EXPECT_TRUE(bytes(one) == bytes(four));
    }
}
