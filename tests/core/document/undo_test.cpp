// The document's undo stack: which edits are steps, what a step is named,
// how typing joins one step, and the changed flag after undo and redo (back
// at the saved state the project is unchanged).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/analysis/grouping.h"
#include "core/document/project_document.h"

using namespace nchi;

namespace {

struct Recorder : DocumentObserver {
    Aspects seen = 0;
    void documentChanged(Aspects a) override { seen |= a; }
};

std::string text(const char* s) { return s; }

}  // namespace

// Typing into one box is one step named after its field; undo puts the text
// back, tells what it touched and, at the saved state, clears the changed
// flag; redo does it again.
TEST(UndoTest, TypingIntoAFieldIsOneStepTakenBackAndDoneAgain) {
    ProjectDocument doc;
    const std::string title = doc.project().FigName;
    for (const char* typed : {"地", "地層", "地層別"}) doc.set(FieldId::FigName, 0, text(typed));
    EXPECT_TRUE(doc.isChanged());
    EXPECT_EQ(doc.undoName(), "図名の変更");
    EXPECT_FALSE(doc.canRedo());

    Recorder r;
    doc.addObserver(&r);
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.project().FigName, title);  // the three keys at once
    EXPECT_FALSE(doc.isChanged());
    EXPECT_EQ(r.seen, kAspectFigure | kAspectFile);
    EXPECT_FALSE(doc.canUndo());
    EXPECT_EQ(doc.redoName(), "図名の変更");

    r.seen = 0;
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(doc.project().FigName, "地層別");
    EXPECT_TRUE(doc.isChanged());
    EXPECT_EQ(r.seen, kAspectFigure | kAspectFile);
    EXPECT_FALSE(doc.redo());
    doc.removeObserver(&r);
}

// What starts a new step: another field, another index of the same field,
// the saved state between two keys; typing back to the value before drops
// the step. A new step drops the steps undone.
TEST(UndoTest, StepsJoinOnlyWhileOneFieldIsTypedInto) {
    ProjectDocument doc;
    doc.set(FieldId::HeaderText, 0, text("A"));
    doc.set(FieldId::HeaderText, 0, text("AB"));
    doc.set(FieldId::FooterText, 0, text("F"));
    doc.set(FieldId::Fc, 1, text("12"));
    doc.set(FieldId::Fc, 2, text("30"));
    doc.markSaved();
    doc.set(FieldId::Fc, 2, text("35"));  // after saving: a step of its own
    // undo: Fc[2] 35, Fc[2] 30, Fc[1], footer, header (both keys)
    const std::vector<std::string> names = {"細粒分含有率の変更", "細粒分含有率の変更", "細粒分含有率の変更",
                                            "フッタの変更", "ヘッダの変更"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(doc.undoName(), name);
        ASSERT_TRUE(doc.undo());
    }
    EXPECT_FALSE(doc.canUndo());
    EXPECT_EQ(doc.project().HeaderText, "");

    // redo two steps, then a new edit: the three left are gone
    doc.redo();
    doc.redo();
    EXPECT_EQ(doc.project().FooterText, "F");
    doc.set(FieldId::HistPitchV, 0, 7.0f);
    EXPECT_FALSE(doc.canRedo());
    EXPECT_EQ(doc.undoName(), "縦の間隔の変更");
    EXPECT_FALSE(doc.project().Strata[1].Fc.has_value());

    // typed back to what it was: no step is left of it
    doc.set(FieldId::FigName, 0, text("x"));
    doc.set(FieldId::FigName, 0, NchiProject().FigName);
    EXPECT_EQ(doc.undoName(), "縦の間隔の変更");
}

// A stratum renamed, and one named afresh (which also takes a palette
// colour): undo and redo move across the saved state and the flag follows.
TEST(UndoTest, StratumRenameFollowsTheSavedState) {
    ProjectDocument doc;
    doc.set(FieldId::StratumName, 2, text("粘性土"));
    const int32_t colour = doc.project().Strata[2].BarColor;
    ASSERT_NE(colour, kDefaultBarColor);
    doc.markSaved();
    doc.set(FieldId::StratumName, 2, text("シルト"));
    EXPECT_EQ(doc.undoName(), "地層名の変更");

    struct Move {
        const char* what;
        bool undo;
        const char* name;
        int32_t colour;
        bool changed;
    };
    const std::vector<Move> moves = {
        {"back to the saved name", true, "粘性土", colour, false},
        {"before it was named: grey again", true, "", kDefaultBarColor, true},
        {"named again", false, "粘性土", colour, false},
        {"renamed again", false, "シルト", colour, true},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        ASSERT_TRUE(m.undo ? doc.undo() : doc.redo());
        EXPECT_EQ(doc.project().Strata[2].Name, m.name);
        EXPECT_EQ(doc.project().Strata[2].BarColor, m.colour);
        EXPECT_EQ(doc.isChanged(), m.changed);
    }
}

// The grouping window's OK: every stratum it changes is one step, named by
// the caller; undo puts every setting back and tells the strata's aspect.
TEST(UndoTest, GroupingIsOneStep) {
    ProjectDocument doc;
    doc.edit(kAspectStrata, [](NchiProject& p, AppSettings&) {
        p.Strata[0].Name = "粘性土";
        p.Strata[1].Name = "シルト";
    });
    doc.markSaved();
    const auto before = doc.project().Strata;

    auto grouped = before;
    grouped[0].Members = {"シルト", "粘土"};
    grouped[1] = StratumSetting{};
    grouped[1].Name = "砂質土";
    grouped[1].Fc = 20;
    EXPECT_TRUE(doc.edit("地層名のまとめ", [&](NchiProject& p, AppSettings&) {
        p.Strata = grouped;
        GivePaletteColours(p);
    }));
    EXPECT_TRUE(doc.isChanged());
    EXPECT_EQ(doc.undoName(), "地層名のまとめ");
    const auto after = doc.project().Strata;

    Recorder r;
    doc.addObserver(&r);
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.project().Strata, before);
    EXPECT_FALSE(doc.isChanged());
    EXPECT_EQ(r.seen, kAspectStrata | kAspectFile);
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(doc.project().Strata, after);
    EXPECT_TRUE(doc.isChanged());
    doc.removeObserver(&r);

    // OK with nothing changed: no step
    EXPECT_FALSE(doc.edit("地層名のまとめ", [&](NchiProject& p, AppSettings&) { p.Strata = after; }));
    ASSERT_TRUE(doc.undo());
    EXPECT_FALSE(doc.canUndo());
}

// A step that fails half-way is not done: the project is as before, no
// step is left, the failure reaches the caller (who tells the user).
TEST(UndoTest, StepThatThrowsChangesNothing) {
    ProjectDocument doc;
    doc.markSaved();
    const auto before = doc.project().Strata;
    Recorder r;
    doc.addObserver(&r);
    EXPECT_THROW(doc.edit("地層名のまとめ",
                          [](NchiProject& p, AppSettings&) {
                              p.Strata[0].Name = "砂質土";
                              throw std::runtime_error("途中で失敗");
                          }),
                 std::runtime_error);
    EXPECT_EQ(doc.project().Strata, before);
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.isChanged());
    EXPECT_EQ(r.seen, 0u);
    doc.removeObserver(&r);
}

// No step: a value taken back as shown, the page and row shown, the printer,
// the presets and the program's edits; New and Open forget the steps. A
// program's edit that marks the project changed leaves no saved state to
// come back to. Preferences the user sets are steps that do not mark.
TEST(UndoTest, OnlyTheUsersEditsAreSteps) {
    ProjectDocument doc;
    doc.set(FieldId::FigName, 0, text("shown"), ProjectDocument::By::Display);
    doc.set(FieldId::CurStratumRow, 0, 3);
    doc.set(FieldId::Printer, 0, text("Office"));
    doc.editPresets([](PitchPresets& p) { p[0] = "0,10,20"; });
    doc.edit(kAspectFigure, [](NchiProject& p, AppSettings&) { p.FigName = "program"; });
    EXPECT_FALSE(doc.canUndo());

    doc.set(FieldId::FigDcml, 0, 3);
    EXPECT_EQ(doc.undoName(), "図の小数桁数の変更");
    EXPECT_FALSE(doc.isChanged());

    doc.set(FieldId::HeaderText, 0, text("H"));
    doc.edit(kAspectBorings, [](NchiProject& p, AppSettings&) { p.Borings[0].NFile = "B.NCH"; }, true);
    doc.undo();
    doc.undo();
    EXPECT_TRUE(doc.isChanged());  // the file named is not taken back
    EXPECT_EQ(doc.project().Borings[0].NFile, "B.NCH");

    doc.markSaved();
    doc.clearSteps();
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.canRedo());
    EXPECT_FALSE(doc.isChanged());
}
