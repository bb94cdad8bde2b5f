// Each table of the program is described once: a column added to its
// description appears in the CSV file, the workbook's sheet and the page.
#include <gtest/gtest.h>

#include <QPageSize>
#include <functional>

#include "core/formats/soil_inputs.h"
#include "core/region/region_report.h"
#include "render/ground_constants_page.h"
#include "render/liquefaction_page.h"
#include "render/recording_surface.h"
#include "render/table_sheet.h"
#include "tests/core/depth_fixture.h"
#include "tests/core/liquefaction_fixture.h"

using namespace nchi;

namespace {

// Appends one made-up column to a table description, passes the description to the CSV writer, the
// sheet writer and, for tables that have a page, the page drawing, and looks for the column in
// each result. Every case of the first test builds its own description and fills a Shown; a single
// loop then checks all cases by the same rules. The data and the computed results are made once
// and reach the cases by reference. The second test pins the column order, which differs between
// the files and the page.
QPageLayout a4() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
}

// The cells a table writes into a sheet.
struct RecordedCells final : TableCells {
    // Kept in the order of the calls, so that back() is the heading written last. The row is
    // dropped here and in numbers; the checks need the column alone.
    std::vector<std::pair<std::uint16_t, std::string>> headings;
    std::vector<std::tuple<std::uint16_t, double, int>> numbers;
    void heading(std::uint32_t, std::uint16_t col, const std::string& text) override { headings.emplace_back(col, text); }
    // Text cells are ignored: the added column supplies a number, and the sheet is judged by that.
    void text(std::uint32_t, std::uint16_t, const std::string&) override {}
    void number(std::uint32_t, std::uint16_t col, double value, int decimals) override {
        numbers.emplace_back(col, value, decimals);
    }
};

// What the three outputs show of a table.
struct Shown {
    std::string csv;
    size_t rows = 0;  // the table's rows
    RecordedCells sheet;
    std::vector<std::string> page;  // the page's texts; empty for a table of the files only
};

// Neither function looks at its row, so every row gives the text 12.5 and the number 12.5. The
// number of finds must therefore equal the number of rows, whatever the fixture holds. Being
// pushed back, the column is the last one in the files.
template <class Row>
void addColumn(TableSpec<Row>& spec) {
    spec.columns.push_back({"追加(kN)", [](const Row&) { return std::string("12.5"); },
                            [](const Row&) { return std::optional<double>(12.5); }, 1, {"追加", "(kN)", 10, true}});
}

std::vector<std::string> textsOf(PagedOutput& out, const PageContext& context) {
    // An A4 sheet inside the margins of a4(): 210 - 2 × 5 = 200 wide and 297 - 2 × 5 = 287 high.
    RecordingSurface surface(200, 287);
    // EXPECT, since ASSERT cannot be used in a function that returns a value. After a failure the
    // texts drawn so far are still returned.
    EXPECT_EQ(out.drawPage(surface, 1, context), PageOutcome::Drawn);
    std::vector<std::string> texts;
    for (const Primitive& p : surface.primitives)
        if (p.kind == PrimitiveKind::Text) texts.push_back(p.text);
    return texts;
}

// The sheet of a table as the workbook writes it.
template <class Row>
void putAll(Shown& s, const TableSpec<Row>& spec, const std::vector<Row>& rows) {
    s.rows = rows.size();
    PutTable(s.sheet, 0, spec, rows);
}

// Ground constants of the depth fixture (two strata, borings B1 to B3) and
// liquefaction of one boring of five tests with penetration.
struct Fixtures {
    // The order of the members matters: they are initialised from top to bottom, depthProject()
    // needs the folder, and RunStatistics() needs the project.
    test::TempDir dir;
    NchiProject ground = test::depthProject(dir);
    StatisticsResult groundStats = RunStatistics(ground, 200);
    NchiProject liquefaction;
    StatisticsResult liquefactionStats;
    AppSettings settings;
    RegionStatistics region;
    Fixtures() {
        region.Strata[0].add(10, 2.5, std::nullopt);
        // The name matches the layer "As" of the boring added below, and both use slot 0.
        liquefaction.Strata[0].Name = "As";
        liquefaction.Strata[0].Fc = 15;
        liquefaction.Khg = 0.3;
        liquefaction.Borings[0].WaterDepth = 1.5;
        test::addLiquefactionBoring(liquefaction, liquefactionStats, 0, "B-1",
                                    {{{10, "As"}}, {{0.65f, 4}, {1.65f, 3}, {2.65f, 8}, {3.65f, 30}, {4.65f, 6}}});
    }
};

}  // namespace

TEST(TableSpec, AColumnAddedAppearsInTheCsvTheSheetAndThePage) {
    Fixtures f;
    const GroundConstants g = ComputeGroundConstants(f.ground, f.groundStats, kDesignNHalf);
    const LiquefactionResult r = ComputeLiquefaction(f.liquefaction, f.liquefactionStats);
    const PageContext groundContext{.Project = f.ground, .Settings = f.settings, .Stats = f.groundStats};
    const PageContext liquefactionContext{.Project = f.liquefaction, .Settings = f.settings,
                                          .Stats = f.liquefactionStats};
    struct Case {
        // The name also steers the checks: one that contains "files only" skips the page.
        const char* name;
        // Run inside the loop, not while the array is built, so a failure in a case is reported
        // under its name.
        std::function<Shown()> show;
    };
    const Case cases[] = {
        {"ground constants, strata",
         [&] {
             Shown s;
             GroundConstantsTables t = GroundConstantsTablesOf(2);
             // One table only gets the column. The CSV is written from both tables, so a column in
             // the borings as well would add its own rows to the count.
             addColumn(t.strata);
             s.csv = GroundConstantsCsv(g, t);
             putAll(s, t.strata, g.Strata);
             GroundConstantsOutput out(f.ground, f.settings, f.groundStats, a4(), t);
             s.page = textsOf(out, groundContext);
             return s;
         }},
        {"ground constants, borings",
         [&] {
             Shown s;
             GroundConstantsTables t = GroundConstantsTablesOf(2);
             addColumn(t.borings);
             s.csv = GroundConstantsCsv(g, t);
             putAll(s, t.borings, g.Borings);
             GroundConstantsOutput out(f.ground, f.settings, f.groundStats, a4(), t);
             s.page = textsOf(out, groundContext);
             return s;
         }},
        {"liquefaction, tests",
         [&] {
             Shown s;
             LiquefactionTables t = LiquefactionTablesOf();
             addColumn(t.tests);
             s.csv = LiquefactionCsv(r, t);
             putAll(s, t.tests, LiquefactionTestRows(r));
             LiquefactionOutput out(f.liquefaction, f.settings, f.liquefactionStats, a4(), t);
             s.page = textsOf(out, liquefactionContext);
             return s;
         }},
        {"liquefaction, borings (the files only)",
         [&] {
             Shown s;
             LiquefactionTables t = LiquefactionTablesOf();
             addColumn(t.borings);
             s.csv = LiquefactionCsv(r, t);
             putAll(s, t.borings, r.Borings);
             return s;
         }},
        {"region statistics (the files only)",
         [&] {
             Shown s;
             TableSpec<RegionStatsRow> t = RegionStatsTable(2);
             addColumn(t);
             s.csv = RegionStatsCsv(f.ground, f.region, t);
             putAll(s, t, RegionStatsRows(f.ground, f.region));
             return s;
         }},
        {"region's files (the files only)",
         [&] {
             Shown s;
             TableSpec<RegionBoring> t = RegionListTable();
             addColumn(t);
             Region region;
             // Two default borings are enough, because the added column does not read them; CSV
             // and sheet must each show it twice.
             region.Borings.resize(2);
             s.csv = RegionListCsv(region, t);
             putAll(s, t, region.Borings);
             return s;
         }},
        {"soil inputs (the files only)",
         [&] {
             Shown s;
             TableSpec<StratumSetting> t = SoilTable();
             addColumn(t);
             s.csv = SoilTableText(f.ground, t);
             // The rows expected in the file: slots without a name are left out. If the CSV kept
             // them, its count would exceed s.rows.
             std::vector<StratumSetting> named;
             for (const StratumSetting& st : f.ground.Strata)
                 if (!st.Name.empty()) named.push_back(st);
             putAll(s, t, named);
             return s;
         }},
        {"groundwater (the files only)",
         [&] {
             Shown s;
             TableSpec<GroundwaterRow> t = GroundwaterTable();
             addColumn(t);
             s.csv = GroundwaterTableText(f.ground, t);
             std::vector<GroundwaterRow> rows;
             // Each row holds its slot index and a pointer into f.ground, which outlives the rows.
             for (size_t i = 0; i < kSlotCount; ++i)
                 if (!f.ground.Borings[i].NFile.empty()) rows.push_back({i, &f.ground.Borings[i]});
             putAll(s, t, rows);
             return s;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown s = c.show();
        // Without rows the counts below would compare 0 with 0 and prove nothing.
        ASSERT_GT(s.rows, 0u);
        // the CSV: the last heading, and the text of every row last
        EXPECT_NE(s.csv.find(",追加(kN)\r\n"), std::string::npos) << s.csv;
        // The comma before and the line end after 12.5 make each find a whole cell in the last
        // column; a cell 112.5 would not match. Each search starts one past the previous find.
        size_t texts = 0;
        for (size_t at = s.csv.find(",12.5\r\n"); at != std::string::npos; at = s.csv.find(",12.5\r\n", at + 1)) ++texts;
        EXPECT_EQ(texts, s.rows);
        // the sheet: the heading cell after the others, a number of one decimal in each row
        ASSERT_FALSE(s.sheet.headings.empty());
        // The last heading must also be the rightmost. The strata table has 16 headings, 17 with
        // the added one, so col must be 16.
        const auto [col, heading] = s.sheet.headings.back();
        EXPECT_EQ(heading, "追加(kN)");
        EXPECT_EQ(col + 1u, s.sheet.headings.size());
        EXPECT_EQ(std::count(s.sheet.numbers.begin(), s.sheet.numbers.end(), std::tuple{col, 12.5, 1}),
                  static_cast<std::ptrdiff_t>(s.rows));
        // the page: the heading's two lines and the row's text
        if (std::string(c.name).find("files only") != std::string::npos) continue;
        // Whole texts are compared, so the heading's two lines must have been drawn as two
        // separate texts.
        for (const char* t : {"追加", "(kN)", "12.5"})
            EXPECT_NE(std::find(s.page.begin(), s.page.end(), t), s.page.end()) << t;
    }
}

// On the page φ H14 stands beside φ H8 and the laboratory qu beside qu; in
// the files they follow the columns of earlier versions, and 備考 is last
// everywhere.
TEST(TableSpec, GroundConstantsPutPhiH14BesidePhiH8OnThePageOnly) {
    const GroundConstantsTables t = GroundConstantsTablesOf(2);
    // ASSERT, because the lines below index into the vector; so does the size check of the page
    // columns.
    ASSERT_EQ(t.strata.headings().size(), 16u);
    EXPECT_EQ(t.strata.headings()[11], "Vs(m/s)");
    EXPECT_EQ(t.strata.headings()[12], "φ道示H14(度)");
    EXPECT_EQ(t.strata.headings()[13], "qu土質試験(kN/m2)");
    EXPECT_EQ(t.strata.headings()[14], "qu試料数");
    EXPECT_EQ(t.strata.headings().back(), "備考");
    // The same columns in another order. φ H14 moves from 12 to 7, the laboratory qu from 13 to 10
    // and its sample count from 14 to 11. All three pass Vs, which therefore moves from 11 to 11 +
    // 3 = 14.
    const std::vector<TablePageColumn> page = PageColumnsOf(t.strata);
    ASSERT_EQ(page.size(), t.strata.columns.size());
    EXPECT_EQ(page[6].top, "φ 道示H8");
    EXPECT_EQ(page[7].top, "φ 道示H14");
    EXPECT_EQ(page[9].top, "qu");
    EXPECT_EQ(page[10].top, "qu 試験");
    EXPECT_EQ(page[11].top, "試料数");
    EXPECT_EQ(page[14].top, "Vs");
    EXPECT_EQ(page.back().top, "備考");
}
