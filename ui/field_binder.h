// Binds the controls of a window to values: a control writes its value when
// the user changes it and shows the value again when told to refresh. While
// it refreshes, no control writes back, so no window keeps a "filling" flag
// of its own.
//
// Two kinds of target: a field of the project document (the field table says
// whether an edit marks the project changed and what it touches), or any
// value given by a getter and a setter (the editors' own files).
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/document/project_document.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLineEdit;

namespace nchi {

class FieldBinder : public QObject {
public:
    // The index of the field a control shows (the boring slot or stratum
    // setting of a row, say), asked every time it reads or writes.
    using Index = std::function<int()>;
    // What a control reads and writes when it is not bound to the document.
    struct Value {
        std::function<FieldValue()> get;
        std::function<void(const FieldValue&)> set;
    };

    explicit FieldBinder(QObject* parent, ProjectDocument* doc = nullptr);
    ~FieldBinder() override;

    // A text box of a text.
    void text(QLineEdit* box, FieldId id, Index index = {});
    void text(QLineEdit* box, Value value);
    // A number box: its number is the value (as the field's row converts
    // it); it shows the value with `pattern`, and when refreshed the value
    // is taken back as shown (without marking anything changed); leaving
    // the box rewrites a number in it with the pattern. An optional number
    // not given shows as an empty box, and an empty box leaves it not
    // given. A text that is not a number, or a number outside the field's
    // limits (RefusalOfText), is refused: the box gets a red frame and the
    // reason in its tool tip and the window's status bar, and the value
    // stays the last one taken (letters never wipe it, nothing is clamped);
    // a value read from a file outside the limits is shown so and not
    // changed.
    void number(QLineEdit* box, FieldId id, const char* pattern, Index index = {});
    void number(QLineEdit* box, Value value, const char* pattern);
    // A box of a whole number kept within its field's limits (the field
    // table): a value outside is replaced by the nearer end at once, in the
    // box as well.
    void clampedInt(QLineEdit* box, FieldId id);
    // Radio buttons of a choice 0..last (the group's button ids); a value
    // out of range shows as the nearer end, or, with `strict`, leaves the
    // buttons as they are.
    void radios(QButtonGroup* group, FieldId id, int last, Index index = {}, bool strict = false);
    void radios(QButtonGroup* group, Value value, int last);
    // A check box of a switch: on when the value is 1 (or, with
    // `anyNonZero`, when it is not 0); writes 1 or 0.
    void check(QAbstractButton* box, FieldId id, Index index = {}, bool anyNonZero = false);
    void check(QAbstractButton* box, Value value, bool anyNonZero = false);
    // A combo box of a text: an editable box writes what is typed or
    // chosen; a fixed list writes the item chosen and shows the value's item.
    void combo(QComboBox* box, FieldId id, Index index = {});
    void combo(QComboBox* box, Value value);

    // Called after a control has written its value (the window's own
    // reaction to the edit).
    void onEdited(QObject* control, std::function<void()> reaction);

    // Shows the values again in every control bound to a field of `aspects`
    // (all of them for kAspectAll; a control with an index also for
    // kAspectView). Controls of plain values are refreshed for any aspect.
    void refresh(Aspects aspects = kAspectAll);
    bool refreshing() const { return refreshing_ > 0; }

    // While it lives the controls' writing is turned off.
    class Quiet {
    public:
        explicit Quiet(FieldBinder& b) : b_(b) { ++b_.refreshing_; }
        ~Quiet() { --b_.refreshing_; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        FieldBinder& b_;
    };

    // Runs `fn` with the controls' writing turned off (a window setting up
    // a control itself).
    template <class F>
    void quietly(F&& fn) {
        ++refreshing_;
        fn();
        --refreshing_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding;
    Binding& add(QObject* control, Value value, Aspects aspects, bool indexed);
    static void bound(Binding& b, FieldId id, const Index& index);
    static FieldValue valueOfText(const Binding& b, const std::string& text);
    static std::string refusalOf(const Binding& b, const std::string& text);
    static void markRefused(Binding& b, QLineEdit* box, const std::string& why);
    Value documentValue(FieldId id, Index index);
    void written(const Binding& b);
    void refreshOne(Binding& b);

    ProjectDocument* doc_;
    std::vector<std::unique_ptr<Binding>> bindings_;
    int refreshing_ = 0;
};

}  // namespace nchi
