#include "batch/export_registry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <new>
#include <sstream>
#include <stdexcept>

#include "core/base/fileio.h"
#include "core/formats/settings_file.h"
#include "core/base/strings.h"
#include "tests/render/list_fixture.h"

using namespace nchi;

namespace {

// An export registered the way a new one is: one ExportKind. It writes one
// line per boring read, "name,tests", and fails when its path says so.
ExportKind testCountsExport() {
    return ExportKind{
        .Option = "test-counts",
        .Help = "孔ごとの試験数 (.svg か .png の名前で)",
        .Formats = {FileFormat::Svg, FileFormat::Png},
        .Project = [](const ProjectExportInput& in, const std::string& path) {
            std::string text;
            for (size_t slot = 0; slot < in.Stats.BoringRows.size(); ++slot)
                if (in.Stats.BoringRows[slot] > 0)
                    text += in.Stats.BoringName[slot] + "," + std::to_string(in.Stats.BoringRows[slot]) + "\r\n";
            const Status st = writeTextFile(path, text);
            if (!st) in.Err << "書き込めません: " << path << "\n";
            return st.ok;
        },
    };
}

struct TestExportRegistration {
    TestExportRegistration() { RegisterExport(testCountsExport()); }
    ~TestExportRegistration() { UnregisterExport("test-counts"); }
    TestExportRegistration(const TestExportRegistration&) = delete;
    TestExportRegistration& operator=(const TestExportRegistration&) = delete;
};

struct Outcome {
    int status = -1;
    std::string out, err;
};

class ExportRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::string path(const std::string& name) const {
        return (dir.path() + "/" + QString::fromStdString(name)).toStdString();
    }

    std::string saveProject() {
        const std::string p = path("p.TVG");
        NchiProject project = test::listFixtureProject();
        EXPECT_TRUE(WriteSettingsFile(p, project));
        return p;
    }

    Outcome run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        Outcome r;
        r.status = runBatch(args, out, err, path(""));
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    std::string text(const std::string& name) const {
        QFile f(QString::fromStdString(path(name)));
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll().toStdString();
    }

    QTemporaryDir dir;
};

// The options the help lists: the names of each entry's first line
// ("  --a | --b VALUE   ...", indented by 2, or by 4 under another
// option; a description's later lines are indented further), in order.
std::vector<std::string> helpOptions(const std::string& help) {
    std::vector<std::string> names;
    for (const std::string& line : splitText(help, '\n')) {
        const size_t start = line.find_first_not_of(' ');
        if ((start != 2 && start != 4) || line.compare(start, 2, "--") != 0) continue;
        for (size_t at = start; at != std::string::npos && line.compare(at, 2, "--") == 0;) {
            const size_t end = line.find(' ', at);
            names.push_back(line.substr(at + 2, end - at - 2));
            at = line.compare(end, 3, " | ") == 0 ? end + 3 : std::string::npos;
        }
    }
    return names;
}

}  // namespace

// Every export, with its own options, has a line of the help, and no
// option of the command is listed twice: a second option of the same name
// would never be taken.
TEST(ExportRegistry, EveryExportHasAnOptionOfItsOwn) {
    const TestExportRegistration registration;
    const std::vector<std::string> listed = helpOptions(BatchUsageText());
    std::map<std::string, int> count;
    for (const std::string& name : listed) ++count[name];
    for (const auto& [name, n] : count) {
        SCOPED_TRACE(name);
        EXPECT_EQ(n, 1);
    }
    for (const ExportKind& kind : Exports()) {
        SCOPED_TRACE(kind.Option);
        EXPECT_EQ(count[kind.Option], 1);
        EXPECT_TRUE(kind.Project || kind.Region) << "an export nothing writes";
        for (const ExportOption& o : kind.Options) EXPECT_EQ(count[o.Name], 1) << o.Name;
    }
    // the help lists the options the parser takes: --xlsx, --map and --title are among them
    for (const char* name : {"xlsx", "map", "title", "write-groups", "test-counts"}) EXPECT_EQ(count[name], 1) << name;
}

// An export registered the way a new one is gets its option and help line
// after the others of its section, is named when no output is asked for,
// has its extensions checked, is refused beside --region and is written by
// the project run after the statistics, its failure failing the run while
// the other outputs are written.
TEST_F(ExportRegistryTest, RegisteredExportIsOfferedCheckedAndWritten) {
    const TestExportRegistration registration;
    const std::string tvg = saveProject();

    const std::string help = run({"--help"}).out;
    const size_t option = help.find("  --test-counts FILE   孔ごとの試験数 (.svg か .png の名前で)\n");
    ASSERT_NE(option, std::string::npos) << help;
    EXPECT_LT(help.find("    --title TEXT"), option);
    EXPECT_LT(option, help.find("液状化判定の入力"));

    struct Refused {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Refused> refused = {
        {"nothing asked", {tvg},
         "出力を指定してください (--figure, --sheet, --depth-figure, --design-page, --liquefaction-page, "
         "--lab-page, --log-page, --section-page, --design-values, --liquefaction, --write-soil-table, "
         "--write-groundwater, --lab-table, --xlsx, --list, --section-dxf, --write-groups, --test-counts, --print)"},
        {"no name", {tvg, "--test-counts="}, "--test-counts にファイルを指定してください"},
        {"extension", {tvg, "--test-counts", "c.csv"}, "--test-counts のファイルの拡張子は .svg か .png です: c.csv"},
        {"beside a region", {"--region", path(""), "--region-stats", "s.csv", "--test-counts", "c.png"},
         "--region では使えない出力です: --test-counts"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.what);
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, kBatchUsage);
        EXPECT_EQ(r.err, "nchi-batch: " + c.message + "\n使い方は nchi-batch --help で表示します。\n");
    }

    // B-1: 1.15, 2.15, 3.15, 4.15, 5.15; No.12: 1.00, 2.50, 5.00, 12.15, 14.00
    Outcome r = run({tvg, "--test-counts", path("c.png"), "--list", path("l.csv")});
    EXPECT_EQ(r.status, kBatchOk) << r.err;
    EXPECT_EQ(text("c.png"), "B-1,5\r\nNo.12,5\r\n");

    r = run({tvg, "--test-counts", path("none/c.png"), "--list", path("l2.csv")});
    EXPECT_EQ(r.status, kBatchFailed);
    EXPECT_EQ(r.err, "書き込めません: " + path("none/c.png") + "\n");
    EXPECT_EQ(text("l2.csv"), text("l.csv"));
}

// An export that throws is reported as its file not written, with the
// reason (words of their own for a lack of memory and for an exception of
// no known kind), the run fails, and the other outputs are still written.
TEST_F(ExportRegistryTest, ExportThatThrowsIsReportedAndTheOthersWritten) {
    const std::string tvg = saveProject();
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"runtime_error", [] { throw std::runtime_error("表が壊れています"); }, "表が壊れています"},
        {"bad_alloc", [] { throw std::bad_alloc(); }, "メモリが足りません。"},
        {"unknown", [] { throw 42; }, "原因の分からないエラーが起きました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegisterExport(ExportKind{.Option = "throwing",
                                  .Help = "例外を投げる出力",
                                  .Project = [&c](const ProjectExportInput&, const std::string&) -> bool {
                                      c.fail();
                                      return true;
                                  }});
        const std::string list = path(std::string("l-") + c.what + ".csv");
        const Outcome r = run({tvg, "--throwing", path("t.csv"), "--list", list});
        UnregisterExport("throwing");
        EXPECT_EQ(r.status, kBatchFailed);
        EXPECT_EQ(r.err, "書き込めません: " + path("t.csv") + "（" + c.reason + "）\n");
        EXPECT_NE(text(std::string("l-") + c.what + ".csv"), "<missing>");
    }
}

// --region without a file the region writes is refused, and so is an
// export of a project only, which the region run would leave unwritten.
TEST_F(ExportRegistryTest, RegionRefusesWhatItDoesNotWrite) {
    for (const ExportKind& kind : Exports()) {
        if (kind.Region) continue;
        SCOPED_TRACE(kind.Option);
        const Outcome r = run({"--region", path(""), "--region-stats", "s.csv", "--" + kind.Option, "x.csv"});
        EXPECT_EQ(r.status, kBatchUsage);
        EXPECT_NE(r.err.find("--region では使えない出力です: --" + kind.Option), std::string::npos) << r.err;
    }
}
