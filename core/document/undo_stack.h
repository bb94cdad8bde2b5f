// The document's history of the user's edits: each step keeps the fields it
// changed, with their values before and after, so that it can be taken back
// and done again. The stack also knows where the saved state of the project
// lies in it, so that the changed flag follows undo and redo.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/field_table.h"
#include "core/model/field_value.h"

namespace nchi {

struct FieldChange {
    FieldId id;
    int index;
    FieldValue before, after;
};

struct UndoStep {
    std::string name;  // as the menu names it: "地層名の変更"
    std::vector<FieldChange> changes;
    // a step that sets one field: the next setting of the same field and
    // index joins it (typing into a box is one step)
    std::optional<std::pair<FieldId, int>> mergeKey{};

    Aspects aspects() const;
    // changes a field that marks the project changed
    bool marks() const;
};

// The same value; a NaN (read from a file) is the same as a NaN.
bool SameFieldValue(const FieldValue& a, const FieldValue& b);
// The changes of every field of the table between two states, in the
// table's order.
std::vector<FieldChange> FieldChanges(const NchiProject& p0, const AppSettings& s0, const NchiProject& p1,
                                      const AppSettings& s1);
// Whether an edit of the field by the user is a step: every field but the
// page and row shown, the printer and the recent files.
bool IsUndoable(const FieldInfo& info);
// The name of a step that sets one field: "地層名の変更".
std::string ChangeName(const FieldInfo& info);

class UndoStack {
public:
    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ < steps_.size(); }
    // The names of the step undo and redo would take; empty when none.
    std::string undoName() const { return canUndo() ? steps_[index_ - 1].name : std::string(); }
    std::string redoName() const { return canRedo() ? steps_[index_].name : std::string(); }
    std::size_t size() const { return steps_.size(); }

    // Adds a step after the current one; the steps that were undone are
    // dropped. A step with the merge key of the one before joins it, unless
    // that one is the saved state; a joined step that changes nothing any
    // more is dropped.
    void push(UndoStep step);
    // The step to take back (the index moves before it) or to do again (the
    // index moves after it); nullptr when there is none.
    const UndoStep* undo();
    const UndoStep* redo();
    // Forgets every step; the state now is the saved one when `saved`.
    void clear(bool saved);

    // The state now is the saved one; the saved state is no longer in the
    // stack (a change that is not a step was made).
    void markSaved() { saved_ = index_; }
    void forgetSaved() { saved_.reset(); }
    // Whether the project differs from its saved state: a step that marks
    // lies between them, or the saved state is not in the stack.
    bool changed() const;

private:
    std::vector<UndoStep> steps_;
    std::size_t index_ = 0;  // the steps done
    std::optional<std::size_t> saved_ = 0;
};

}  // namespace nchi
