// The project document: which edits mark the project changed (from the
// field table), what observers are told, and when the statistics are
// computed again.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/model/app_settings.h"
#include "core/analysis/grouping.h"
#include "core/document/project_document.h"
#include "test_util.h"

using namespace nchi;

namespace {

struct Recorder : DocumentObserver {
    std::vector<Aspects> calls;
    void documentChanged(Aspects a) override { calls.push_back(a); }
};

// A value of the same type within the field's limits that differs from `v`.
FieldValue other(const FieldValue& v, const FieldInfo& f) {
    if (const int* i = std::get_if<int>(&v)) return *i == static_cast<int>(f.limits.lo) ? *i + 1 : *i - 1;
    if (const float* x = std::get_if<float>(&v)) return *x + 1.5f;
    if (const OptionalNumber* o = std::get_if<OptionalNumber>(&v)) return *o ? OptionalNumber{} : OptionalNumber{1.5};
    if (const TextList* l = std::get_if<TextList>(&v)) {
        TextList more = *l;
        more.push_back("x");
        return more;
    }
    return std::get<std::string>(v) + "x";
}

}  // namespace

// Each field's row decides whether an edit by the user marks the project
// changed; a value taken back as shown, or the same value again, never does.
TEST(ProjectDocumentTest, EditsMarkTheProjectChangedAsTheFieldTableSays) {
    for (const FieldInfo& f : FieldTable()) {
        for (int index : {0, IndexCount(f) - 1}) {
            SCOPED_TRACE(std::string(f.name) + "[" + std::to_string(index) + "]");
            ProjectDocument doc;
            Recorder seen;
            doc.addObserver(&seen);
            const FieldValue before = doc.value(f.id, index);
            EXPECT_FALSE(doc.set(f.id, index, before));
            EXPECT_TRUE(seen.calls.empty());

            EXPECT_TRUE(doc.set(f.id, index, other(before, f)));
            EXPECT_EQ(doc.isChanged(), f.marksChanged);
            EXPECT_NE(doc.value(f.id, index), before);
            // one call naming the field's aspects (and the file's, when the
            // project became changed)
            ASSERT_EQ(seen.calls.size(), 1u);
            EXPECT_EQ(seen.calls[0], f.aspect | (f.marksChanged ? kAspectFile : 0u));

            doc.markSaved();
            EXPECT_TRUE(doc.set(f.id, index, before, ProjectDocument::By::Display));
            EXPECT_FALSE(doc.isChanged());
            doc.removeObserver(&seen);
        }
    }
}

// The table is complete and its settings keys are those NCHISET.INI writes.
TEST(ProjectDocumentTest, FieldTableCoversEveryFieldOnceWithTheSettingsKeys) {
    std::set<FieldId> ids;
    for (const FieldInfo& f : FieldTable()) EXPECT_TRUE(ids.insert(f.id).second) << f.name;
    EXPECT_EQ(ids.size(), static_cast<size_t>(FieldId::Count));

    AppSettings s;
    NchiProject p;
    const std::string ini = "\r\n" + AppSettingsText(s, p);
    for (const FieldInfo& f : FieldTable()) {
        if ((f.store != Store::Settings && f.store != Store::Both) || f.range != Range::Single) continue;
        SCOPED_TRACE(f.name);
        EXPECT_NE(ini.find("\r\n" + std::string(f.name) + "="), std::string::npos);
    }
}

// Observers are told once per edit, after it; an observer editing in turn
// is heard in a further round.
TEST(ProjectDocumentTest, ObserversHearOnceAnEditAndEditsMadeWhileHearing) {
    ProjectDocument doc;
    Recorder seen;
    doc.addObserver(&seen);
    {
        ProjectDocument::Batch batch(doc);
        doc.set(FieldId::HeaderText, 0, std::string("H"));
        doc.set(FieldId::StratumName, 3, std::string("As1"));
        EXPECT_TRUE(seen.calls.empty());
    }
    ASSERT_EQ(seen.calls.size(), 1u);
    EXPECT_EQ(seen.calls[0], kAspectHeaderFooter | kAspectStrata | kAspectFile);

    struct Echo : DocumentObserver {
        ProjectDocument* doc = nullptr;
        void documentChanged(Aspects a) override {
            if (a & kAspectStrata) doc->set(FieldId::FooterText, 0, std::string("echo"));
        }
    } echo;
    echo.doc = &doc;
    doc.addObserver(&echo);
    seen.calls.clear();
    doc.edit(kAspectStrata, [](NchiProject& p, AppSettings&) { p.Strata[0].Name = "Ac1"; });
    ASSERT_EQ(seen.calls.size(), 2u);
    EXPECT_EQ(seen.calls[0], kAspectStrata);
    EXPECT_EQ(seen.calls[1], kAspectHeaderFooter);
    EXPECT_EQ(doc.project().FooterText, "echo");
    doc.removeObserver(&echo);
    doc.removeObserver(&seen);
}

// The statistics are computed once and kept while only the layout changes;
// a change of borings, strata or the files on disk drops them.
TEST(ProjectDocumentTest, StatisticsAreKeptUntilBoringsStrataOrFilesChange) {
    ProjectDocument doc;
    doc.edit(kAspectAll, [](NchiProject& p, AppSettings&) {
        p.Borings[0] = {test::dataPath("basic/A.NCH"), test::dataPath("basic/A.CLM")};
        p.Strata[0].Name = "砂質土";
    });
    const int first = doc.statistics().Stats[0].Count;
    ASSERT_GT(first, 0);
    EXPECT_TRUE(doc.hasStatistics());

    const struct {
        const char* what;
        std::function<void()> act;
        bool kept;
    } rows[] = {
        {"header text", [&] { doc.set(FieldId::HeaderText, 0, std::string("x")); }, true},
        {"pitch", [&] { doc.set(FieldId::HistPitchV, 0, 7.0f); }, true},
        {"decimals", [&] { doc.set(FieldId::FigDcml, 0, 3); }, true},
        {"stratum name", [&] { doc.set(FieldId::StratumName, 0, std::string("粘性土")); }, false},
        {"class width", [&] { doc.set(FieldId::ClassWidth, 0, 2.0f); }, false},
        {"boring file", [&] { doc.set(FieldId::BoringNFile, 1, test::dataPath("basic/B.NCH")); }, false},
        {"files on disk", [&] { doc.dataFilesChanged(); }, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        (void)doc.statistics();
        r.act();
        EXPECT_EQ(doc.hasStatistics(), r.kept);
    }
    // a renamed stratum is counted afresh: the run sees the new name
    doc.set(FieldId::StratumName, 0, std::string("no such stratum"));
    EXPECT_EQ(doc.statistics().Stats[0].Count, 0);
}

// A name typed into an empty stratum gives it the first palette colour no
// named stratum has, unless its colour was chosen; renaming a named stratum,
// or a name shown without the user typing it, leaves the colour.
TEST(ProjectDocumentTest, NamingAStratumGivesItAPaletteColour) {
    const auto& palette = StrataPalette();
    ProjectDocument doc;
    doc.edit(kAspectStrata, [&](NchiProject& p, AppSettings&) {
        p.Strata[0].Name = "盛土";
        p.Strata[0].BarColor = palette[0];
        p.Strata[3].BarColor = 255;  // chosen before it was named
    });
    struct Case {
        const char* what;
        int stratum;
        ProjectDocument::By by;
        int32_t colour;
    };
    for (const Case& c : std::vector<Case>{{"typed: the first colour not in use", 1, ProjectDocument::By::User, palette[1]},
                                           {"typed after it: the next one", 2, ProjectDocument::By::User, palette[2]},
                                           {"a colour chosen stays", 3, ProjectDocument::By::User, 255},
                                           {"shown, not typed", 4, ProjectDocument::By::Display, kDefaultBarColor}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(doc.set(FieldId::StratumName, c.stratum, std::string("S") + std::to_string(c.stratum), c.by));
        EXPECT_EQ(doc.project().Strata[static_cast<size_t>(c.stratum)].BarColor, c.colour);
    }
    // renamed: the colour it has stays
    ASSERT_TRUE(doc.set(FieldId::StratumName, 1, std::string("粘性土")));
    EXPECT_EQ(doc.project().Strata[1].BarColor, palette[1]);
}
