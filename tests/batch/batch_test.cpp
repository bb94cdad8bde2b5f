/*
 * Drives the nchi-batch command from the outside: most checks hand a list of arguments to runBatch
 * and compare the exit status, the two output streams and the files it leaves. The fixture's
 * temporary folder holds the project, NCHISET.INI and outputs, and also stands in for the
 * program's own folder. A test changes the project in memory, saves it, runs the command and then
 * reads the results back as raw bytes, as pictures or through pdfinfo. A changed project reaches
 * the command only once it has been saved again, while a settings call replaces the INI file at
 * once. The BatchArgs tests need no folder, since they call the argument parser and the help text
 * directly.
 */
#include "batch/batch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "core/model/app_settings.h"
#include "core/base/fileio.h"
#include "core/formats/nvalue_file.h"
#include "core/analysis/statistics.h"
#include "core/base/cp932.h"
#include "core/base/strings.h"
#include "render/list_text.h"
#include "core/model/project.h"
#include "core/formats/settings_file.h"
#include "tests/render/dummy_output.h"
#include "tests/render/list_fixture.h"

using namespace nchi;

namespace {

// What one run of the command left behind. The status starts at -1, which is none of the
// documented exit codes 0, 1 and 2, so an Outcome that was never filled cannot pass for a result.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Reads without text translation, so CR LF line ends and CP932 bytes stay as written and can be
// compared exactly. A file that cannot be opened gives the text "<missing>" instead of an empty
// string, which keeps an absent output apart from an empty one. Two absent files give equal texts,
// so a comparison of two outputs goes together with a check of the exit status.
std::string readBytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

// pdfinfo's "Pages:" and "Page size:" lines.
struct PdfInfo {
    // Stays 0, and size stays empty, when pdfinfo gave no such line. An unreadable or absent PDF
    // then fails the comparison in the test, as no expected page count is 0.
    int pages = 0;
    std::string size;
};
// Needs the pdfinfo program on the search path and gives it up to 20 seconds. If it cannot start
// or finds no valid PDF, its standard output has neither line and the defaults of PdfInfo come
// back. The size is kept as the text before "pts", so an A4 portrait page reads "595 x 842".
PdfInfo pdfInfo(const std::string& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QString::fromStdString(path)});
    p.waitForFinished(20000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    PdfInfo info;
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    if (pages.hasMatch()) info.pages = pages.captured(1).toInt();
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+ x [0-9.]+) pts")).match(text);
    if (size.hasMatch()) info.size = size.captured(1).toStdString();
    return info;
}

// GoogleTest builds a new object of this class for each test, so no test sees the files or project
// changes of another. The folder is deleted with its contents when the object goes, and tests may
// therefore reuse plain names such as l.csv.
class BatchTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running at all, so the tests can take the
    // folder for granted. The INI written last is the starting point only: a test that calls
    // settings() again loses the ExpSummary line unless it repeats it.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        project = test::listFixtureProject();
        project.StDevMode = 1;
        settings("ExpSummary=1\r\n");
    }

    // Joins with one slash and does not check that the file exists. path("") gives the folder
    // itself with a slash at its end, which is the form run() passes as the program's folder.
    std::string path(const std::string& name) const { return (dir.path() + "/" + QString::fromStdString(name)).toStdString(); }

    // Writes the project as it stands now; later changes to the member do not reach the file until
    // this is called again. With the same name it overwrites the file, so a path kept from an
    // earlier call then leads to the new contents. It uses EXPECT because a GoogleTest ASSERT
    // cannot be used in a function that returns a value.
    std::string saveProject(const std::string& name = "p.TVG") {
        const std::string p = path(name);
        EXPECT_TRUE(WriteSettingsFile(p, project));
        return p;
    }

    // Opening with WriteOnly empties the file first, so the text given is the whole of the INI and
    // not an addition to it. The file is flushed and closed as the QFile goes out of scope, before
    // a following run reads it. A failed ASSERT leaves only this helper, not the calling test.
    void settings(const std::string& text) {
        QFile f(QString::fromStdString(path("NCHISET.INI")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
    }

    // Runs the command with the temporary folder as the program's folder.
    Outcome run(std::vector<std::string> args) {
        // The command runs inside the test process with string streams in place of the standard
        // ones, so its messages can be compared in full. The arguments start after the program's
        // name: the first element is already the first real argument.
        std::ostringstream out, err;
        Outcome r;
        r.status = runBatch(args, out, err, path(""));
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    QTemporaryDir dir;
    // Starts as the list fixture's project with StDevMode 1. Tests edit it freely and then save
    // it; what the command itself does to a project shows only in the files it writes.
    NchiProject project;
};

}  // namespace

// Covers the common behaviour of refused command lines: status kBatchUsage and a pointer to
// --help. The exact wording is held by UsageMessages below, so a case belongs here when only the
// refusal matters.
TEST_F(BatchTest, UsageErrors) {
    const std::string tvg = saveProject();
    const std::vector<std::vector<std::string>> cases = {
        {},
        {tvg},                                     // nothing asked
        {"--list", path("a.csv")},                 // no project
        {tvg, tvg, "--list", path("a.csv")},
        {tvg, "--bogus"},
        {tvg, "-x"},
        {tvg, "--list"},                           // value missing
        {tvg, "--list", path("a.csv"), "--n-format", "3"},
        {tvg, "--list", path("a.csv"), "--columns", "0,6"},
        {tvg, "--list", path("a.csv"), "--columns", "a"},
        {tvg, "--figure", path("f.jpg")},
        {tvg, "--sheet", path("s.svg")},
        {tvg, "--sheet", path("s.png"), "--dpi", "0"},
        {tvg, "--figure", path("f.png"), "--dpi", "601"},  // a picture that would not fit in memory
        {tvg, "--figure", path("f.png"), "--zoom", "-5"},
        {tvg, "--sheet", path("s.pdf"), "--paper", "A9"},
        {tvg, "--print"},                          // no printer
        {tvg, "--csv=1", "--list", path("a.csv")}, // a switch takes no value
    };
    // The arguments are joined into one text for SCOPED_TRACE, because a failure inside the loop
    // would otherwise not tell which command line it came from.
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        SCOPED_TRACE(joined);
        const Outcome r = run(args);
        EXPECT_EQ(r.status, kBatchUsage);
        EXPECT_NE(r.err.find("--help"), std::string::npos);
    }
    // Many of the refused lines name a.csv as a perfectly good list file. That it still does not
    // exist shows the whole line is checked before any output is begun.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("a.csv"))));
}

// Looks for the names only, wherever they stand in the help. The full wording and layout are
// pinned by the HelpText test, so a new option normally changes both places.
TEST_F(BatchTest, HelpListsEveryOption) {
    const Outcome r = run({"--help"});
    EXPECT_EQ(r.status, kBatchOk);
    for (const char* option : {"--figure", "--zoom", "--dpi", "--sheet", "--list", "--by-stratum", "--by-boring",
                               "--csv", "--space", "--n-format", "--columns", "--title", "--paper", "--landscape",
                               "--printer", "--print", "--settings", "--help", "--from-delivery", "--save-project",
                               "--liquefaction", "--liquefaction-page", "--soil-table", "--groundwater", "--earthquake",
                               "--khg", "--region-class", "--edition", "--write-soil-table", "--write-groundwater",
                               "--log-page", "--log-scale"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

// The version is the project's, as the windows program and the package give it.
TEST_F(BatchTest, Version) {
    const Outcome r = run({"--version"});
    EXPECT_EQ(r.status, kBatchOk);
    // NCHI_PROJECT_VERSION comes from the build as a string literal. The whole output is compared,
    // so an added line or a missing line end counts as a failure.
    EXPECT_EQ(r.out, std::string("nchi-batch ") + NCHI_PROJECT_VERSION + "\n");
    EXPECT_TRUE(r.err.empty());
}

// Each refused command line says why on the first line of standard error,
// names the argument as it was given and writes nothing.
TEST_F(BatchTest, UsageMessages) {
    const std::string tvg = saveProject();
    const std::string csv = path("a.csv");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    };
    // Each line is sound apart from the fault it is there for, which usually means a --list with a
    // good path beside it; otherwise the "nothing asked" message could come first. Note that the
    // first wrong value of a repeated option is the one reported, a.jpg and not b.gif, although
    // for accepted values the last one counts. A rejected argument is quoted whole, as in
    // --bogus=1 or --csv=1.
    const std::vector<Case> cases = {
        {"no project", {"--list", csv}, "ヒストグラム設定ファイルを指定してください"},
        {"two projects", {tvg, "b.TVG", "--list", csv}, "ヒストグラム設定ファイルは一つだけ指定してください: b.TVG"},
        {"nothing asked", {tvg}, "出力を指定してください (--figure, --sheet, --depth-figure, --design-page, --liquefaction-page, --lab-page, "
                           "--log-page, --section-page, --design-values, --liquefaction, --write-soil-table, --write-groundwater, "
                           "--lab-table, --xlsx, --list, --section-dxf, --write-groups, --print)"},
        {"empty groups", {tvg, "--groups=", "--list", csv}, "--groups にファイルを指定してください"},
        {"empty write-groups", {tvg, "--write-groups="}, "--write-groups にファイルを指定してください"},
        {"unknown option", {tvg, "--bogus", "--list", csv}, "不明なオプションです: --bogus"},
        {"unknown option with a value", {tvg, "--bogus=1", "--list", csv}, "不明なオプションです: --bogus=1"},
        {"one dash", {tvg, "-x", "--list", csv}, "不明なオプションです: -x"},
        {"an option after one dash", {tvg, "-list", csv}, "不明なオプションです: -list"},
        {"a switch given a value", {tvg, "--csv=1", "--list", csv}, "不明なオプションです: --csv=1"},
        {"value missing at the end", {tvg, "--list", csv, "--title"}, "--title に値がありません"},
        {"value missing, repeated option", {tvg, "--list", csv, "--list"}, "--list に値がありません"},
        {"--zoom not a number", {tvg, "--figure", path("f.png"), "--zoom", "abc"},
         "--zoom には正の数を指定してください: abc"},
        {"--zoom zero", {tvg, "--figure", path("f.png"), "--zoom=0"}, "--zoom には正の数を指定してください: 0"},
        {"--zoom blank", {tvg, "--figure", path("f.png"), "--zoom", " "}, "--zoom には正の数を指定してください:  "},
        {"--dpi with a fraction", {tvg, "--figure", path("f.png"), "--dpi", "1.5"},
         "--dpi には 1 から 600 までの整数を指定してください: 1.5"},
        {"--n-format 3", {tvg, "--list", csv, "--n-format", "3"},
         "--n-format には 0, 1, 2 のいずれかを指定してください: 3"},
        {"--columns past the last", {tvg, "--list", csv, "--columns", "0,6"},
         "--columns には 0 から 5 までの列番号をカンマで区切って指定してください: 0,6"},
        {"--columns with an empty piece", {tvg, "--list", csv, "--columns", "1,,2"},
         "--columns には 0 から 5 までの列番号をカンマで区切って指定してください: 1,,2"},
        {"--columns negative", {tvg, "--list", csv, "--columns=-1"},
         "--columns には 0 から 5 までの列番号をカンマで区切って指定してください: -1"},
        {"--columns empty", {tvg, "--list", csv, "--columns="},
         "--columns には 0 から 5 までの列番号をカンマで区切って指定してください: "},
        {"figure type", {tvg, "--figure", path("f.jpg")},
         "--figure のファイルの拡張子は .pdf .svg .png .bmp のいずれかです: " + path("f.jpg")},
        {"the first wrong value of a repeated option", {tvg, "--figure", "a.jpg", "--figure", "b.gif"},
         "--figure のファイルの拡張子は .pdf .svg .png .bmp のいずれかです: a.jpg"},
        {"sheet type", {tvg, "--sheet", "s.svg"}, "--sheet のファイルの拡張子は .pdf か .png です: s.svg"},
        {"paper", {tvg, "--sheet", path("s.pdf"), "--paper", "A9"}, "用紙の名前が正しくありません: A9"},
        {"empty printer", {tvg, "--printer=", "--print"}, "--printer にプリンタ名を指定してください"},
        {"print without printer", {tvg, "--print"}, "--print には --printer でプリンタを指定してください"},
        {"delivery with neither a project to save nor an output", {"--from-delivery", "D"},
         "--from-delivery には --save-project で保存先を指定してください"},
        {"delivery with a section but nothing drawn", {"--from-delivery", "D", "--section", "A,B"},
         "--from-delivery には --save-project で保存先を指定してください"},
        {"empty section", {tvg, "--section", " , ", "--section-dxf", "s.dxf"},
         "--section にボーリング名をカンマで区切って指定してください"},
        {"project to save without a delivery", {"--save-project", "n.TVG", "--list", csv},
         "--save-project には --from-delivery で納品フォルダを指定してください"},
        {"delivery and a project", {tvg, "--from-delivery", "D", "--save-project", "n.TVG"},
         "--from-delivery と設定ファイルは一緒に指定できません: " + tvg},
        {"delivery, print without printer", {"--from-delivery", "D", "--save-project", "n.TVG", "--print"},
         "--print には --printer でプリンタを指定してください"},
        {"empty delivery", {"--from-delivery=", "--save-project", "n.TVG"}, "--from-delivery にフォルダを指定してください"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, kBatchUsage);
        // The comparison takes in all of standard error: the prefix, one message and the usage
        // hint. A run therefore stops at one fault and does not list several. For the blank --zoom
        // value the message ends in two spaces, one after the colon and one that is the value
        // itself.
        EXPECT_EQ(r.err, "nchi-batch: " + c.message + "\n使い方は nchi-batch --help で表示します。\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(csv)));
}

// What a sound command line asks for.
TEST(BatchArgs, SoundCommandLines) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        // The check of each case looks only at the fields its arguments should have set. Failures
        // inside it are still traced to the case, because it is called within the SCOPED_TRACE of
        // the loop.
        std::function<void(const BatchRequest&)> check;
    };
    const std::vector<Case> cases = {
        {"values after a space or '='",
         {"p.TVG", "--figure=f.svg", "--zoom", "150.5", "--dpi=300", "--sheet", "s.png", "--settings=x.INI"},
         [](const BatchRequest& r) {
             EXPECT_EQ(r.projectPath, "p.TVG");
             EXPECT_EQ(r.outputFiles.at("figure"), "f.svg");
             EXPECT_EQ(r.tuning.ZoomPercent, 150.5);
             EXPECT_EQ(r.tuning.PictureDpi, 300);
             EXPECT_EQ(r.outputFiles.at("sheet"), "s.png");
             EXPECT_EQ(r.settingsPath, "x.INI");
         }},
        {"the project after the options", {"--list", "l.csv", "p.TVG"},
         [](const BatchRequest& r) {
             EXPECT_EQ(r.projectPath, "p.TVG");
             EXPECT_EQ(r.listPath, "l.csv");
         }},
        {"the last of a repeated option or pair counts",
         {"p.TVG", "--list", "a.csv", "--list", "b.csv", "--csv", "--space", "--by-boring", "--by-stratum",
          "--landscape", "--portrait"},
         [](const BatchRequest& r) {
             // Of --list a.csv --list b.csv the second remains, and of each pair of opposite
             // switches the one given last: --space over --csv gives style 1, --by-stratum over
             // --by-boring gives sort type 0, and --portrait over --landscape gives false.
             EXPECT_EQ(r.listPath, "b.csv");
             EXPECT_EQ(r.style, 1);
             EXPECT_EQ(r.sortType, 0);
             EXPECT_EQ(r.landscape, false);
         }},
        {"a value that looks like an option", {"p.TVG", "--list", "l.csv", "--title", "--csv"},
         [](const BatchRequest& r) {
             // An option that needs a value takes the next argument whatever it looks like. Here
             // --csv becomes the title and is not acted on as a switch, which is why the style is
             // checked as well.
             EXPECT_EQ(r.title, "--csv");
             EXPECT_FALSE(r.style);
         }},
        {"an empty title", {"p.TVG", "--list", "l.csv", "--title="},
         [](const BatchRequest& r) { EXPECT_EQ(r.title, ""); }},
        {"columns in any order, repeated", {"p.TVG", "--list", "l.csv", "--columns", "5,0,4,0", "--n-format", "0"},
         [](const BatchRequest& r) {
             // The column numbers become flags by position, so order and repeats are lost.
             // "5,0,4,0" sets positions 0, 4 and 5 and gives {1, 0, 0, 0, 1, 1}.
             EXPECT_EQ(r.columns, (std::array<int, 6>{1, 0, 0, 0, 1, 1}));
             EXPECT_EQ(r.nType, 0);
         }},
        {"options end at --", {"--list", "l.csv", "--", "-p.TVG"},
         [](const BatchRequest& r) { EXPECT_EQ(r.projectPath, "-p.TVG"); }},
        {"print on a queue, paper by name", {"p.TVG", "--printer", "Q", "--print", "--paper", "B4"},
         [](const BatchRequest& r) {
             EXPECT_TRUE(r.print);
             EXPECT_EQ(r.printer, "Q");
             EXPECT_EQ(r.paper, "B4");
         }},
        {"help needs no project", {"--help"}, [](const BatchRequest& r) { EXPECT_TRUE(r.help); }},
        {"a delivery needs no project and no output", {"--from-delivery", "D", "--save-project=n.TVG"},
         [](const BatchRequest& r) {
             EXPECT_EQ(r.deliveryPath, "D");
             EXPECT_EQ(r.saveProjectPath, "n.TVG");
             EXPECT_EQ(r.projectPath, "");
         }},
        // a name in CP932 bytes (表.TVG, not UTF-8) and a UTF-8 title come back byte for byte
        {"bytes as given", {"\x95\x5c.TVG", "--list", "\x95\x5c.csv", "--title", "表　題"},
         [](const BatchRequest& r) {
             // The second byte of this CP932 character is 0x5c, the same value as an ASCII
             // backslash. Code that treated the name as UTF-8, or the byte as a path separator,
             // would damage it, so the bytes must pass through untouched.
             EXPECT_EQ(r.projectPath, "\x95\x5c.TVG");
             EXPECT_EQ(r.listPath, "\x95\x5c.csv");
             EXPECT_EQ(r.title, "表　題");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh request for every case, so that a value set by one command line cannot make the
        // check of the next one pass.
        BatchRequest r;
        EXPECT_EQ(ParseBatchArgs(c.args, r), "");
        c.check(r);
    }
}

// The help, built from the options, reads as it always has.
TEST(BatchArgs, HelpText) {
    // Compares the complete text, spaces and line breaks included. Any change to an option's
    // description, its order or its column alignment has to be made here too. The expected text
    // has no --dummy line, so it holds only while the extra output of
    // RegisteredOutputGetsItsOption is not registered.
    EXPECT_EQ(BatchUsageText(),
              "使い方: nchi-batch 設定ファイル.TVG [オプション]\n"
              "        nchi-batch --from-delivery DIR --save-project 設定ファイル.TVG [オプション]\n"
              "        nchi-batch --from-delivery DIR --section 名1,名2,… [--section-page S.pdf] [--section-dxf S.dxf]\n"
              "        nchi-batch --region DIR [--groups G.csv] [--region-stats S.csv] [--xlsx B.xlsx] [オプション]\n"
              "ヒストグラム設定ファイルと NCHISET.INI の設定から、指定された出力を書き出して終了します。\n"
              "\n"
              "ボーリング交換用データの取り込み:\n"
              "  --from-delivery DIR  ボーリング交換用データの納品フォルダ (BORING、それを含むフォルダ、DATA または BORING.XML)\n"
              "                       から設定ファイルを作ります: 使えるボーリングの先頭20本、地層は --groups の表\n"
              "                       (なければ層名の土質による自動提案: 盛土、粘性土、砂質土、礫質土、岩)\n"
              "  --save-project FILE  作った設定ファイル (.TVG) の保存先。出力はこの設定で書き出します\n"
              "\n"
              "地層名のまとめ:\n"
              "  --groups FILE        層名と地層名の表 (見出し「層名,地層名」、CP932 または UTF-8) を出力の前に設定に当てはめます:\n"
              "                       各層名をその地層に含め、まだない地層名は空いている地層に入れます (20 を超えると誤り)。\n"
              "                       --region では集計する地層 (ないときは土質による自動提案)\n"
              "  --write-groups FILE  設定の層名と地層名の表を書き出します (地層ごとに地層名だけの行、続いて含む層名の行;\n"
              "                       --groups でそのまま読めます)\n"
              "\n"
              "地域の統計 (フォルダ内のすべてのボーリング交換用データ):\n"
              "  --region DIR         DIR 以下のすべてのボーリング交換用データ (納品フォルダと単独のファイル) を地層別に集計します\n"
              "                       (--depth-figure と --xlsx もこの集計を書き出します)\n"
              "    --strata FILE                同じ名前の地層の設定 (最大Ｎ値、50/0、階級、色) を読む設定ファイル (.TVG)\n"
              "    --within LAT,LON,RADIUS_M    中心 (度、各ファイルの測地系) から半径 (m) 以内のボーリングだけ\n"
              "    --depth-max M                中央深度が M (m) 以下の試験だけ\n"
              "    --threads N                  読み込みのスレッド数 (既定: すべてのコア)\n"
              "    --region-stats FILE          地層別の孔数、試験数、最小、最大、平均、標準偏差、平均-s/2、深度と標高の範囲 (CSV)\n"
              "    --region-list FILE           ファイルごとのパス、孔名、位置、試験数、状態、理由 (CSV)\n"
              "    --map FILE                   ボーリング位置図 (.pdf .png .svg: 読込、除外、失敗を色分け)\n"
              "\n"
              "出力:\n"
              "  --figure FILE        Ｎ値分布図 (拡張子 .pdf .svg .png .bmp)\n"
              "  --zoom PCT           図の倍率 (%、既定 100)\n"
              "  --dpi N              画像の解像度 (1〜600、既定 150)\n"
              "  --sheet FILE         Ｎ値一覧表 (.pdf は全ページを1ファイル、.png はページごとに FILE-1.png, FILE-2.png …)\n"
              "  --depth-figure FILE  Ｎ値深度分布図 (拡張子 .pdf .svg .png .bmp)\n"
              "    --unnamed                    名前のない地層の試験も灰色の点で表示\n"
              "    --elevation                  縦軸を標高で表示 (孔口標高のない孔は除く)\n"
              "    --depth-lines LIST           地層ごとの線 (mean 平均値, half 平均−ｓ/２, fit 回帰直線; none で線なし;\n"
              "                                 既定は NCHISET.INI の記憶)\n"
              "  --design-page FILE   地盤定数表 (.pdf は全ページを1ファイル、.png .svg .bmp はページごとに FILE-1.png …)\n"
              "    --design-n VALUE             設計用Ｎ値 (half 平均値−ｓ/２, mean 平均値; 既定は NCHISET.INI の記憶)\n"
              "  --liquefaction-page FILE 液状化判定表 (.pdf は全ページを1ファイル、.png .svg .bmp はページごとに FILE-1.png …)\n"
              "  --lab-page FILE      土質試験一覧 (.pdf は全ページを1ファイル、.png .svg .bmp はページごとに FILE-1.png …)\n"
              "  --log-page FILE      柱状図 (.pdf は全ページを1ファイル、.png .svg .bmp はページごとに FILE-1.png …)\n"
              "    --log-scale VALUE            柱状図の縮尺 (100 1:100, 50 1:50, 200 1:200; 既定は NCHISET.INI の記憶、はじめは 100)\n"
              "  --section-page FILE  推定地質断面図 (--section の断面、なければプロジェクトの表示する断面;\n"
              "                       .pdf は全ページを1ファイル、.png .svg .bmp はページごとに FILE-1.png …)\n"
              "    --section-paper VALUE        断面図の用紙 (a3 A3横, a4 A4横; 既定は NCHISET.INI の記憶、初めは A3)\n"
              "  --design-values FILE 地盤定数と地盤種別の CSV ファイル (地層の表、空行、孔の表)\n"
              "  --liquefaction FILE  液状化判定の CSV ファイル (試験ごとの σv, σ'v, N1, φ, FL と判定、空行、孔ごとの PL と危険度)\n"
              "  --write-soil-table FILE 層別設定の γt・γsat・Fc・D50・D10・Ip・洪積層を --soil-table の表として書き出します\n"
              "  --write-groundwater FILE 孔ごとの地下水位・調査時水位を --groundwater の表として書き出します\n"
              "  --lab-table FILE     土質試験の CSV ファイル (試料ごとの深度、層名、湿潤密度、粒度、Fc、D50、D10、塑性指数、一軸圧縮強さ)\n"
              "  --xlsx FILE          結果の Excel ブック (.xlsx: 一覧、まとめ、度数分布とグラフ、地盤定数、データ)\n"
              "  --list FILE          一覧表のテキストファイル (NCHISET.INI に記憶された出力設定)\n"
              "    --by-stratum | --by-boring   地層別 / 調査孔別\n"
              "    --csv | --space              カンマ区切り / スペース区切り\n"
              "    --n-format 0|1|2             N値の表示形式 (0 \"25/30\", 1 \"25\" \"/\" \"30\", 2 30cm換算)\n"
              "    --columns 0,1,4,5            記述データ (0 孔名, 1 上端深度, 2 下端深度, 3 中央深度, 4 地層区分, 5 N値)\n"
              "    --title TEXT                 表題\n"
              "  --section-dxf FILE   推定地質断面図の DXF ファイル (CAD 用; 単位 m、x は最初の孔からの距離、y は標高、縦横同じ縮尺)\n"
              "\n"
              "液状化判定の入力 (この実行に限り設定ファイルの値に代えて使います):\n"
              "  --soil-table FILE    地層ごとの単位体積重量・細粒分含有率・粒径・塑性指数・洪積層の CSV ファイル\n"
              "                       (見出し 地層名,γt,γsat,Fc,D50,D10,Ip,洪積層; 層別設定の地層名ごとに1行、空欄は未入力)\n"
              "  --groundwater FILE   孔ごとの地下水位と調査時水位 (GL-m) の CSV ファイル\n"
              "                       (見出し 番号,地下水位,調査時水位; 番号は 1〜20、調査時水位の列は省略可)\n"
              "  --earthquake 1|2     レベル2地震動のタイプ (1 タイプI, 2 タイプII)\n"
              "  --khg VALUE          液状化判定に用いる地盤面の設計水平震度 khgL (0 より大きく 2 以下; すべての孔に)\n"
              "  --region-class CLASS 液状化判定の地域区分 (平成29年 A1 A2 B1 B2 C、平成24年 A B C)\n"
              "                       (khgL を孔ごとの地盤種別と地域別補正係数から求める; --khg がなければ)\n"
              "  --edition 2012|2017  液状化判定の道路橋示方書 V 耐震設計編の版 (2017 平成29年, 2012 平成24年; 既定 2017)\n"
              "\n"
              "地質断面図:\n"
              "  --section NAMES      断面のボーリングを \"名1,名2,名3\" とボーリング名で順に指定します (--section-page と --section-dxf\n"
              "                       が描きます; なければプロジェクトの表示する断面)。--from-delivery では --save-project なしでも描け、\n"
              "                       保存する設定ファイルには断面として残ります。知らない名前、位置や孔口標高のないボーリングは\n"
              "                       その名前と理由を示して 2 で終了し、何も書き出しません\n"
              "\n"
              "用紙:\n"
              "  --paper NAME         A3 A4 A5 B4 B5 Letter Legal Tabloid Ledger Statement Executive Folio Quarto\n"
              "                       (既定: 記憶されたプリンタ設定の用紙、なければ A4 縦)\n"
              "  --landscape          横向き\n"
              "  --portrait           縦向き\n"
              "  --printer NAME       プリンタ (CUPS のキュー名)。その印刷可能領域に配置します (既定: 用紙全体)\n"
              "  --print              Ｎ値分布図、Ｎ値一覧表、Ｎ値深度分布図、地盤定数表、液状化判定表、土質試験一覧、柱状図、断面図を --printer のプリンタで印刷します\n"
              "\n"
              "その他:\n"
              "  --progress           長い処理の各段階 (読み込み、集計、書き出し) を1行ずつ標準エラーに表示\n"
              "  --settings FILE      NCHISET.INI の代わりに読む設定ファイル\n"
              "  --help               この説明\n"
              "  --version            版数\n"
              "\n"
              "終了コード: 0 すべて出力, 1 入力または出力の失敗あり (他の出力は書き出します), 2 使い方の誤り\n"
              "--from-delivery では取り込まないボーリングとその理由を標準エラーに書き、1本も取り込めないときは 1 で終了します\n"
              "--region では読めないファイルとその理由を標準エラーに書き、1本も読めないときは 1 で終了します\n");
}

// The list with the remembered options of NCHISET.INI, overridden on the
// command line, gives the same bytes as the list writer's expected file.
TEST_F(BatchTest, ListFile) {
    // The remembered options are by stratum, space separated, N format 0 and an empty title. The
    // first run overrides the sort, separator, N format, columns and title on its command line, so
    // a match with the expected file shows that the command line wins over the INI.
    settings("ExpSummary=0\r\nTFSortType=0\r\nTFStyle=1\r\nTFNType=0\r\nTxtFileHL=\r\n");
    const std::string tvg = saveProject();
    const Outcome r = run({tvg, "--list", path("l.csv"), "--by-boring", "--csv", "--n-format", "2", "--columns",
                       "0,1,2,3,4,5", "--title", "表　標準貫入試験結果一覧"});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readBytes(path("l.csv")), readBytes(test::kListDataDir + "boring_csv_n2.csv"));

    // remembered options alone: space style by stratum, "25/30", the default title
    const Outcome plain = run({tvg, "--list", path("l.txt")});
    EXPECT_EQ(plain.status, kBatchOk);
    const std::string text = readBytes(path("l.txt"));
    // rfind with position 0 can only match at the very start, so a result of 0 means "begins
    // with". The title here is the default one, since TxtFileHL is empty and no --title was given.
    EXPECT_EQ(text.rfind("\x95\x5c\x81\x40", 0), 0u);  // "表　" in CP932
    // N format 0 writes blows and penetration as one text with a slash. The CR LF after it shows
    // that the value ends its line.
    EXPECT_NE(text.find("10/30\r\n"), std::string::npos);
}

// --progress: one line per step on standard error, in the order done, none
// repeated; the files are those written without it, and without it nothing
// extra is printed.
TEST_F(BatchTest, ProgressLinesOnePerStep) {
    const std::string tvg = saveProject();
    // The same list and sheet without --progress. It gives the bytes to compare the later list
    // with and shows that standard error stays empty when no progress is asked for.
    const Outcome quiet = run({tvg, "--list", path("q.csv"), "--sheet", path("q.pdf")});
    EXPECT_EQ(quiet.status, kBatchOk) << quiet.err;
    EXPECT_EQ(quiet.err, "");

    const Outcome r = run({tvg, "--list", path("l.csv"), "--sheet", path("s.pdf"), "--xlsx", path("b.xlsx"),
                           "--progress"});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_EQ(readBytes(path("l.csv")), readBytes(path("q.csv")));
    std::vector<std::string> lines;
    std::istringstream in(r.err);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    // Progress names an input by its file name without the folder, so the expected text is taken
    // from the path in the first boring slot. Reading that file has to be the very first step
    // reported.
    const std::string first = QFileInfo(QString::fromStdString(project.Borings[0].NFile)).fileName().toStdString();
    EXPECT_EQ(lines.front(), "nchi-batch: 読み込み " + first);
    // Gives the position of a line, or the number of lines when it is absent. Only the whole line
    // matches, prefix included.
    auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    const auto counted = at("nchi-batch: 集計");
    const auto sheet = at("nchi-batch: " + path("s.pdf") + ": 1ページ / 1");
    const auto book = at("nchi-batch: " + path("b.xlsx") + ": 一覧・データ");
    const auto packed = at("nchi-batch: " + path("b.xlsx") + ": 保存");
    const auto list = at("nchi-batch: " + path("l.csv") + ": 一覧");
    const auto written = at("nchi-batch: " + path("l.csv") + ": 書き込み");
    const auto end = static_cast<std::ptrdiff_t>(lines.size());
    // The chain must rise strictly and end below the number of lines. An absent step has that
    // number as its position and breaks the chain, so this one condition proves that all six lines
    // are there and in order: counting, the sheet's page, the workbook's two steps, then the
    // list's two.
    EXPECT_TRUE(counted < sheet && sheet < book && book < packed && packed < list &&
                list < written && written < end)
        << r.err;
    // A sorted copy brings equal lines together, so adjacent_find detects a repeat even when other
    // steps lay between the two. The original order is still needed for the checks above and is
    // left alone.
    std::vector<std::string> sorted = lines;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << r.err;
}

TEST_F(BatchTest, SheetAsPdf) {
    // 150 tests in one stratum: 153 rows need two A4 portrait pages with
    // the summary, one A3 landscape page
    BoringLog log(200);
    log.PointNo = "B-9";
    log.RowCount = 150;
    // Rows of a BoringLog are counted from 1 here, and index 0 stays unused. Row 45, for example,
    // gets depth 45.0, 45 % 40 = 5 blows and a penetration of 30.
    for (int r = 1; r <= 150; ++r) {
        log.Depth[static_cast<size_t>(r)] = static_cast<float>(r);
        log.Blows[static_cast<size_t>(r)][0] = r % 40;
        log.Pen[static_cast<size_t>(r)][0] = 30;
    }
    ASSERT_TRUE(WriteNValueFile(path("B-9.NCH"), log));
    // Starts from an empty project, so the borings and strata of the fixture do not add rows and
    // the page count depends on this one boring only.
    project = NchiProject{};
    project.Borings[0] = {path("B-9.NCH"), ""};
    project.Strata[0].Name = "砂";
    const std::string tvg = saveProject();
    // no stratum file: nothing is collected, the sheet has 3 rows
    Outcome r = run({tvg, "--sheet", path("s.pdf")});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_EQ(pdfInfo(path("s.pdf")).pages, 1);

    QFile clm(QString::fromStdString(path("B-9.CLM")));
    ASSERT_TRUE(clm.open(QIODevice::WriteOnly));
    // The line reads: down to 200 m, the layer 砂, written as its two CP932 bytes. It matches the
    // name given to the first stratum and reaches below the deepest test at 150 m, so all 150
    // tests are collected.
    clm.write("200,\"\x8d\xbb\"\r\n");  // 砂 down to 200 m
    // QFile buffers what is written. Without the close the command could open the file before the
    // layer line is in it.
    clm.close();
    project.Borings[0].ClmFile = path("B-9.CLM");
    // Saves under the default name again, so tvg still points to the project, now with the stratum
    // file in it.
    saveProject();
    r = run({tvg, "--sheet", path("s.pdf")});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    PdfInfo info = pdfInfo(path("s.pdf"));
    EXPECT_EQ(info.pages, 2);
    // A4 portrait in points: 210 mm / 25.4 × 72 = 595 and 297 mm / 25.4 × 72 = 842. With no paper
    // remembered in the INI and none on the command line, this is the default.
    EXPECT_EQ(info.size, "595 x 842");

    // The paper name is given in small letters to show that case does not matter. A3 landscape is
    // 420 x 297 mm, which gives 1191 x 842 points.
    r = run({tvg, "--sheet", path("s3.pdf"), "--paper", "a3", "--landscape"});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    info = pdfInfo(path("s3.pdf"));
    EXPECT_EQ(info.pages, 1);
    EXPECT_EQ(info.size, "1191 x 842");

    // the remembered paper of the printer settings: B5 landscape
    settings("ApliPSize=13\r\nApliPOrient=2\r\n");
    r = run({tvg, "--sheet", path("s5.pdf")});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    // 257 x 182 mm in points: 257 / 25.4 × 72 = 728.5, shown as 729, and 182 / 25.4 × 72 = 515.9,
    // shown as 516. The long side comes first because the remembered orientation is landscape.
    EXPECT_EQ(pdfInfo(path("s5.pdf")).size, "729 x 516");
}

TEST_F(BatchTest, SheetAsPictures) {
    const std::string tvg = saveProject();
    const Outcome r = run({tvg, "--sheet", path("page.png"), "--dpi", "100"});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    QImage first(QString::fromStdString(path("page-1.png")));
    ASSERT_FALSE(first.isNull());
    // 210 / 25.4 × 100 = 826.8 and 297 / 25.4 × 100 = 1169.3, each rounded to the nearest pixel.
    EXPECT_EQ(first.size(), QSize(827, 1169));  // A4 at 100 dpi
    // A picture holds one page, so the page number is put into the name even when there is only
    // one page. The name as given on the command line is therefore not itself created.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("page-2.png"))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("page.png"))));
    // something is drawn in the table area, nothing in the 15 mm margin
    int dark = 0, darkInMargin = 0;
    // Only each second row is looked at, which halves the work and still meets the text and the
    // upright lines many times over.
    for (int y = 0; y < first.height(); y += 2)
        for (int x = 0; x < first.width(); ++x)
            if (qGray(first.pixel(x, y)) < 128) {
                ++dark;
                // 15 mm at 100 dpi are 59 pixels. The limit of 50 leaves some room for the
                // softened edge of whatever is drawn right at the margin.
                if (x < 50) ++darkInMargin;
            }
    EXPECT_GT(dark, 1000);
    EXPECT_EQ(darkInMargin, 0);
}

// Failed inputs and outputs give status 1 and a message naming the file;
// the other outputs are still written.
TEST_F(BatchTest, FailuresAreReportedAndTheRestIsWritten) {
    // Adds a fifth boring whose file does not exist. The borings of the fixture stay in their
    // slots, so there is still data for the list.
    project.Borings[4] = {path("missing.NCH"), ""};
    const std::string tvg = saveProject();
    // Two failures in one run, one input and one output. Both have to be named in the same error
    // text, and the list, which neither of them prevents, has to be there. The folder of the sheet
    // is not created on the way.
    Outcome r = run({tvg, "--list", path("l.csv"), "--sheet", path("nofolder/s.pdf")});
    EXPECT_EQ(r.status, kBatchFailed);
    EXPECT_NE(r.err.find(path("missing.NCH")), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(path("nofolder/s.pdf")), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("書き込めません"), std::string::npos);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path("l.csv"))));

    // Without a project there is nothing to write, so unlike a missing boring file this failure
    // leaves no list behind.
    r = run({path("none.TVG"), "--list", path("l2.csv")});
    EXPECT_EQ(r.status, kBatchFailed);
    EXPECT_NE(r.err.find(path("none.TVG")), std::string::npos);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("l2.csv"))));

    r = run({test::kListDataDir + "B-1.NCH", "--list", path("l2.csv")});  // not a settings file
    EXPECT_EQ(r.status, kBatchFailed);
    EXPECT_NE(r.err.find("B-1.NCH"), std::string::npos);

    // A missing settings file turns the status to 1 but does not stop the run: the list is still
    // made. This differs from a missing project and from a refused option.
    r = run({tvg, "--settings", path("none.ini"), "--list", path("l3.csv")});
    EXPECT_EQ(r.status, kBatchFailed);
    EXPECT_NE(r.err.find(path("none.ini")), std::string::npos);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path("l3.csv"))));

    r = run({tvg, "--list", path("l5.csv"), "--printer", "no-such-queue-here"});
    EXPECT_EQ(r.status, kBatchFailed);

    // a stratum file that fails part-way: the message says where ("abc"
    // starts line 2)
    {
        // The inner braces matter: the QFile is closed when they end, so the text is on disk
        // before the command reads it.
        QFile f(QString::fromStdString(path("broken.CLM")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1.5,\"a\"\r\nabc,\"b\"\r\n");
    }
    // A slot with a stratum file only, its N-value file left empty, shows that the stratum file is
    // read on its own. The missing.NCH of slot 4 is still in the project and adds its own message,
    // so the expected text is searched for and not compared with the whole.
    project.Borings[5] = {"", path("broken.CLM")};
    r = run({saveProject("broken.TVG"), "--list", path("l6.csv")});
    EXPECT_EQ(r.status, kBatchFailed);
    EXPECT_NE(r.err.find("読み込めません: " + path("broken.CLM") + "（数値に変換できない項目があります（2行目、1項目））\n"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path("l6.csv"))));
}

TEST_F(BatchTest, FigureInEveryFormat) {
    const std::string tvg = saveProject();
    Outcome r = run({tvg, "--figure", path("f.pdf")});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    const PdfInfo info = pdfInfo(path("f.pdf"));
    EXPECT_EQ(info.pages, 1);
    EXPECT_EQ(info.size, "595 x 842");

    r = run({tvg, "--figure", path("f.png"), "--dpi", "72", "--paper", "B4"});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    const QImage png(QString::fromStdString(path("f.png")));
    // 250 / 25.4 × 72 = 708.7 and 354 / 25.4 × 72 = 1003.5 before rounding to whole pixels.
    EXPECT_EQ(png.size(), QSize(709, 1003));  // 250 x 354 mm at 72 dpi

    // half size: the drawing ends higher up the page than at 100 %
    auto lowestDark = [](const QImage& image) {
        for (int y = image.height() - 1; y >= 0; --y)
            for (int x = image.width() / 4; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) return y;
        return -1;
    };
    r = run({tvg, "--figure", path("f.bmp"), "--dpi", "50"});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    const QImage full(QString::fromStdString(path("f.bmp")), "BMP");
    r = run({tvg, "--figure", path("half.bmp"), "--dpi", "50", "--zoom", "50"});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    const QImage half(QString::fromStdString(path("half.bmp")), "BMP");
    // A4 at 50 dpi: 413.4 x 584.6, rounded. The zoom changes the drawing and not the page, so the
    // half-size picture must have the same size for the rows to be comparable.
    ASSERT_EQ(full.size(), QSize(413, 585));
    ASSERT_EQ(half.size(), full.size());
    // Needed before the next line: a blank page gives -1, which would count as "higher up" and
    // pass that comparison.
    EXPECT_GT(lowestDark(half), 0);
    // At half size the drawing has to end above three quarters of the full one's lowest row. If
    // the full drawing ended at row 400, the half one would have to end above row 300.
    EXPECT_LT(lowestDark(half), lowestDark(full) * 3 / 4);

    r = run({tvg, "--figure", path("f.svg")});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    const std::string svg = readBytes(path("f.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

// The depth figure: a page of the paper's size, its switches from the
// command line, else as NCHISET.INI remembers them.
TEST_F(BatchTest, DepthFigureAndItsSwitches) {
    const std::string tvg = saveProject();
    Outcome r = run({tvg, "--depth-figure", path("d.pdf")});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    const PdfInfo info = pdfInfo(path("d.pdf"));
    EXPECT_EQ(info.pages, 1);
    EXPECT_EQ(info.size, "595 x 842");
    r = run({tvg, "--depth-figure", path("d.svg"), "--paper", "A3", "--landscape"});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    const std::string svg = readBytes(path("d.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);

    // Runs the command for one small picture with extra arguments and gives the picture back for
    // comparison. The low resolution keeps the many runs quick. An output that cannot be read
    // gives a null QImage, and the EXPECT inside reports a failed run without ending the test.
    auto picture = [&](const std::string& name, std::vector<std::string> more) {
        std::vector<std::string> args = {tvg, "--depth-figure", path(name), "--dpi", "40"};
        args.insert(args.end(), more.begin(), more.end());
        const Outcome o = run(args);
        EXPECT_EQ(o.status, kBatchOk) << o.err;
        return QImage(QString::fromStdString(path(name)));
    };
    const QImage all = picture("all.png", {"--depth-lines", "mean,half,fit"});
    // The blanks around the word are deliberate: they must be cut off before the value is compared
    // with the known names.
    const QImage none = picture("none.png", {"--depth-lines", " none "});
    const QImage fit = picture("fit.png", {"--depth-lines", "fit"});
    // Two null pictures would compare as equal, so one of them is proved to be real before the
    // comparisons say anything about the lines.
    ASSERT_FALSE(all.isNull());
    EXPECT_NE(all, none);
    EXPECT_NE(fit, none);
    EXPECT_NE(fit, all);
    EXPECT_NE(picture("elevation.png", {"--elevation"}), picture("depth.png", {}));

    // remembered: no lines
    settings("ExpSummary=1\r\n\r\n[DepthFigure]\r\nMean=0\r\nHalf=0\r\nFit=0\r\n");
    // The three zeros in the INI must give exactly the picture of --depth-lines none. The run
    // after it shows the other direction: the command line brings the lines back in spite of the
    // INI, and the order of the names makes no difference.
    EXPECT_EQ(picture("remembered.png", {}), none);
    EXPECT_EQ(picture("asked.png", {"--depth-lines", "mean,fit,half"}), all);

    r = run({tvg, "--depth-figure", path("d.pdf"), "--depth-lines", "mean,avg"});
    EXPECT_EQ(r.status, kBatchUsage);
    EXPECT_NE(r.err.find("--depth-lines には mean, half, fit をカンマで区切って (または none を) 指定してください: mean,avg"),
              std::string::npos)
        << r.err;
    r = run({tvg, "--depth-figure", path("d.txt")});
    EXPECT_EQ(r.status, kBatchUsage);
}

// The ground constants: the CSV in CP932 with CR LF, its two blocks, the
// design N as remembered or as --design-n says; the page as a PDF.
TEST_F(BatchTest, DesignValuesAndPage) {
    const std::string tvg = saveProject();
    Outcome r = run({tvg, "--design-values", path("g.csv"), "--design-page", path("g.pdf")});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    std::string text;
    ASSERT_TRUE(readTextFile(path("g.csv"), text));
    EXPECT_EQ(text.rfind("地層名,土質,標本数,平均Ｎ値,標準偏差,設計用Ｎ値,φ道示H8(度),φ大崎(度),qu(kN/m2),c(kN/m2),E0(kN/m2),Vs(m/s),"
                         "φ道示H14(度),qu土質試験(kN/m2),qu試料数,備考\r\n", 0),
              0u);
    // The second table starts after one empty line, so its heading is searched for together with
    // the two line ends before it. This is also the place where rows() below cuts the text.
    const size_t gap = text.find("\r\n\r\n孔名,基盤面深度(m),TG(s),地盤種別,備考\r\n");
    ASSERT_NE(gap, std::string::npos) << text;
    // The first LF must come directly after the first CR. A bare LF in the heading would be found
    // earlier and make the two positions differ.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);  // CR LF lines
    const PdfInfo info = pdfInfo(path("g.pdf"));
    EXPECT_GE(info.pages, 1);
    EXPECT_EQ(info.size, "595 x 842");

    // every stratum row: the design N equals the mean with --design-n mean
    auto rows = [&](const std::string& csv) {
        // Turns the first table into rows of fields. The text is cut at the empty line, split at
        // LF, rid of the CR and split at the commas; then the heading is dropped, so index 0 is
        // the first stratum. The cut takes the CR of the last row away already, which is why a CR
        // is removed only where there is one.
        std::vector<std::vector<std::string>> out;
        for (const std::string& line : splitText(csv.substr(0, csv.find("\r\n\r\n")), '\n')) {
            std::string l = line;
            if (!l.empty() && l.back() == '\r') l.pop_back();
            out.push_back(splitText(l, ','));
        }
        out.erase(out.begin());
        return out;
    };
    r = run({tvg, "--design-values", path("m.csv"), "--design-n", "mean"});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    std::string mean;
    ASSERT_TRUE(readTextFile(path("m.csv"), mean));
    const auto meanRows = rows(mean), halfRows = rows(text);
    ASSERT_FALSE(meanRows.empty());
    ASSERT_EQ(meanRows.size(), halfRows.size());
    for (size_t i = 0; i < meanRows.size(); ++i) {
        // Field 3 is the mean N, field 4 the standard deviation and field 5 the design N, counted
        // from 0 in the heading checked above.
        EXPECT_EQ(meanRows[i][5], meanRows[i][3]) << i;
        // The default design N is the mean less half the standard deviation, so a mean of 20 with
        // a deviation of 6 gives 17. With a deviation of 0.00 or none at all the two values may
        // agree, and such rows are left out of the comparison.
        if (halfRows[i][4] != "0.00" && !halfRows[i][4].empty()) {
            EXPECT_NE(halfRows[i][5], halfRows[i][3]) << i;
        }
    }
    // remembered
    settings("ExpSummary=1\r\n\r\n[GroundConstants]\r\nDesignN=1\r\n");
    r = run({tvg, "--design-values", path("r.csv")});
    std::string remembered;
    ASSERT_TRUE(readTextFile(path("r.csv"), remembered));
    // DesignN=1 in the INI has to give the same file, byte for byte once decoded, as --design-n
    // mean. That makes it the remembered form of that option.
    EXPECT_EQ(remembered, mean);

    r = run({tvg, "--design-values", path("x.csv"), "--design-n", "avg"});
    EXPECT_EQ(r.status, kBatchUsage);
    EXPECT_NE(r.err.find("--design-n には half|mean のいずれかを指定してください: avg"), std::string::npos) << r.err;
}

// A settings "file" that is a device or a folder is named as such.
TEST_F(BatchTest, SettingsThatAreNoRegularFile) {
    const std::string tvg = saveProject();
    // /dev/null can be opened and reads as empty, and would otherwise pass for a settings file
    // with nothing in it. path("") is the temporary folder itself. Both must be refused by what
    // they are, with the path quoted as given.
    for (const std::string& settings : {std::string("/dev/null"), path("")}) {
        const Outcome r = run({tvg, "--settings", settings, "--list", path("l.csv")});
        EXPECT_EQ(r.status, kBatchFailed) << settings;
        EXPECT_NE(r.err.find("読み込めません: " + settings + "（通常のファイルではありません）"), std::string::npos) << r.err;
    }
}

// The program itself: every option reaches the command, also the ones Qt
// would take for itself (--title on an X11 desktop, --style anywhere).
TEST_F(BatchTest, ProgramKeepsOptionsThatQtKnows) {
    const std::string tvg = saveProject();
    // Starts the built program as a separate process, because only there does a Qt application
    // object see the arguments; run() never passes through it. Qt tries the platforms in the order
    // listed, so offscreen serves where no X11 display can be reached.
    auto runProgram = [&](const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb;offscreen"));  // xcb first, as on a desktop
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(NCHI_BATCH_PROGRAM), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.exitCode();
    };
    const QString list = QString::fromStdString(path("t.csv"));
    // The settings file has to be named here. run() passes the temporary folder as the program's
    // folder, but the real program has its own.
    const QStringList common{QString::fromStdString(tvg), QStringLiteral("--settings"),
                             QString::fromStdString(path("NCHISET.INI")), QStringLiteral("--list"), list};
    EXPECT_EQ(runProgram(common + QStringList{QStringLiteral("--title"), QStringLiteral("TITLE-X")}), kBatchOk);
    // The title must be the first line of the list. Had Qt taken --title for its window, the list
    // would begin with the default title.
    EXPECT_EQ(readBytes(path("t.csv")).rfind("TITLE-X\r\n", 0), 0u);
    // The command has no --style option, so the right answer is a usage error. A status of 0 would
    // mean that Qt had removed the option and its value before the command saw them.
    EXPECT_EQ(runProgram(common + QStringList{QStringLiteral("--style"), QStringLiteral("fusion")}), kBatchUsage);
}

// Without a named stratum the list is still written, as the export window
// writes it; a list part that ends empty is reported. The figure and the
// sheet are refused.
TEST_F(BatchTest, NoNamedStratum) {
    for (StratumSetting& s : project.Strata) s.Name.clear();
    const std::string tvg = saveProject();
    AppSettings settings;
    NchiProject read;
    // The expected list is built with the library calls themselves: defaults first, then the INI
    // on top, as ReadAppSettings needs values to start from. It also wants a project to read into;
    // that one is only a receiver, and the statistics come from the fixture's own project.
    SetDefaults(settings, read);
    ASSERT_TRUE(ReadAppSettings(path("NCHISET.INI"), settings, read));
    const StatisticsResult stats = RunStatistics(project, settings.MaxData);
    // Writes the list for one sort type and returns its bytes. Each call overwrites expected.csv,
    // so the result has to be compared as a string and not through the file.
    auto expected = [&](int sortType) {
        ListOptions o = ListOptionsFrom(settings, project);
        o.SortType = sortType;
        const std::string file = path("expected.csv");
        // Starts as "?" so that the empty string checked below must have been set by
        // WriteListFile. An empty last line is what marks a list part without data.
        std::string last = "?";
        EXPECT_TRUE(WriteListFile(file, o, project, stats, &last));
        EXPECT_EQ(last, "");
        return readBytes(file);
    };

    // by stratum: the title and the summary heading only; every layer name
    // is left out: B-1 砂質土 2 tests, 粘性土 3; No.12 砂質土 2, 礫質土 2
    const std::string unclassified = "未分類の地層: 3 名、9 試験\n";
    Outcome r = run({tvg, "--list", path("s.csv")});
    EXPECT_EQ(r.status, kBatchFailed);
    // 2 + 3 + 2 + 2 = 9 tests, and three names because 砂質土 occurs in both borings and is counted
    // once. The status is 1 although the file has been written.
    EXPECT_EQ(r.err, unclassified + "データがありません。\n");
    const std::string byStratum = readBytes(path("s.csv"));
    EXPECT_EQ(byStratum, expected(0));
    EXPECT_EQ(std::count(byStratum.begin(), byStratum.end(), '\n'), 6) << byStratum;

    // by boring: every test is listed, then the empty line that ends the
    // list part when no stratum has statistics
    r = run({tvg, "--list", path("b.csv"), "--by-boring"});
    EXPECT_EQ(r.status, kBatchFailed);
    EXPECT_EQ(r.err, unclassified + "データがありません。\n");
    const std::string byBoring = readBytes(path("b.csv"));
    EXPECT_EQ(byBoring, expected(1));
    EXPECT_NE(byBoring.find("B-1,1.15"), std::string::npos) << byBoring;
    EXPECT_NE(byBoring.find("No.12,14.00"), std::string::npos) << byBoring;

    for (const std::string option : {"--figure", "--sheet"}) {
        SCOPED_TRACE(option);
        const std::string out = path("out.pdf");
        // Without a named stratum the figure and the sheet have nothing to classify by. They are
        // refused with a message of their own, and no empty file is left.
        r = run({tvg, option, out});
        EXPECT_EQ(r.status, kBatchFailed);
        EXPECT_EQ(r.err, "層別設定を行ってください｡\n");
        EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
    }
    // with the list asked too, the list is still written
    r = run({tvg, "--figure", path("f.pdf"), "--list", path("l.csv")});
    EXPECT_EQ(r.status, kBatchFailed);
    // The whole error text fixes the order too: the refusal of the figure comes before the two
    // messages of the list.
    EXPECT_EQ(r.err, "層別設定を行ってください｡\n" + unclassified + "データがありません。\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("f.pdf"))));
    EXPECT_EQ(readBytes(path("l.csv")), byStratum);
}


// A project made on Windows, copied with its files: the files are found
// beside it, each replacement named on standard error, the outputs as with
// the right names.
TEST_F(BatchTest, WindowsFileNamesAreFoundBesideTheProject) {
    const std::string tvg = saveProject();
    // The same project with its proper paths gives the list that the moved project has to
    // reproduce.
    const Outcome right = run({tvg, "--list", path("right.csv"), "--csv"});
    ASSERT_EQ(right.status, kBatchOk) << right.err;

    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data")));
    for (const char* f : {"B-1.NCH", "B-1.CLM", "No12.NCH"})
        ASSERT_TRUE(QFile::copy(QString::fromStdString(test::kListDataDir + f), QString::fromStdString(path(f))));
    // Placed in a subfolder and in small letters, so finding it for No12.CLM needs a search below
    // the project's folder that ignores case.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(test::kListDataDir + "No12.CLM"),
                            QString::fromStdString(path("data/no12.clm"))));
    // An absolute Windows path whose folder does not exist here, next to a plain name beside the
    // project. The second is found where it is expected and so must not appear among the messages.
    project.Borings[0] = {"C:\\調査\\B-1.NCH", "B-1.CLM"};  // the second relative to the project
    project.Borings[2] = {"C:\\調査\\No12.NCH", "D:\\old\\No12.CLM"};
    const std::string moved = saveProject("moved.TVG");
    const Outcome r = run({moved, "--list", path("moved.csv"), "--csv"});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    // Exactly three replacements, in the order of the slots and with the N-value file before the
    // stratum file. Each line gives the path as stored in the project and the file used in its
    // place.
    EXPECT_EQ(r.err, "見つからないため同じ名前のファイルを使います: C:\\調査\\B-1.NCH → " + path("B-1.NCH") +
                         "\n見つからないため同じ名前のファイルを使います: C:\\調査\\No12.NCH → " + path("No12.NCH") +
                         "\n見つからないため同じ名前のファイルを使います: D:\\old\\No12.CLM → " + path("data/no12.clm") +
                         "\n");
    EXPECT_EQ(readBytes(path("moved.csv")), readBytes(path("right.csv")));
}

// A project naming the borings' exchange data (XML) as their N-value and
// stratum files gives the figure, the sheet and the list of the same data
// typed in .NCH/.CLM files.
TEST_F(BatchTest, ExchangeDataGivesTheOutputsOfTheSameNchAndClmFiles) {
    const std::string xmlDir = std::string(NCHI_TEST_DATA) + "/xml/";
    // Saves the project as it is at the time of the call and makes all three outputs under the
    // given name. It is called once before and once after the file names are exchanged, so the two
    // sets differ in their inputs only.
    auto outputs = [&](const std::string& name) {
        const std::string tvg = saveProject(name + ".TVG");
        const Outcome r = run({tvg, "--figure", path(name + "-f.png"), "--dpi", "50", "--sheet",
                               path(name + "-s.png"), "--list", path(name + ".csv"), "--by-boring", "--csv"});
        EXPECT_EQ(r.status, kBatchOk) << r.err;
        EXPECT_EQ(r.err, "");
    };
    outputs("nch");
    // The same XML file is given twice, once as the N-value file and once as the stratum file,
    // since it carries both kinds of data. Slots 0 and 2 are the ones the fixture fills.
    project.Borings[0] = {xmlDir + "B-1.xml", xmlDir + "B-1.xml"};
    project.Borings[2] = {xmlDir + "No12.xml", xmlDir + "No12.xml"};
    outputs("xml");

    EXPECT_EQ(readBytes(path("xml.csv")), readBytes(path("nch.csv")));
    const QImage figure(QString::fromStdString(path("xml-f.png")));
    // Checked first because two pictures that could not be loaded would also compare as equal.
    ASSERT_FALSE(figure.isNull());
    EXPECT_EQ(figure, QImage(QString::fromStdString(path("nch-f.png"))));
    // The sheet is asked for as xml-s.png and found as xml-s-1.png, as pages of a picture are
    // numbered.
    const QImage sheet(QString::fromStdString(path("xml-s-1.png")));
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet, QImage(QString::fromStdString(path("nch-s-1.png"))));
}

// An output registered the way a new one is gets its option, its help line,
// its formats checked and its file written, after the figure and the sheet.
TEST_F(BatchTest, RegisteredOutputGetsItsOption) {
    // Kept in a variable for the whole test so that the registration covers each run below. A
    // temporary without a name would be gone at the end of its own line.
    const test::DummyRegistration dummy;
    const std::string tvg = saveProject();

    const Outcome help = run({"--help"});
    const size_t sheet = help.out.find("  --sheet FILE"), option = help.out.find("  --dummy FILE         二つの箱");
    EXPECT_NE(option, std::string::npos) << help.out;
    // Compares places in the help text: the new option has to stand after --sheet and before
    // --list. A missing --sheet line gives the largest possible position and fails here as well.
    EXPECT_LT(sheet, option);
    EXPECT_LT(option, help.out.find("  --list FILE"));

    Outcome r = run({tvg, "--dummy", path("d.svg")});
    EXPECT_EQ(r.status, kBatchUsage);
    EXPECT_NE(r.err.find("--dummy のファイルの拡張子は .pdf か .png です: " + path("d.svg")), std::string::npos) << r.err;
    r = run({tvg});
    // The message of a run without outputs is built from the registered ones, so --dummy appears
    // by itself, after the page outputs and before the data files.
    EXPECT_NE(r.err.find("(--figure, --sheet, --depth-figure, --design-page, --liquefaction-page, --lab-page, --log-page, "
                         "--section-page, --dummy, --design-values, --liquefaction, --write-soil-table, --write-groundwater, "
                         "--lab-table, --xlsx, --list, --section-dxf, --write-groups, --print)"),
              std::string::npos)
        << r.err;

    // its own paper, A5 landscape, whatever the remembered paper
    r = run({tvg, "--dummy", path("d.pdf")});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    const PdfInfo info = pdfInfo(path("d.pdf"));
    EXPECT_EQ(info.pages, 2);
    // A5 landscape is 210 x 148 mm, which gives 595 x 420 points. No --paper was given, so the
    // size can only come from the output itself.
    EXPECT_EQ(info.size, "595 x 420");
    r = run({tvg, "--dummy", path("d.png"), "--dpi", "50", "--figure", path("f.png")});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    // The two pages of the dummy become numbered pictures, while the figure, which has one page by
    // nature, keeps its name.
    for (const char* file : {"d-1.png", "d-2.png", "f.png"})
        EXPECT_FALSE(QImage(QString::fromStdString(path(file))).isNull()) << file;
}

// --- delivered boring folders ------------------------------------------------------

namespace {

// The delivered sets beside the repository; empty when they are not there.
std::string sharedDeliverySets() {
    // The path is made canonical, free of links and dots, because the tests compare it as text
    // with the full paths stored in the saved project. An empty result tells the tests to skip, so
    // a checkout without these sets does not fail.
    const QDir sets(QStringLiteral(NCHI_SHARED_DELIVERY));
    return sets.exists() ? sets.canonicalPath().toStdString() : std::string();
}

}  // namespace

// Every delivered set in one call: the project saved naming the files by
// full path, a figure of one page, the left-out borings on standard error.
TEST_F(BatchTest, FromDeliveryOnEverySet) {
    const std::string sets = sharedDeliverySets();
    if (sets.empty()) GTEST_SKIP() << "the delivered sets are not at " << NCHI_SHARED_DELIVERY;
    struct Case {
        const char* set;
        size_t borings;
        const char* firstFile;
        // The whole of standard error for the set, empty when nothing was left out. Borings not
        // taken come first, then laboratory data that could not be read for borings that were
        // taken.
        std::string err;
        int samples;  // laboratory samples of the borings taken
    };
    // Where the first boring of the index has no file, the second moves up into the first slot.
    // That is why firstFile is BED0002.XML for a set whose BED0001.XML is reported as absent.
    const std::vector<Case> cases = {
        {"18000134652001719", 17, "BED0002.XML",
         "次のボーリングは取り込みませんでした。\n"
         "西原溜池中央部（BED0001.XML）: ファイルがありません\n"
         "防ケ谷二号堤中央部（BED0009.XML）: ファイルがありません\n"
         "山上堤下流部（BED0015.XML）: ファイルがありません\n"
         "土質試験で取り込まなかったもの:\n成願寺堤中央部（BED0018.XML）: STB0018.XML がありません\n",
         63},
        {"18000103101902331", 3, "BED0001.XML",
         "次のボーリングは取り込みませんでした。\nBP2-2（BED0003.XML）: ファイルがありません\n", 0},
        {"18000210542031650", 7, "BED0001.XML", "", 5},
        {"18000210542031650-sjis", 7, "BED0001.XML", "", 0},
        {"18000230652004105", 4, "BED0001.XML",
         "土質試験で取り込まなかったもの:\nR2 BV-3(別孔)（BED0004.XML）: STB0004.XML がありません\n", 5},
        {"18000134652001349", 1, "BED0002.XML", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        const std::string name = c.set;
        const std::string data = sets + "/" + name + "/BORING/DATA/";
        const Outcome r = run({"--from-delivery", sets + "/" + name, "--save-project", path(name + ".TVG"), "--figure",
                               path(name + ".pdf"), "--list", path(name + ".csv"), "--lab-table", path(name + "-lab.csv")});
        EXPECT_EQ(r.status, kBatchOk) << r.err;
        EXPECT_EQ(r.err, c.err);
        NchiProject saved;
        ASSERT_TRUE(ReadSettingsFile(path(name + ".TVG"), saved));
        size_t named = 0;
        // Counts the slots with an N-value file, as the project has a fixed number of slots and
        // the unused ones stay empty.
        for (const BoringSlot& slot : saved.Borings) named += slot.NFile.empty() ? 0 : 1;
        EXPECT_EQ(named, c.borings);
        EXPECT_EQ(saved.Borings[0].NFile, data + c.firstFile);
        // One exchange file serves as both the N-value and the stratum file of its boring.
        EXPECT_EQ(saved.Borings[0].ClmFile, data + c.firstFile);
        EXPECT_GT(NamedStrataCount(saved), 0);
        EXPECT_EQ(saved.FigName, kDefaultFigName);
        EXPECT_EQ(pdfInfo(path(name + ".pdf")).pages, 1);
        EXPECT_NE(readBytes(path(name + ".csv")), "<missing>");
        // a line per sample under the heading, in CP932
        const std::string lab = readBytes(path(name + "-lab.csv"));
        // One line end per sample and one for the heading, so a set without samples still gives a
        // file with one line.
        EXPECT_EQ(std::count(lab.begin(), lab.end(), '\n'), c.samples + 1);
        EXPECT_TRUE(lab.starts_with(*encodeCp932("ボーリングファイル,孔名,試料番号,")));
        for (size_t f = 0; f < kSlotCount; ++f)
            if (!saved.Borings[f].LabFile.empty()) {
                // Only slots with a laboratory file are looked at. A boring whose laboratory file
                // is absent must have been left without a name and not with a path that leads
                // nowhere.
                EXPECT_TRUE(std::filesystem::exists(saved.Borings[f].LabFile)) << saved.Borings[f].LabFile;
            }
    }
    // the Shift_JIS twin lists the same text
    EXPECT_EQ(readBytes(path("18000210542031650-sjis.csv")), readBytes(path("18000210542031650.csv")));
}

// Exit statuses: 0 with at least one boring taken (the project saved, also
// without any output asked), 1 when none could be taken or the folder holds
// no delivery (nothing saved).
TEST_F(BatchTest, FromDeliveryExitStatuses) {
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("none/BORING/DATA")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("one/BORING/DATA")));
    const std::string index =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BORING DTD_version=\"1.50\">\n"
        "<ボーリング情報><ボーリング名>A</ボーリング名><ボーリング交換用データ>"
        "<ボーリング交換用データファイル名>BED0001.XML</ボーリング交換用データファイル名></ボーリング交換用データ></ボーリング情報>\n"
        "<ボーリング情報><ボーリング名>B</ボーリング名><ボーリング交換用データ>"
        "<ボーリング交換用データファイル名>BED0002.XML</ボーリング交換用データファイル名></ボーリング交換用データ></ボーリング情報>\n"
        "</BORING>\n";
    // Both sets have the same index of two borings, A and B, but "none" has no data files at all.
    // "one" gets only the file of B below, so it shows a delivery that can be used in part.
    for (const char* set : {"none", "one"}) {
        QFile f(QString::fromStdString(path(std::string(set) + "/BORING/BORING.XML")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(index.data(), static_cast<qint64>(index.size()));
    }
    ASSERT_TRUE(QFile::copy(QStringLiteral(NCHI_TEST_DATA "/xml/B-1.xml"),
                            QString::fromStdString(path("one/BORING/DATA/BED0002.XML"))));

    Outcome r = run({"--from-delivery", path("none"), "--save-project", path("none.TVG"), "--list", path("n.csv")});
    EXPECT_EQ(r.status, kBatchFailed);
    // Every boring left out is listed with its reason before the closing message. Neither the
    // project nor the list may appear, since there is nothing to put into them.
    EXPECT_EQ(r.err, "次のボーリングは取り込みませんでした。\nA（BED0001.XML）: ファイルがありません\n"
                     "B（BED0002.XML）: ファイルがありません\n取り込めるボーリングがありません: " +
                         path("none") + "\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("none.TVG"))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("n.csv"))));

    r = run({"--from-delivery", path("nowhere"), "--save-project", path("x.TVG")});
    EXPECT_EQ(r.status, kBatchFailed);
    EXPECT_NE(r.err.find("ボーリング交換用データのフォルダが見つかりません"), std::string::npos) << r.err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("x.TVG"))));

    // outputs of a delivered set without saving its project: the outputs
    // are written, no project file
    r = run({"--from-delivery", path("one"), "--list", path("unsaved.csv")});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path("unsaved.csv"))));
    // Searches for any project file in the folder. The check works because the runs before it
    // saved none and this test has not called saveProject.
    EXPECT_TRUE(QDir(QString::fromStdString(path(""))).entryList({QStringLiteral("*.TVG")}, QDir::Files).isEmpty());

    // the BORING.XML itself, no output asked: the project alone
    r = run({"--from-delivery", path("one/BORING/BORING.XML"), "--save-project", path("one.TVG")});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_EQ(r.err, "次のボーリングは取り込みませんでした。\nA（BED0001.XML）: ファイルがありません\n");
    NchiProject saved;
    ASSERT_TRUE(ReadSettingsFile(path("one.TVG"), saved));
    // A was left out, so B takes the first slot and the second stays empty: the taken borings are
    // moved together and leave no gap for A.
    EXPECT_EQ(saved.Borings[0].NFile, path("one/BORING/DATA/BED0002.XML"));
    EXPECT_EQ(saved.Borings[1].NFile, "");
    // the proposal on B-1.xml's layers (砂質土, 粘性土) names the strata
    EXPECT_EQ(saved.Strata[0].Name, "粘性土");
    EXPECT_EQ(saved.Strata[1].Name, "砂質土");
    // the project cannot be saved: the outputs are still written, the status tells
    r = run({"--from-delivery", path("one"), "--save-project", path("no/such/folder/p.TVG"), "--list", path("o.csv")});
    // A project that cannot be saved counts as one failed output. The run goes on with the project
    // in memory, so the list is still made.
    EXPECT_EQ(r.status, kBatchFailed);
    EXPECT_NE(r.err.find("書き込めません: " + path("no/such/folder/p.TVG")), std::string::npos) << r.err;
    EXPECT_NE(readBytes(path("o.csv")), "<missing>");

    // --groups names the strata instead of the proposal; what it leaves out is reported
    ASSERT_TRUE(writeTextFile(path("g.csv"), "層名,地層名\r\n粘性土,細粒土\r\n"));
    r = run({"--from-delivery", path("one"), "--save-project", path("g.TVG"), "--groups", path("g.csv")});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    // Only 粘性土 is in the table, so 砂質土 with its two tests remains unclassified. This is a message
    // and not a failure: the status stays 0.
    EXPECT_EQ(r.err, "次のボーリングは取り込みませんでした。\nA（BED0001.XML）: ファイルがありません\n"
                     "未分類の地層: 1 名、2 試験\n");
    ASSERT_TRUE(ReadSettingsFile(path("g.TVG"), saved));
    EXPECT_EQ(saved.Strata[0].Name, "細粒土");
    // The project variable still held the strata of the earlier read, where the second one was
    // named. The empty name shows that the table replaces the proposal, and that reading leaves
    // nothing behind of the old contents.
    EXPECT_EQ(saved.Strata[1].Name, "");
    // a table that cannot be used saves nothing
    r = run({"--from-delivery", path("one"), "--save-project", path("h.TVG"), "--groups", path("none.csv")});
    // A table that cannot be read is treated like a wrong command line, with status 2, and is
    // checked before the project is saved.
    EXPECT_EQ(r.status, kBatchUsage);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("h.TVG"))));
}

// --groups applies a table before the outputs, --write-groups writes the
// project's table; written and read again it gives the same table. A name
// with a comma is quoted.
TEST_F(BatchTest, GroupsTableAppliedAndWritten) {
    // With all strata unnamed, the names in the result can come only from the table.
    for (StratumSetting& s : project.Strata) s.Name.clear();
    const std::string tvg = saveProject();
    // Two layers share one stratum whose name contains a comma. The quotes are needed in the file
    // and must not become part of the name, which the search in the list below checks.
    const std::string table = "層名,地層名\r\n砂質土,\"砂,礫\"\r\n礫質土,\"砂,礫\"\r\n粘性土,細粒土\r\n";
    ASSERT_TRUE(writeTextFile(path("g.csv"), table));
    Outcome r = run({tvg, "--groups", path("g.csv"), "--write-groups", path("w.csv"), "--list", path("l.csv")});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_EQ(r.err, "");  // every name is taken
    std::string written;
    ASSERT_TRUE(readTextFile(path("w.csv"), written));
    EXPECT_EQ(written, "層名,地層名\r\n砂質土,\"砂,礫\"\r\n礫質土,\"砂,礫\"\r\n粘性土,細粒土\r\n");
    EXPECT_NE(readBytes(path("l.csv")).find(*encodeCp932("砂,礫")), std::string::npos);
    // the written table read into the same project writes itself again
    r = run({tvg, "--groups", path("w.csv"), "--write-groups", path("w2.csv")});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    // Writing and reading must not change the table, or a user who edits the written file would
    // lose something each time round.
    EXPECT_EQ(readBytes(path("w2.csv")), readBytes(path("w.csv")));

    // a table naming one stratum: the others are reported once
    ASSERT_TRUE(writeTextFile(path("one.csv"), "層名,地層名\r\n粘性土,細粒土\r\n"));
    r = run({tvg, "--groups", path("one.csv"), "--list", path("l.csv")});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    // 砂質土 with 2 + 2 tests and 礫質土 with 2 make two names and six tests. It also shows that the
    // earlier runs did not change the project file: --groups works on the project in memory, and
    // on disk the strata are still unnamed.
    EXPECT_EQ(r.err, "未分類の地層: 2 名、6 試験\n");
}

// A table that cannot be used stops the run with status 2 before any
// output, naming the file and the line.
TEST_F(BatchTest, GroupsTableRefused) {
    const std::string tvg = saveProject();
    std::string many = "層名,地層名\r\n";
    for (int i = 1; i <= 17; ++i) many += "L" + std::to_string(i) + ",S" + std::to_string(i) + "\r\n";
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a layer twice", "層名,地層名\r\n砂質土,粗粒土\r\n粘性土,細粒土\r\n砂質土,細粒土\r\n",
         "層名「砂質土」が二度あります（2行目にもあります）（4行目、1項目）"},
        // four strata are named already: S17 is the first one left out
        {"too many strata", many, "地層が20を超えます（「S17」から後は入りません）（18行目、2項目）"},
        {"no such file", "", "ファイルが見つかりません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string table = path("bad.csv");
        // The same file name is used for all cases, so the table of the one before has to go. The
        // last case has no text and writes no file, which makes it the test of an absent table.
        QFile::remove(QString::fromStdString(table));
        if (!c.text.empty()) {
            ASSERT_TRUE(writeTextFile(table, c.text));
        }
        const Outcome r = run({tvg, "--groups", table, "--list", path("x.csv"), "--write-groups", path("xw.csv")});
        EXPECT_EQ(r.status, kBatchUsage);
        // One message and no usage hint, although the status is that of a usage error. The fault
        // lies in the file and not in the options.
        EXPECT_EQ(r.err, "nchi-batch: 層名と地層名の表を使えません: " + table + ": " + c.message + "\n");
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path("x.csv"))));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path("xw.csv"))));
    }
}

// The liquefaction check of the list fixture with its inputs from the
// command line (worked out by hand: tests/core/liquefaction_test.cpp has the
// formulas; here khgL 0.4, type I, hw 1.0 and 2.0):
//   B-1 x 1.30 (砂質土, N 10, Fc 10): σv = 18 + 19 × 0.3 = 23.7, σ'v = 20.76,
//     N1 = Na = 1700/90.76 = 18.73, RL = 0.2945, L = 0.981 × 0.4 × 23.7/20.76 = 0.448,
//     FL = 0.658; Δx from 0.8 (clipped to hw 1.0) to (1.3 + 2.3)/2 = 1.8: 0.8
//     PL = 0.3422 × 9.35 × 0.8 = 2.56: 低い
//   B-1 x 3.225: 60 blows in 15 cm, N 120 capped at 50 by 粘性土; the 50/0 at 4.15 is no row
//   No.12 x 12.30 (礫質土, D50 3 mm: gravel, γ 19/20): Na = (1 − 0.36 log10 1.5) × 24.28 = 22.74
//   No.12 x 14.15 lies below every layer: 不明
//   No.12 PL = 0.1958 × 8.7 × 5.45 + 0.3761 × 3.85 × 5.775 = 9.284 + 8.363 = 17.65: 極めて高い
TEST_F(BatchTest, LiquefactionCsvWithItsInputsFromTheCommandLine) {
    const std::string tvg = saveProject();
    // The last columns of the table may be left out altogether, and a single field may be empty,
    // as D50 is for 砂質土. 粘性土 has no row, which is allowed too and leaves its values unset.
    ASSERT_TRUE(writeTextFile(path("soil.csv"), "地層名,γt,γsat,Fc,D50\r\n砂質土,18,19,10,\r\n礫質土,19,20,5,3\r\n"));
    // The number is the slot counted from 1: 1 is B-1 in Borings[0] and 3 is No.12 in Borings[2].
    // Without a third column the water level at the time of the survey is taken as equal to the
    // groundwater level, which is why the expected table shows 1.00,1.00 and 2.00,2.00.
    ASSERT_TRUE(writeTextFile(path("water.csv"), "番号,地下水位\r\n1,1.0\r\n3,2\r\n"));
    const Outcome r = run({tvg, "--liquefaction", path("l.csv"), "--soil-table", path("soil.csv"), "--groundwater",
                           path("water.csv"), "--khg", "0.4", "--earthquake", "1"});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    // Tests that are not assessed keep their place, with the calculated fields empty and the
    // reason in the judgement column. The PL of a boring in the lower table is the sum of the last
    // column of its rows: 1.70 + 14.48 = 16.18 for No.12 and 2.56 + 0.00 = 2.56 for B-1.
    const std::string expected =
        "孔名,深度(m),地層名,土質,N,σv(kN/m2),σ'v(kN/m2),σ'vb(kN/m2),N1,φ道示H14(度),Fc(%),Ip,D50(mm),D10(mm),土質試験,"
        "Na,RL,cw,R,rd,L,FL,DE,判定,層厚(m),PL寄与\r\n"
        "B-1,1.30,砂質土,砂質土,10.00,23.7,20.8,20.8,18.73,33.72,10.00,,,,,18.73,0.295,1.00,0.295,0.981,0.448,0.658,0.333,"
        "液状化する,0.80,2.56\r\n"
        "B-1,2.30,砂質土,砂質土,25.00,42.7,30.0,30.0,42.52,38.12,10.00,,,,,42.52,6.092,1.00,6.092,0.966,0.550,11.067,1.000,"
        "液状化しない,0.70,0.00\r\n"
        "B-1,3.23,粘性土,粘性土,50.00,60.3,38.5,38.5,78.36,,,,,,,,,,,,,,,粘性土,,\r\n"
        "B-1,5.30,粘性土,粘性土,8.00,99.7,57.6,57.6,10.66,,,,,,,,,,,,,,,粘性土,,\r\n"
        "No.12,1.15,砂質土,砂質土,5.00,20.7,20.7,20.7,9.37,,10.00,,,,,,,,,,,,,地下水位以浅,,\r\n"
        "No.12,2.60,砂質土,砂質土,15.00,47.4,41.5,41.5,22.87,35.67,10.00,,,,,22.87,0.353,1.00,0.353,0.961,0.439,0.804,1.000,"
        "液状化する,1.00,1.70\r\n"
        // the gravel's test counts its whole layer below the water: (1 − 0.624)(10 − 6.15) × 10.00 = 14.48
        "No.12,12.30,礫質土,砂質土,30.00,241.0,140.1,140.1,24.28,36.31,5.00,,3.00,,,22.74,0.350,1.00,0.350,0.816,0.561,0.624,"
        "0.667,液状化する,10.00,14.48\r\n"
        "No.12,14.15,,不明,20.00,276.9,157.8,157.8,14.93,,,,,,,,,,,,,,,不明,,\r\n"
        "\r\n"
        "孔名,地下水位(GL-m),調査時水位(GL-m),地盤種別,khgL,PL,液状化の危険度\r\n"
        "B-1,1.00,1.00,I,0.400,2.56,低い\r\n"
        "No.12,2.00,2.00,II以上,0.400,16.18,極めて高い\r\n";
    EXPECT_EQ(readBytes(path("l.csv")), *encodeCp932(expected));

    // without the inputs: no hw, no khgL, nothing assessed and nothing judged
    EXPECT_EQ(run({tvg, "--liquefaction", path("bare.csv")}).status, kBatchOk);
    std::string bare;
    ASSERT_TRUE(readTextFile(path("bare.csv"), bare));
    // The values given to the first run applied to that run only, so this one has none of them.
    // B-1 still has its ground type, which does not depend on them, but water levels, khgL and PL
    // stay empty and the judgement gives the missing khgL as the reason.
    EXPECT_NE(bare.find("\r\nB-1,,,I,,,判定不能（khgL未入力）\r\n"), std::string::npos) << bare;

    // khgL from the region class and each boring's ground type, in the edition asked:
    // 2012 class B (cz 0.85), type I: B-1 (I) 0.85 × 0.50 = 0.425, No.12 (II以上 as II) 0.85 × 0.45 = 0.3825
    EXPECT_EQ(run({tvg, "--liquefaction", path("r.csv"), "--soil-table", path("soil.csv"), "--groundwater",
                   path("water.csv"), "--region-class", "B", "--edition", "2012"})
                  .status,
              kBatchOk);
    std::string region;
    ASSERT_TRUE(readTextFile(path("r.csv"), region));
    EXPECT_NE(region.find("\r\nB-1,1.00,1.00,I,0.425,"), std::string::npos) << region;
    // 0.3825 is printed with three decimals as 0.383. The line begins at the CR LF before it, so
    // the text is sure to come from the table of borings and not from a test row.
    EXPECT_NE(region.find("\r\nNo.12,2.00,2.00,II以上,0.383,"), std::string::npos) << region;
    // a class of the other edition is refused before anything is written
    const Outcome other = run({tvg, "--liquefaction", path("o.csv"), "--region-class", "A1", "--edition", "2012"});
    EXPECT_EQ(other.status, kBatchUsage);
    EXPECT_NE(other.err.find("地域区分 A1 は平成24年の区分にありません"), std::string::npos) << other.err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("o.csv"))));
}

// A table that cannot be applied stops the run before any output: the file,
// the line and the field are named, the status is 2.
TEST_F(BatchTest, LiquefactionInputsRefused) {
    const std::string tvg = saveProject();
    struct Case {
        const char* name;
        const char* option;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"unknown stratum", "--soil-table", "地層名,γt,γsat,Fc,D50\r\n砂質土,18,19,10,\r\nDg,18,19,,\r\n",
         "層別設定にない地層名です: Dg（3行目、1項目）"},
        {"a row of too many fields", "--soil-table", "地層名,γt,γsat,Fc,D50\r\n砂質土,18,1,9,10,\r\n", "項目が多すぎます（5項目まで）（2行目、6項目）"},
        {"not a number", "--soil-table", "地層名,γt,γsat,Fc,D50\r\n砂質土,18,x,10,\r\n",
         "γsat には数値を指定してください: x（2行目、3項目）"},
        {"γsat lighter than water", "--soil-table", "地層名,γt,γsat,Fc,D50,D10,Ip,洪積層\r\n砂質土,18,9.5,10,,,,\r\n",
         "γsat 9.5 は 9.8 より大きくしてください（2行目、3項目）"},
        {"bad header", "--soil-table", "地層,γt,γsat,Fc,D50\r\n",
         "見出しの行は「地層名,γt,γsat,Fc,D50,D10,Ip,洪積層」としてください（1行目）"},
        {"slot out of range", "--groundwater", "番号,地下水位\r\n1,2\r\n21,3\r\n",
         "番号には 1 から 20 までの整数を指定してください: 21（3行目、1項目）"},
        {"depth too far above the ground", "--groundwater", "番号,地下水位\r\n1,-60\r\n",
         "地下水位 -60 は -50 以上にしてください（2行目、2項目）"},
        {"letters for a depth", "--groundwater", "番号,地下水位,調査時水位\r\n1,2,abc\r\n",
         "調査時水位 には数値を指定してください: abc（2行目、3項目）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string table = path("t.csv");
        ASSERT_TRUE(writeTextFile(table, c.text));
        const Outcome r = run({tvg, c.option, table, "--liquefaction", path("x.csv"), "--list", path("x.txt")});
        EXPECT_EQ(r.status, kBatchUsage);
        // Faults in a table are reported with the file, the line and the field, without the
        // program's name and the usage hint that go with a wrong command line. The status is the
        // same for both.
        EXPECT_EQ(r.err, "読み込めません: " + table + "（" + c.message + "）\n");
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path("x.csv"))));
        // The list needs neither table and could have been written. Its absence shows that the
        // inputs are checked before the first output of any kind.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path("x.txt"))));
    }
    // an absent table
    const Outcome absent = run({tvg, "--groundwater", path("none.csv"), "--liquefaction", path("x.csv")});
    EXPECT_EQ(absent.status, kBatchUsage);
    EXPECT_NE(absent.err.find(path("none.csv")), std::string::npos) << absent.err;
    // the values of the command line are checked with the rest of it
    for (const auto& [args, message] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--earthquake", "3"}, "--earthquake には 1 か 2 を指定してください: 3"},
             {{"--khg", "0"}, "--khg には 0 より大きく 2 以下の数を指定してください: 0"},
             {{"--khg", "2.5"}, "--khg には 0 より大きく 2 以下の数を指定してください: 2.5"},
             {{"--khg", "0.2g"}, "--khg には 0 より大きく 2 以下の数を指定してください: 0.2g"},
             {{"--edition", "2002"}, "--edition には 2012 か 2017 を指定してください: 2002"},
             {{"--region-class", "D"}, "--region-class には A1 A2 B1 B2 C（平成29年）か A B C（平成24年）を指定してください: D"}}) {
        SCOPED_TRACE(message);
        // A sound command line to which each case adds its one wrong value. "0.2g" is among them
        // because the number must take up the whole value: reading only the leading 0.2 would hide
        // the mistake.
        std::vector<std::string> all = {tvg, "--liquefaction", path("x.csv")};
        all.insert(all.end(), args.begin(), args.end());
        const Outcome r = run(all);
        EXPECT_EQ(r.status, kBatchUsage);
        EXPECT_EQ(r.err, "nchi-batch: " + message + "\n使い方は nchi-batch --help で表示します。\n");
    }
}

namespace {

// A small exchange file (3.00) of a boring at a latitude (seconds past
// 36°00') on 139°, its collar and two layers (盛土 to 1 m, 粘土 to 5 m).
std::string sectionBoring(const std::string& name, double latSeconds, double collar) {
    // The numbers pass through std::to_string and so have six decimals, 12.5 becoming 12.500000.
    // The name goes into the XML as it is and must not contain characters such as < or &. The file
    // has layers but no tests, which is enough for a section.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ボーリング情報 DTD_version=\"3.00\"><標題情報>"
           "<調査基本情報><ボーリング名>" + name + "</ボーリング名></調査基本情報>"
           "<経度緯度情報><経度_度>139</経度_度><経度_分>0</経度_分><経度_秒>0</経度_秒><緯度_度>36</緯度_度>"
           "<緯度_分>0</緯度_分><緯度_秒>" + std::to_string(latSeconds) + "</緯度_秒><測地系>2</測地系></経度緯度情報>"
           "<ボーリング基本情報><孔口標高>" + std::to_string(collar) + "</孔口標高></ボーリング基本情報></標題情報><コア情報>"
           "<岩石土区分><岩石土区分_下端深度>1.0</岩石土区分_下端深度><岩石土区分_岩石土名>盛土</岩石土区分_岩石土名></岩石土区分>"
           "<岩石土区分><岩石土区分_下端深度>5.0</岩石土区分_下端深度><岩石土区分_岩石土名>粘土</岩石土区分_岩石土名></岩石土区分>"
           "</コア情報></ボーリング情報>\n";
}

}  // namespace

// --section: every name that cannot be drawn is refused with its reason,
// exit 2, nothing written (no page, no drawing, no project); the names
// that can be are drawn on an A3 (or A4) landscape page and as DXF, and
// the section is kept in the project saved, which draws it again later.
TEST_F(BatchTest, SectionRefusedNameByNameOrDrawnAndKept) {
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("sec/BORING/DATA")));
    const std::string index =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BORING DTD_version=\"2.00\">\n"
        "<ボーリング情報><ボーリング名>P-1</ボーリング名><ボーリング交換用データ><ボーリング交換用データファイル名>"
        "BED0001.XML</ボーリング交換用データファイル名></ボーリング交換用データ></ボーリング情報>\n"
        "<ボーリング情報><ボーリング名>P-2</ボーリング名><ボーリング交換用データ><ボーリング交換用データファイル名>"
        "BED0002.XML</ボーリング交換用データファイル名></ボーリング交換用データ></ボーリング情報>\n"
        "<ボーリング情報><ボーリング名>Q</ボーリング名><ボーリング交換用データ><ボーリング交換用データファイル名>"
        "BED0003.XML</ボーリング交換用データファイル名></ボーリング交換用データ></ボーリング情報>\n"
        "</BORING>\n";
    // Writes below the BORING folder of the set, whose DATA folder must exist already, as QFile
    // makes no folders. A failed ASSERT leaves only the lambda.
    const auto write = [&](const std::string& name, const std::string& text) {
        QFile f(QString::fromStdString(path("sec/BORING/" + name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
    };
    write("BORING.XML", index);
    write("DATA/BED0001.XML", sectionBoring("P-1", 0, 12.5));
    // One second of latitude north of P-1, which is about 31 m on the ground, with a collar 1.5 m
    // lower. The two borings thus have a distance and different elevations to draw.
    write("DATA/BED0002.XML", sectionBoring("P-2", 1, 11.0));
    // Q: a file of the boring B-1 (its own name) without position or collar
    // elevation, and its index gives none
    ASSERT_TRUE(QFile::copy(QStringLiteral(NCHI_TEST_DATA "/xml/B-1.xml"),
                            QString::fromStdString(path("sec/BORING/DATA/BED0003.XML"))));
    const auto exists = [&](const std::string& name) { return QFile::exists(QString::fromStdString(path(name))); };

    // P-1 could be drawn, X-9 is unknown and B-1 has no position. The third boring is asked for by
    // the name in its own file, not by the Q of the index. One bad name is enough to stop the
    // section, but all of them are reported in a single run.
    Outcome r = run({"--from-delivery", path("sec"), "--save-project", path("p.TVG"), "--section", "P-1,X-9,B-1",
                     "--section-page", path("s.pdf"), "--section-dxf", path("s.dxf")});
    EXPECT_EQ(r.status, kBatchUsage);
    EXPECT_NE(r.err.find("--section の断面を作れません:\n  X-9: このボーリングはありません\n"
                         "  B-1: 位置（緯度経度）がありません\n"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(exists("s.pdf") || exists("s.dxf") || exists("p.TVG"));

    // one name only
    r = run({"--from-delivery", path("sec"), "--section", "P-1", "--section-dxf", path("s.dxf")});
    EXPECT_EQ(r.status, kBatchUsage);
    EXPECT_NE(r.err.find("断面には2本以上のボーリングを指定してください"), std::string::npos) << r.err;
    EXPECT_FALSE(exists("s.dxf"));

    // The blank after the comma must not become part of the name, or P-2 would not be found; the
    // saved section below has it without the blank.
    r = run({"--from-delivery", path("sec"), "--save-project", path("p.TVG"), "--section", "P-1, P-2",
             "--section-page", path("s.pdf"), "--section-dxf", path("s.dxf")});
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    const PdfInfo a3 = pdfInfo(path("s.pdf"));
    EXPECT_EQ(a3.pages, 1);
    EXPECT_EQ(a3.size, "1191 x 842");  // A3 landscape, 420 x 297 mm in points
    // The DXF has to state the Japanese code page, so that a CAD program reads the names of
    // borings and layers in the right encoding.
    EXPECT_NE(readBytes(path("s.dxf")).find("ANSI_932"), std::string::npos);
    NchiProject saved;
    ASSERT_TRUE(ReadSettingsFile(path("p.TVG"), saved));
    // The first element is the title, made from the first and the last name; the borings follow in
    // their order along the section. CurrentSection 0 makes it the one shown, and so the one drawn
    // by the next run without --section.
    EXPECT_EQ(saved.Sections[0], (std::vector<std::string>{"P-1～P-2", "P-1", "P-2"}));
    EXPECT_EQ(saved.CurrentSection, 0);

    // the project saved draws its section without --section, on A4 when asked
    r = run({path("p.TVG"), "--section-page", path("s4.pdf"), "--section-paper", "a4"});
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_EQ(pdfInfo(path("s4.pdf")).size, "842 x 595");

    // a project without a section
    const std::string tvg = saveProject();
    // The fixture's project has no section and none is asked for on the command line. This counts
    // as a usage error and not as a failed output, and no empty page is left.
    r = run({tvg, "--section-page", path("none.pdf")});
    EXPECT_EQ(r.status, kBatchUsage);
    EXPECT_NE(r.err.find("断面図を描けません: 断面が指定されていません"), std::string::npos) << r.err;
    EXPECT_FALSE(exists("none.pdf"));
}

// The delivered set of the issue: three borings in a line, drawn on one A3 page.
TEST_F(BatchTest, SectionOfADeliveredSet) {
    const std::string sets = sharedDeliverySets();
    if (sets.empty()) GTEST_SKIP() << "the delivered sets are not at " << NCHI_SHARED_DELIVERY;
    // The path leads to the BORING folder itself and not to the one around it, and no project is
    // saved: a section may be drawn from a delivery directly.
    const Outcome r = run({"--from-delivery", sets + "/18000230652004105/BORING", "--section",
                           "R2 BV-1,R2 BV-2,R2 BV-3", "--section-page", path("s.pdf"), "--section-dxf", path("s.dxf")});
    ASSERT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_EQ(pdfInfo(path("s.pdf")).pages, 1);
    // The last name of the list is looked for, as its presence shows that the drawing goes through
    // to the end of the section.
    EXPECT_NE(readBytes(path("s.dxf")).find("R2 BV-3"), std::string::npos);
}
