/*
 * Keeps the edits as a row of steps with a position in it: steps below index_ are done, those from
 * index_ on can be done again. FieldChanges makes a step's changes by comparing two states, and
 * push stores the step. undo and redo only move the position and hand the step back; putting its
 * before or after values into the project is the caller's part. saved_ is a position in the same
 * row, so changed looks at the steps between the two.
 */
#include "core/document/undo_stack.h"

#include <algorithm>
#include <cmath>

namespace nchi {

Aspects UndoStep::aspects() const {
    Aspects a = 0;
    for (const FieldChange& c : changes) a |= FieldInfoOf(c.id).aspect;
    return a;
}

bool UndoStep::marks() const {
    return std::any_of(changes.begin(), changes.end(), [](const FieldChange& c) { return FieldInfoOf(c.id).marksChanged; });
}

bool SameFieldValue(const FieldValue& a, const FieldValue& b) {
    const float* x = std::get_if<float>(&a);
    const float* y = std::get_if<float>(&b);
    // A NaN is unequal to itself, so without this an untouched NaN field would show up as a change
    // in each comparison.
    if (x && y && std::isnan(*x) && std::isnan(*y)) return true;
    return a == b;
}

std::vector<FieldChange> FieldChanges(const NchiProject& p0, const AppSettings& s0, const NchiProject& p1,
                                      const AppSettings& s1) {
    std::vector<FieldChange> out;
    for (const FieldInfo& f : FieldTable()) {
        for (int i = 0; i < IndexCount(f); ++i) {
            FieldValue before = ValueOf(f, p0, s0, i), after = ValueOf(f, p1, s1, i);
            if (!SameFieldValue(before, after)) out.push_back({f.id, i, std::move(before), std::move(after)});
        }
    }
    return out;
}

bool IsUndoable(const FieldInfo& info) {
    return (info.aspect & (kAspectView | kAspectPrinter | kAspectFile)) == 0;
}

std::string ChangeName(const FieldInfo& info) {
    return std::string(info.label ? info.label : "設定") + "の変更";
}

void UndoStack::push(UndoStep step) {
    // The saved state lies among the undone steps. With index_ 1 and saved_ 3, steps 1 and 2 are
    // looked at: if neither marks, saved_ moves to 1, otherwise it is lost and changed stays true
    // until the next save or clear.
    if (saved_ && *saved_ > index_) {
        // the saved state is dropped with the steps undone; the state now
        // holds the same project when none of them marks
        const bool marks = std::any_of(steps_.begin() + static_cast<std::ptrdiff_t>(index_),
                                       steps_.begin() + static_cast<std::ptrdiff_t>(*saved_),
                                       [](const UndoStep& s) { return s.marks(); });
        saved_ = marks ? std::nullopt : std::optional<std::size_t>(index_);
    }
    steps_.resize(index_);
    // Joining a step that ends at the saved state would alter it in place, and changed would still
    // find nothing between the two positions.
    if (step.mergeKey && index_ > 0 && saved_ != index_ && steps_.back().mergeKey == step.mergeKey) {
        UndoStep& top = steps_.back();
        for (FieldChange& c : step.changes) {
            auto same = std::find_if(top.changes.begin(), top.changes.end(),
                                     [&](const FieldChange& t) { return t.id == c.id && t.index == c.index; });
            // The first `before` is kept and the last `after` taken: 1 to 2, then 2 to 5, becomes
            // 1 to 5.
            if (same != top.changes.end())
                same->after = std::move(c.after);
            else
                top.changes.push_back(std::move(c));
        }
        const bool nothing = std::all_of(top.changes.begin(), top.changes.end(),
                                         [](const FieldChange& c) { return SameFieldValue(c.before, c.after); });
        // Typing a value and then the old one again leaves no step. saved_ is empty or below
        // index_ here, so it stays valid when index_ drops by one.
        if (nothing) {
            steps_.pop_back();
            --index_;
        }
        return;
    }
    steps_.push_back(std::move(step));
    ++index_;
}

const UndoStep* UndoStack::undo() {
    if (!canUndo()) return nullptr;
    // The pointer goes into steps_, so it must be used before the next push or clear.
    return &steps_[--index_];
}

const UndoStep* UndoStack::redo() {
    if (!canRedo()) return nullptr;
    return &steps_[index_++];
}

void UndoStack::clear(bool saved) {
    steps_.clear();
    index_ = 0;
    saved_ = saved ? std::optional<std::size_t>(0) : std::nullopt;
}

bool UndoStack::changed() const {
    if (!saved_) return true;
    // Works in both directions: saved at 2 and now at 4, or saved at 4 and now at 2, both look at
    // steps 2 and 3.
    const std::size_t lo = std::min(index_, *saved_), hi = std::max(index_, *saved_);
    return std::any_of(steps_.begin() + static_cast<std::ptrdiff_t>(lo), steps_.begin() + static_cast<std::ptrdiff_t>(hi),
                       [](const UndoStep& s) { return s.marks(); });
}

}  // namespace nchi
