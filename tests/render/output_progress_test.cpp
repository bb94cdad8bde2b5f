// Files written through a progress: each page or row block is reported, and
// a stop leaves nothing of the request behind (an earlier workbook stays).
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/model/app_settings.h"
#include "core/analysis/statistics.h"
#include "render/list_text.h"
#include "render/output_files.h"
#include "render/workbook.h"
#include "tests/core/large_project.h"
#include "tests/core/stopping_progress.h"
#include "tests/render/dummy_output.h"

using namespace nchi;
using test::StoppingProgress;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList filesIn(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

struct Fixture {
    NchiProject project;
    AppSettings settings;
    StatisticsResult stats;
};

// 20 borings of `rows` tests in 20 named strata.
Fixture largeFixture(const std::string& folder, int rows) {
    Fixture f;
    SetDefaults(f.settings, f.project);
    const NchiProject p = test::writeLargeProject(folder, rows);
    f.project.Borings = p.Borings;
    f.project.Strata = p.Strata;
    f.settings.MaxData = rows;
    f.stats = RunStatistics(f.project, rows);
    return f;
}

}  // namespace

// The dummy output's two pages: reported as "1ページ" and "2ページ" of 2.
// Stopped before the second page, the files written before (the PDF, the
// two page pictures) stay byte for byte and no temporary file is left.
TEST(OutputProgress, PagesAreReportedAndAStopKeepsTheEarlierFiles) {
    const NchiProject project;
    const AppSettings settings;
    const StatisticsResult stats;
    const PageContext context{.Project = project, .Settings = settings, .Stats = stats};
    struct Case {
        const char* name;
        FileFormat format;
        QStringList files;
    };
    for (const Case& c : {Case{"out.pdf", FileFormat::Pdf, {"out.pdf"}},
                          Case{"out.png", FileFormat::Png, {"out-1.png", "out-2.png"}}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        test::DummyOutput output;
        const std::string path = dir.filePath(QString::fromLatin1(c.name)).toStdString();
        StoppingProgress all;
        const FileResult done =
            WriteOutputFile(output, context, FileRequest{.Path = path, .Format = c.format, .progress = &all});
        EXPECT_TRUE(done.ok());
        ASSERT_EQ(all.reports.size(), 2u);
        EXPECT_EQ(all.reports[1].step, "2ページ");
        EXPECT_EQ(all.reports[1].done, 1);
        EXPECT_EQ(all.reports[1].total, 2);
        ASSERT_EQ(filesIn(dir), c.files);
        std::vector<QByteArray> before;
        for (const QString& f : c.files) before.push_back(bytesOf(dir.filePath(f)));

        StoppingProgress second(2);
        const FileResult stopped =
            WriteOutputFile(output, context, FileRequest{.Path = path, .Format = c.format, .progress = &second});
        EXPECT_TRUE(stopped.Cancelled);
        EXPECT_FALSE(stopped.ok());
        EXPECT_TRUE(stopped.Written.empty());
        EXPECT_EQ(filesIn(dir), c.files);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(bytesOf(dir.filePath(c.files[static_cast<qsizetype>(i)])), before[i]) << i;
    }
}

// A PDF that cannot be made (its folder is gone) fails by name and leaves
// no temporary file.
TEST(OutputProgress, AFailedPdfLeavesNothing) {
    QTemporaryDir dir;
    const NchiProject project;
    const AppSettings settings;
    const StatisticsResult stats;
    const PageContext context{.Project = project, .Settings = settings, .Stats = stats};
    test::DummyOutput output;
    const std::string path = dir.filePath(QStringLiteral("gone/out.pdf")).toStdString();
    const FileResult r = WriteOutputFile(output, context, FileRequest{.Path = path, .Format = FileFormat::Pdf});
    EXPECT_EQ(r.Failed, std::vector<std::string>{path});
    EXPECT_EQ(filesIn(dir), QStringList());
}

// 20 × 150 tests: 3,000 rows of 一覧 and 3,000 of データ, written side by
// side and reported as one step of 6,000 rows (each side from row 0 and
// every 2,048 rows: their sum from 0 to 4,096 never going back), then 保存.
// Stopped during the sheets nothing is written: an earlier workbook at the
// path is kept byte for byte and no temporary file stays.
TEST(OutputProgress, AStoppedWorkbookLeavesTheEarlierFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Fixture f = largeFixture(dir.filePath(QStringLiteral("")).toStdString(), 150);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const std::string path = out.filePath(QStringLiteral("book.xlsx")).toStdString();

    ListOptions options = ListOptionsFrom(f.settings, f.project);
    options.MaxData = 150;
    StoppingProgress all;
    ASSERT_TRUE(WriteWorkbook(path, options, f.project, f.settings, f.stats, &all).ok);
    ASSERT_EQ(all.reports.size(), 6u);
    std::vector<std::string> steps;
    std::vector<std::int64_t> done;
    for (const auto& r : all.reports) {
        if (steps.empty() || steps.back() != r.step) steps.push_back(r.step);
        if (r.step == kStepSheets) {
            EXPECT_EQ(r.total, 6000);
            done.push_back(r.done);
        }
    }
    EXPECT_EQ(steps, (std::vector<std::string>{kStepSheets, "保存"}));
    ASSERT_EQ(done.size(), 4u);
    EXPECT_EQ(done.front(), 0);
    EXPECT_EQ(done.back(), 4096);
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));

    QFile earlier(QString::fromStdString(path));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    earlier.close();
    StoppingProgress second(3);
    const Status st = WriteWorkbook(path, options, f.project, f.settings, f.stats, &second);
    EXPECT_TRUE(st.cancelled());
    EXPECT_EQ(st.error.description, msg::kCancelled);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), before);
    EXPECT_EQ(filesIn(out), QStringList{QStringLiteral("book.xlsx")});

    // stopped while packing: the packed file is dropped as well
    const std::string fresh = out.filePath(QStringLiteral("fresh.xlsx")).toStdString();
    StoppingProgress atTheEnd(all.reports.size());
    EXPECT_TRUE(WriteWorkbook(fresh, options, f.project, f.settings, f.stats, &atTheEnd)
                    .cancelled());
    EXPECT_EQ(filesIn(out), QStringList{QStringLiteral("book.xlsx")});
}

// The list file is made whole in memory; a stop before it is written leaves
// no file.
TEST(OutputProgress, AStoppedListFileIsNotWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Fixture f = largeFixture(dir.filePath(QStringLiteral("")).toStdString(), 3);
    QTemporaryDir out;
    const std::string path = out.filePath(QStringLiteral("list.csv")).toStdString();
    StoppingProgress second(2);
    const Status st = WriteListFile(path, ListOptions{}, f.project, f.stats, nullptr, &second);
    EXPECT_TRUE(st.cancelled());
    ASSERT_EQ(second.reports.size(), 2u);
    EXPECT_EQ(second.reports[1].step, "書き込み");
    EXPECT_EQ(filesIn(out), QStringList());
    StoppingProgress all;
    EXPECT_TRUE(WriteListFile(path, ListOptions{}, f.project, f.stats, nullptr, &all).ok);
    EXPECT_EQ(filesIn(out), QStringList{QStringLiteral("list.csv")});
}
