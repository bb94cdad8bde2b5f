// The paged outputs: the figure and the sheet drawn through the interface
// for each target, the file writer and the registry.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <set>

#include "render/figure_output.h"
#include "render/output_files.h"
#include "render/output_registry.h"
#include "render/recording_surface.h"
#include "render/sheet_output.h"
#include "tests/render/dummy_output.h"
#include "tests/render/list_fixture.h"

using namespace nchi;

namespace {

// A4 portrait with 10 mm margins: a printable area of 190 x 277 mm.
QPageLayout a4() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

void expectSameDrawing(const RecordingSurface& got, const RecordingSurface& want) {
    ASSERT_EQ(got.primitives.size(), want.primitives.size());
    for (size_t i = 0; i < got.primitives.size(); ++i) {
        const Primitive &a = got.primitives[i], &b = want.primitives[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_DOUBLE_EQ(a.x1, b.x1);
        EXPECT_DOUBLE_EQ(a.y1, b.y1);
        EXPECT_DOUBLE_EQ(a.x2, b.x2);
        EXPECT_DOUBLE_EQ(a.y2, b.y2);
        EXPECT_EQ(a.widthDots, b.widthDots);
        EXPECT_EQ(a.sizePt, b.sizePt);
        EXPECT_EQ(a.text, b.text);
    }
}

std::set<int> lineWidths(const RecordingSurface& s) {
    std::set<int> widths;
    for (const Primitive& p : s.primitives)
        if (p.kind != PrimitiveKind::Text) widths.insert(p.widthDots);
    return widths;
}

// The list fixture's project with its statistics; thin 3, bold 5, frame 8
// dots on paper.
struct Page {
    NchiProject project = test::listFixtureProject();
    AppSettings settings;
    StatisticsResult stats;
    Page() {
        settings.ThinLine = 3;
        settings.BoldLine = 5;
        settings.FrameLine = 8;
        stats = RunStatistics(project, settings.MaxData);
    }
    PageContext context(PageTarget target, bool relayout = false) const {
        return PageContext{.Project = project, .Settings = settings, .Stats = stats, .Target = target,
                           .PictureDpi = 150, .Relayout = relayout};
    }
};

}  // namespace

// A plain figure page is what nchi-batch wrote before there was an
// interface: the page pass on PlainPageFrame at the zoom, with the printer's
// widths on paper (thin 3, bold 5, mean bar 2) and the preview's in
// pictures (1, 2, 1).
TEST(PagedFigure, PlainPageIsThePagePassOfThePlainFrameForEachTarget) {
    const Page page;
    struct Row {
        const char* name;
        PageTarget target;
        FrameTarget frame;
        std::set<int> widths;
    };
    for (const Row& row : {Row{"paper", PageTarget::Paper, FrameTarget::Print, {2, 3, 5}},
                           Row{"picture", PageTarget::Picture, FrameTarget::Preview, {1, 2}}}) {
        SCOPED_TRACE(row.name);
        FigureOutput figure(page.project, page.settings, a4(), 0.8f);
        RecordingSurface got(190, 277), want(190, 277);
        EXPECT_EQ(figure.drawPage(got, 1, page.context(row.target)), PageOutcome::Drawn);
        FigureFrame f = PlainPageFrame(page.project, page.settings, 190, 277, 0.8f, row.frame);
        EXPECT_EQ(DrawFigurePage(want, FigureContext{
                .Project = page.project, .Settings = page.settings, .Stats = page.stats, .Frame = f}),
                  FigureOutcome::Drawn);
        expectSameDrawing(got, want);
        EXPECT_EQ(lineWidths(got), row.widths);
    }
}

// A preview's page: the screen draws the view as it is and keeps its grid
// and extents; paper takes the view's shift at the paper scale with the
// furniture at full size, and leaves the view alone.
TEST(PagedFigure, ViewIsDrawnAsShownOnTheScreenAndAtThePaperScaleOnPaper) {
    const Page page;
    FigureFrame view = PreviewFrame(page.project, page.settings, 190, 277, 0.5f);
    view.OriginX += 20;
    view.PanY = 5;
    FigureOutput figure(a4(), view, 1.5f);

    RecordingSurface paper(190, 277), paperWant(190, 277);
    EXPECT_EQ(figure.drawPage(paper, 1, page.context(PageTarget::Paper, true)), PageOutcome::Drawn);
    EXPECT_TRUE(figure.view().Extents.empty());  // the view is not touched by a paper pass
    FigureFrame onPaper = view;
    onPaper.FigureScale = 1.5f;
    onPaper.FitZoom = 1.5f;
    onPaper.PageScale = 1;
    SetLineWidths(onPaper, page.settings, FrameTarget::Print);
    DrawFigurePage(paperWant, FigureContext{
            .Project = page.project, .Settings = page.settings, .Stats = page.stats, .Frame = onPaper,
            .RecomputeGrid = true});
    expectSameDrawing(paper, paperWant);

    RecordingSurface screen(95, 138.5), screenWant(95, 138.5);
    EXPECT_EQ(figure.drawPage(screen, 1, page.context(PageTarget::Screen)), PageOutcome::Drawn);
    FigureFrame shown = view;
    DrawFigurePage(screenWant, FigureContext{
            .Project = page.project, .Settings = page.settings, .Stats = page.stats, .Frame = shown});
    expectSameDrawing(screen, screenWant);
    EXPECT_FALSE(figure.view().Extents.empty());
    EXPECT_EQ(figure.view().Extents.Left, shown.Extents.Left);
}

// The figure adjusted in its preview, on a picture half the paper's size
// (both scales 0.5 as it opens): 200 % doubles the figure scale to 1.0 and
// the grid zoom to 2; a shift moves the origin and the vertical pan by
// millimetres; a wider margin laid out again moves the page as it opened
// and keeps the zoom and the shift; home is the page as it opened.
TEST(PagedFigure, AdjustedViewZoomsShiftsKeepsThemOnRelayoutAndComesHome) {
    Page page;
    const std::unique_ptr<FigureOutput> figure = FigureOutput::Preview(page.project, page.settings, a4(), 0.5f);
    const FigureFrame opened = figure->view();
    EXPECT_EQ(opened.FigureScale, 0.5f);
    EXPECT_EQ(opened.PageScale, 0.5f);
    EXPECT_EQ(opened.PrintableWidthMm, 190.0f);
    const float margin = page.project.PageMargin[0];
    EXPECT_EQ(opened.OriginX, margin);

    figure->setZoom(200);
    figure->shift(-10, 5);
    EXPECT_EQ(figure->view().FigureScale, 1.0f);
    EXPECT_EQ(figure->view().FitZoom, 2.0f);
    EXPECT_EQ(figure->view().PageScale, 0.5f);
    EXPECT_EQ(figure->view().OriginX, margin - 10);
    EXPECT_EQ(figure->view().PanY, 5.0f);

    page.project.PageMargin[0] += 5;
    figure->relayout(page.project, page.settings);
    EXPECT_EQ(figure->view().OriginX, margin + 5 - 10);
    EXPECT_EQ(figure->view().FigureScale, 1.0f);
    EXPECT_EQ(figure->view().PanY, 5.0f);

    figure->home();
    EXPECT_EQ(figure->view().OriginX, margin + 5);
    EXPECT_EQ(figure->view().PageTopY, opened.PageTopY);
    EXPECT_EQ(figure->view().PanY, 0.0f);
    EXPECT_EQ(figure->view().FigureScale, 0.5f);
    EXPECT_EQ(figure->view().FitZoom, 1.0f);

    // on paper the page as shown at 150 %: the view's shift, the histograms
    // at 1.5, as a page made from the view at that scale draws it
    figure->shift(20, 0);
    const std::unique_ptr<PagedOutput> shown = figure->asShown(150);
    FigureOutput want(a4(), figure->view(), 1.5f);
    RecordingSurface got(190, 277), expected(190, 277);
    EXPECT_EQ(shown->drawPage(got, 1, page.context(PageTarget::Paper, true)), PageOutcome::Drawn);
    want.drawPage(expected, 1, page.context(PageTarget::Paper, true));
    expectSameDrawing(got, expected);
}

TEST(PagedFigure, PageWithoutStrataIsEmptyAndSaysWhy) {
    Page page;
    for (StratumSetting& s : page.project.Strata) s.Name.clear();
    FigureOutput figure(page.project, page.settings, a4());
    RecordingSurface s(190, 277);
    EXPECT_EQ(figure.drawPage(s, 1, page.context(PageTarget::Paper)), PageOutcome::Empty);
    EXPECT_EQ(figure.emptyText(), "層別設定を行ってください｡");
    EXPECT_EQ(figure.jobName(1), QStringLiteral("Ｎ値分布図"));
}

// One stratum of 150 values: 150 + 3 statistics rows (データ数, 平均, 標準偏差)
// = 153 rows. On 190 x 277 mm: floor((190 - 20) / 60) = 2 column pairs,
// floor((277 - 32 - 15) / 4.5) = 51 lines; ceil(153 / 2) = 77 lines > 51,
// so 2 pages.
TEST(PagedSheet, PagesCarryTheirLabelsAndTheLineWidthsOfTheTarget) {
    NchiProject project;
    project.Strata[0].Name = "砂質土";
    StatisticsResult stats;
    for (int i = 0; i < 150; ++i) stats.Values[0].push_back({1.0f + i, 1.3f + i, 10, 10, 30, "B-1"});
    stats.Stats[0].Count = 150;
    AppSettings settings;
    settings.ExpSummary = 0;
    settings.ExpMaxMin = 0;
    settings.ExpVcoef = 0;
    settings.ThinLine = 3;
    settings.FrameLine = 8;
    SheetOutput sheet(project, settings, stats, a4());
    ASSERT_EQ(sheet.pageCount(), 2);
    EXPECT_EQ(sheet.jobName(2), QStringLiteral("Ｎ値一覧表 2-2"));

    struct Row {
        const char* name;
        PageTarget target;
        int dpi;
        std::set<int> widths;
    };
    // pictures: 3 × dpi / 600 and 8 × dpi / 600 dots, at least 1:
    // 150 dpi 0.75 → 1 and 2; 600 dpi 3 and 8.
    for (const Row& row : {Row{"screen", PageTarget::Screen, 150, {1}}, Row{"paper", PageTarget::Paper, 150, {3, 8}},
                           Row{"picture 150 dpi", PageTarget::Picture, 150, {1, 2}},
                           Row{"picture 600 dpi", PageTarget::Picture, 600, {3, 8}}}) {
        for (int p = 1; p <= 2; ++p) {
            SCOPED_TRACE(std::string(row.name) + " page " + std::to_string(p));
            RecordingSurface s(190, 277);
            const PageContext c{.Project = project, .Settings = settings, .Stats = stats, .Target = row.target,
                                .PictureDpi = row.dpi};
            EXPECT_EQ(sheet.drawPage(s, p, c), PageOutcome::Drawn);
            EXPECT_EQ(lineWidths(s), row.widths);
            EXPECT_EQ(s.texts("(" + std::to_string(p) + "/2)").size(), 1u);
        }
    }
    RecordingSurface none(190, 277);
    EXPECT_EQ(sheet.drawPage(none, 3, PageContext{.Project = project, .Settings = settings, .Stats = stats}),
              PageOutcome::Empty);
    EXPECT_TRUE(none.primitives.empty());
}

TEST(PagedSheet, NoNamedStratumHasNoPage) {
    const Page page;
    NchiProject empty;
    SheetOutput sheet(empty, page.settings, StatisticsResult{}, a4());
    EXPECT_FALSE(sheet.hasRows());
    EXPECT_EQ(sheet.pageCount(), 0);
}

// --- the file writer ----------------------------------------------------------

namespace {

struct Files {
    QTemporaryDir dir;
    Page page;
    std::string path(const char* name) const { return dir.filePath(QString::fromUtf8(name)).toStdString(); }
};

QString pdfInfo(const std::string& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QString::fromStdString(path)});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(OutputFiles, FormatOfTheExtension) {
    struct Row {
        const char* path;
        std::optional<FileFormat> format;
    };
    for (const Row& row : {Row{"a.pdf", FileFormat::Pdf}, Row{"a.PDF", FileFormat::Pdf}, Row{"d/a.b.svg", FileFormat::Svg},
                           Row{"a.Png", FileFormat::Png}, Row{"a.bmp", FileFormat::Bmp}, Row{"a.jpg", std::nullopt},
                           Row{"pdf", std::nullopt}, Row{"a.", std::nullopt}}) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(FileFormatOf(row.path), row.format);
    }
}

// Both pages in one PDF file on the output's own paper (A5 landscape,
// 595 x 420 points), drawn for paper.
TEST(OutputFiles, PdfHoldsEveryPageOnTheOutputsPaper) {
    Files f;
    test::DummyOutput dummy;
    const FileResult r = WriteOutputFile(dummy, f.page.context(PageTarget::Screen),
                                         FileRequest{.Path = f.path("d.pdf"), .Format = FileFormat::Pdf});
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.Written, std::vector<std::string>{f.path("d.pdf")});
    const QString info = pdfInfo(f.path("d.pdf"));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 4(19\\.\\d+|20) pts"))))
        << info.toStdString();
    ASSERT_EQ(dummy.passes->size(), 2u);
    for (const auto& pass : *dummy.passes) EXPECT_EQ(pass.target, PageTarget::Paper);
}

// One picture per page of the whole A5 landscape sheet at 100 dpi:
// 210 / 25.4 × 100 = 826.8 → 827 by 148 / 25.4 × 100 = 582.7 → 583 pixels.
// Page 1's box is centred 20 mm right of and 20 mm below the printable
// area's corner, i.e. 30 mm from the sheet's edges: pixel (118, 118); page
// 2's box 50 mm right: pixel (236, 118).
TEST(OutputFiles, PicturesAreOnePerPageOfTheWholeSheet) {
    Files f;
    test::DummyOutput dummy;
    const FileResult r = WriteOutputFile(dummy, f.page.context(PageTarget::Paper),
                                         FileRequest{.Path = f.path("d.png"), .Format = FileFormat::Png, .Dpi = 100});
    EXPECT_TRUE(r.ok());
    ASSERT_EQ(r.Written, (std::vector<std::string>{f.path("d-1.png"), f.path("d-2.png")}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(f.path("d.png"))));
    struct Row {
        int page;
        QPoint black, white;
    };
    for (const Row& row : {Row{1, {118, 118}, {236, 118}}, Row{2, {236, 118}, {118, 118}}}) {
        SCOPED_TRACE(row.page);
        const QImage image(QString::fromStdString(r.Written[static_cast<size_t>(row.page - 1)]));
        EXPECT_EQ(image.size(), QSize(827, 583));
        EXPECT_EQ(image.pixelColor(row.black), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(row.white), QColor(Qt::white));
    }
    ASSERT_EQ(dummy.passes->size(), 2u);
    for (const auto& pass : *dummy.passes) {
        EXPECT_EQ(pass.target, PageTarget::Picture);
        EXPECT_EQ(pass.dpi, 100);
    }
}

TEST(OutputFiles, FigurePictureIsTheFileNamedAndAFailureNamesTheFile) {
    Files f;
    FigureOutput figure(f.page.project, f.page.settings, a4());
    EXPECT_EQ(PictureFileNames(figure, "/x/f.bmp"), std::vector<std::string>{"/x/f.bmp"});
    const FileResult svg = WriteOutputFile(figure, f.page.context(PageTarget::Paper),
                                           FileRequest{.Path = f.path("f.svg"), .Format = FileFormat::Svg});
    EXPECT_EQ(svg.Written, std::vector<std::string>{f.path("f.svg")});
    EXPECT_GT(QFile(QString::fromStdString(f.path("f.svg"))).size(), 0);

    test::DummyOutput dummy;
    const std::string missing = f.path("no/such/folder/d.png");
    const FileResult r = WriteOutputFile(dummy, f.page.context(PageTarget::Paper),
                                         FileRequest{.Path = missing, .Format = FileFormat::Png, .Dpi = 50});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.Failed, (std::vector<std::string>{f.path("no/such/folder/d-1.png"), f.path("no/such/folder/d-2.png")}));
    const FileResult pdf = WriteOutputFile(dummy, f.page.context(PageTarget::Paper),
                                           FileRequest{.Path = f.path("no/d.pdf"), .Format = FileFormat::Pdf});
    EXPECT_EQ(pdf.Failed, std::vector<std::string>{f.path("no/d.pdf")});
}

// --- the registry ---------------------------------------------------------------

// The main window's menu items and toolbar buttons and the batch options
// are made from the registry (their texts are checked where the windows
// show them): each output is found by its id, and nothing two outputs
// would share on a menu, a toolbar or a command line is shared.
TEST(OutputRegistry, EveryOutputIsOneOfItsKind) {
    const std::vector<OutputKind>& all = Outputs();
    ASSERT_GE(all.size(), 2u);
    std::set<std::string> ids, menuNames, accessKeys, toolKeys, options;
    for (const OutputKind& k : all) {
        SCOPED_TRACE(k.Id);
        EXPECT_EQ(FindOutput(k.Id), &k);
        EXPECT_TRUE(ids.insert(k.Id).second);
        EXPECT_TRUE(menuNames.insert(k.MenuName).second);
        EXPECT_TRUE(toolKeys.insert(k.ToolKey).second);
        EXPECT_TRUE(options.insert(k.BatchOption).second);
        // "Ｎ値分布図(&H)": the access key closes the caption
        const size_t amp = k.MenuCaption.rfind("(&");
        ASSERT_NE(amp, std::string::npos) << k.MenuCaption;
        EXPECT_EQ(k.MenuCaption.back(), ')');
        EXPECT_TRUE(accessKeys.insert(k.MenuCaption.substr(amp)).second) << k.MenuCaption;
        EXPECT_FALSE(k.Formats.empty());
        EXPECT_TRUE(static_cast<bool>(k.Make));
    }
    // the histogram figure and the list table lead the menu, as they always did
    EXPECT_EQ(all[0].Id, "figure");
    EXPECT_EQ(all[1].Id, "sheet");
}

// The main window's menu items and toolbar buttons, the previews and the
// batch options are made from the registrations: each output is named once
// in every one of them, has a mnemonic and file formats, and is made with
// pages from a project with named strata. An output writing pictures
// declares their resolution.
TEST(OutputRegistry, EveryOutputIsNamedOnceAndMadeWithPages) {
    const Page page;
    // the geological section is drawn of the project's current section: two
    // exchange files with positions and collar elevations
    NchiProject withSection = page.project;
    withSection.Borings[18].NFile = withSection.Borings[18].ClmFile = std::string(NCHI_TEST_DATA "/xml/section-a.xml");
    withSection.Borings[19].NFile = withSection.Borings[19].ClmFile = std::string(NCHI_TEST_DATA "/xml/section-b.xml");
    withSection.Sections[0] = {"A-A'", "SEC-A", "SEC-B"};
    std::set<std::string> ids, menus, keys, options, titles;
    for (const OutputKind& k : Outputs()) {
        SCOPED_TRACE(k.Id);
        EXPECT_TRUE(ids.insert(k.Id).second);
        EXPECT_TRUE(menus.insert(k.MenuName).second);
        EXPECT_TRUE(keys.insert(k.ToolKey).second);
        EXPECT_TRUE(options.insert(k.BatchOption).second);
        EXPECT_TRUE(titles.insert(PreviewOf(k).WindowTitle).second);
        EXPECT_NE(k.MenuCaption.find("(&"), std::string::npos);
        EXPECT_FALSE(k.Formats.empty());
        EXPECT_EQ(FindOutput(k.Id), &k);
        const std::unique_ptr<PagedOutput> made =
            k.Make(OutputInput{.Project = k.Id == "section" ? withSection : page.project,
                               .Settings = page.settings,
                               .Stats = page.stats,
                               .Page = a4()});
        EXPECT_GE(made->pageCount(), 1);
        const bool pictures = std::any_of(k.Formats.begin(), k.Formats.end(),
                                          [](FileFormat f) { return f == FileFormat::Png || f == FileFormat::Bmp; });
        const bool dpi = std::any_of(k.Options.begin(), k.Options.end(),
                                     [](const OutputOption& o) { return o.BatchName == "dpi"; });
        EXPECT_EQ(dpi, pictures);
    }
    EXPECT_GE(ids.size(), 2u);
}

// What a registration leaves empty in its preview is made from it: the
// title, the save formats (its file formats), their filter and a file name
// of the first; what it declares stays.
TEST(OutputRegistry, PreviewTextsComeFromTheRegistration) {
    OutputKind k = test::dummyOutputKind();
    OutputPreview p = PreviewOf(k);
    EXPECT_EQ(p.ObjectName, "Preview_dummy");
    EXPECT_EQ(p.WindowTitle, "プレビュー (ダミー)");
    EXPECT_EQ(p.EmptyTitle, "ダミー");
    EXPECT_EQ(p.EmptyText, "データがありません。");
    EXPECT_EQ(p.SaveFormats, k.Formats);
    EXPECT_EQ(p.SaveFilter, "PDFファイル (*.pdf)|*.pdf|PNGファイル (*.png)|*.png|");
    EXPECT_EQ(p.SaveSuggested, "ダミー.pdf");
    EXPECT_FALSE(p.Adjustable);

    k.Preview.WindowTitle = "窓";
    k.Preview.SaveFormats = {FileFormat::Png};
    p = PreviewOf(k);
    EXPECT_EQ(p.WindowTitle, "窓");
    EXPECT_EQ(p.SaveFilter, "PNGファイル (*.png)|*.png|");
    EXPECT_EQ(p.SaveSuggested, "ダミー.png");
}

// The options an output declares read their values as nchi-batch has
// always read --zoom and --dpi.
TEST(OutputRegistry, DeclaredOptionsTakeTheirValues) {
    std::map<std::string, OutputOption> declared;
    for (const OutputKind& k : Outputs())
        for (const OutputOption& o : k.Options) declared.emplace(o.BatchName, o);
    ASSERT_TRUE(declared.count("zoom") && declared.count("dpi"));
    struct Row {
        const char* option;
        const char* value;
        bool taken;
    };
    const Row rows[] = {
        {"zoom", "150.5", true}, {"zoom", " 50 ", true}, {"zoom", "0", false},  {"zoom", "-5", false},
        {"zoom", "abc", false},  {"zoom", " ", false},   {"zoom", "1e999", false}, {"dpi", "1", true},
        {"dpi", "600", true},    {"dpi", "0", false},    {"dpi", "601", false}, {"dpi", "1.5", false},
        {"dpi", "", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.option) + " " + r.value);
        OutputTuning tuning;
        const std::string why = declared.at(r.option).Take(tuning, r.value);
        EXPECT_EQ(why.empty(), r.taken) << why;
        if (!r.taken) {
            EXPECT_EQ(why.find("--" + std::string(r.option) + " には"), 0u);
        }
    }
    OutputTuning tuning;
    EXPECT_EQ(declared.at("zoom").Take(tuning, "150.5"), "");
    EXPECT_EQ(declared.at("dpi").Take(tuning, "300"), "");
    EXPECT_EQ(tuning.ZoomPercent, 150.5);
    EXPECT_EQ(tuning.PictureDpi, 300);
}

TEST(OutputRegistry, RegisteringAppendsReplacesByIdAndUnregisters) {
    const size_t before = Outputs().size();
    const std::string first = Outputs().front().Id;
    {
        const test::DummyRegistration dummy;
        ASSERT_EQ(Outputs().size(), before + 1);
        EXPECT_EQ(Outputs().back().Id, "dummy");
        OutputKind renamed = test::dummyOutputKind();
        renamed.MenuCaption = "別名(&B)";
        RegisterOutput(renamed);
        ASSERT_EQ(Outputs().size(), before + 1);
        EXPECT_EQ(FindOutput("dummy")->MenuCaption, "別名(&B)");
        const Page page;
        const std::unique_ptr<PagedOutput> made = FindOutput("dummy")->Make(
            OutputInput{.Project = page.project, .Settings = page.settings, .Stats = page.stats, .Page = a4()});
        EXPECT_EQ(made->pageCount(), 2);
    }
    EXPECT_EQ(Outputs().size(), before);
    EXPECT_EQ(FindOutput("dummy"), nullptr);
    EXPECT_EQ(Outputs().front().Id, first);
}
