/*
 * Each public binding call appends one Binding and connects the control's signal to a handler that
 * writes the value and then runs the window's reaction. The overloads for document fields build a
 * getter and setter with documentValue, call the plain overload, and then let bound add the
 * field's row to the new binding. In the other direction refresh picks the bindings that are due
 * and refreshOne puts their values into the controls. Both directions share the counter
 * refreshing_: while it is above zero the handlers return at once, so showing a value is not
 * mistaken for an edit.
 */
#include "ui/field_binder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>

#include "core/base/number_format.h"
#include "ui/ui_text.h"

namespace nchi {

// One control with its value and the state of its kind. The signal handlers keep a reference to
// their Binding, so it must neither move nor be removed while the control can still signal.
struct FieldBinder::Binding {
    enum class Kind { Text, Number, ClampedInt, Radios, Check, Combo };
    QObject* control = nullptr;
    Kind kind = Binding::Kind::Text;
    Value value;
    // Number and ClampedInt boxes call this from refreshOne when the shown form may differ from
    // the stored value, such as after rounding.
    std::function<void(const FieldValue&)> takeBack;  // a value as the control shows it
    Aspects aspects = kAspectAll;
    const FieldInfo* field = nullptr;  // of a control bound to the document
    bool indexed = false;
    const char* pattern = "0";
    // Also the upper bound that `strict` tests against.
    int hi = 0;  // Radios: the last choice
    bool strict = false;
    bool anyNonZero = false;
    std::function<void()> reaction;
    // a number box showing a text it refused: its own tool tip and style
    // while the refusal is shown
    bool refused = false;
    // Valid only while `refused` is true; markRefused fills both when a refusal begins and puts
    // them back when it ends.
    QString ownTip, ownStyle;
};

FieldBinder::FieldBinder(QObject* parent, ProjectDocument* doc) : QObject(parent), doc_(doc) {}
FieldBinder::~FieldBinder() = default;

// The index function is called inside both lambdas, at each read and write, so a control follows
// the row selected at that moment. Without an index function the field's index is 0.
FieldBinder::Value FieldBinder::documentValue(FieldId id, Index index) {
    ProjectDocument* doc = doc_;
    return {[doc, id, index] { return doc->value(id, index ? index() : 0); },
            [doc, id, index](const FieldValue& v) { doc->set(id, index ? index() : 0, v); }};
}

FieldBinder::Binding& FieldBinder::add(QObject* control, Value value, Aspects aspects, bool indexed) {
    auto b = std::make_unique<Binding>();
    b->control = control;
    // Copied before `value` is moved from on the next line. Plain values keep this setter; the
    // number boxes of document fields replace it with one that writes as By::Display.
    b->takeBack = value.set;
    b->value = std::move(value);
    b->aspects = aspects;
    b->indexed = indexed;
    // Each Binding has its own heap allocation, so the references held by the handlers stay valid
    // when the vector grows.
    bindings_.push_back(std::move(b));
    return *bindings_.back();
}

void FieldBinder::written(const Binding& b) {
    if (b.reaction) b.reaction();
}

// ---- text boxes ----

void FieldBinder::text(QLineEdit* box, FieldId id, Index index) {
    text(box, documentValue(id, index));
    // The overload just called has appended its binding, so back() is the one to complete.
    bound(*bindings_.back(), id, index);
}

// Replaces the kAspectAll of a plain value by the field's own aspect, so that refresh can skip the
// control when other fields change. Setting `field` also switches valueOfText and refusalOf to the
// field's row.
void FieldBinder::bound(Binding& b, FieldId id, const Index& index) {
    b.field = &FieldInfoOf(id);
    b.aspects = b.field->aspect;
    b.indexed = static_cast<bool>(index);
}

FieldValue FieldBinder::valueOfText(const Binding& b, const std::string& text) {
    // the document converts what a control shows by its field's row; a
    // plain value takes the number at the start of the text
    return b.field ? ConvertValue(text, b.field->type, b.field->limits) : FieldValue(SingleOf(text));
}

void FieldBinder::text(QLineEdit* box, Value value) {
    Binding& b = add(box, std::move(value), kAspectAll, false);
    b.kind = Binding::Kind::Text;
    connect(box, &QLineEdit::textChanged, this, [this, &b](const QString& t) {
        // setText in refreshOne emits textChanged too; without this test a refresh would write
        // back as an edit.
        if (refreshing()) return;
        b.value.set(ss(t));
        written(b);
    });
}

void FieldBinder::number(QLineEdit* box, FieldId id, const char* pattern, Index index) {
    number(box, documentValue(id, index), pattern);
    Binding& b = *bindings_.back();
    bound(b, id, index);
    ProjectDocument* doc = doc_;
    // A box showing fewer digits than the value holds writes the rounded number back on refresh;
    // By::Display sets that apart from an edit by the user.
    b.takeBack = [doc, id, index](const FieldValue& v) {
        doc->set(id, index ? index() : 0, v, ProjectDocument::By::Display);
    };
}

void FieldBinder::number(QLineEdit* box, Value value, const char* pattern) {
    Binding& b = add(box, std::move(value), kAspectAll, false);
    b.kind = Binding::Kind::Number;
    b.pattern = pattern;
    connect(box, &QLineEdit::textChanged, this, [this, &b, box](const QString& t) {
        if (refreshing()) return;
        // a text the field cannot take is shown refused and writes nothing:
        // the value stays the last one taken
        const std::string why = refusalOf(b, ss(t));
        // Called for an accepted text as well, since an empty reason is what removes the frame of
        // an earlier refusal.
        markRefused(b, box, why);
        if (!why.empty()) return;
        b.value.set(valueOfText(b, ss(t)));
        written(b);
    });
    // Needed for the FocusOut event, on which eventFilter rewrites the number with the pattern.
    box->installEventFilter(this);
}

// Returns the reason, or an empty string when the text is accepted. For a plain value a blank text
// is accepted too.
std::string FieldBinder::refusalOf(const Binding& b, const std::string& text) {
    if (b.field) return RefusalOfText(*b.field, text);
    if (text.find_first_not_of(" \t") == std::string::npos || parseNumber(text)) return {};
    return "数値を指定してください: " + text;
}

void FieldBinder::markRefused(Binding& b, QLineEdit* box, const std::string& why) {
    if (why.empty()) {
        if (!b.refused) return;
        b.refused = false;
        box->setStyleSheet(b.ownStyle);
        box->setToolTip(b.ownTip);
        return;
    }
    // Only the first refusal in a row saves the box's look. A second one would save the red frame
    // as the box's own style, and it could then never be removed.
    if (!b.refused) {
        b.ownStyle = box->styleSheet();
        b.ownTip = box->toolTip();
        b.refused = true;
    }
    const QString reason = qs(why) + QStringLiteral("（値は変えていません）");
    box->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid #c80000; }"));
    box->setToolTip(reason);
    if (auto* main = qobject_cast<QMainWindow*>(box->window())) main->statusBar()->showMessage(reason);
}

namespace {

// The number a box of whole numbers gives within its field's limits; a
// number beyond them is replaced in the box by the nearer end.
int clampBox(QLineEdit* box, const FieldInfo& f) {
    const std::string text = ss(box->text());
    const int v = IntOf(ConvertValue(text, f.type, f.limits));
    // The text is converted with and without the limits, and a difference means it was clamped.
    // With limits of 1 to 10, "25" gives 10 and 25, so the box becomes "10"; "7" gives 7 twice and
    // is left as typed.
    if (v != IntOf(ConvertValue(text, f.type))) box->setText(QString::number(v));
    return v;
}

}  // namespace

void FieldBinder::clampedInt(QLineEdit* box, FieldId id) {
    Binding& b = add(box, documentValue(id, {}), kAspectAll, false);
    bound(b, id, {});
    b.kind = Binding::Kind::ClampedInt;
    ProjectDocument* doc = doc_;
    b.takeBack = [doc, id](const FieldValue& v) { doc->set(id, 0, v, ProjectDocument::By::Display); };
    connect(box, &QLineEdit::textChanged, this, [this, &b, box](const QString&) {
        if (refreshing()) return;
        int v = 0;
        // clampBox may call setText, which would enter this handler again; quietly makes the inner
        // call return, so the clamped number is written once.
        quietly([&] { v = clampBox(box, *b.field); });
        b.value.set(v);
        written(b);
    });
    b.pattern = "0";
    box->installEventFilter(this);
}

// ---- buttons ----

void FieldBinder::radios(QButtonGroup* group, FieldId id, int last, Index index, bool strict) {
    radios(group, documentValue(id, index), last);
    Binding& b = *bindings_.back();
    bound(b, id, index);
    b.strict = strict;
}

void FieldBinder::radios(QButtonGroup* group, Value value, int last) {
    Binding& b = add(group, std::move(value), kAspectAll, false);
    b.kind = Binding::Kind::Radios;
    b.hi = last;
    connect(group, &QButtonGroup::idToggled, this, [this, &b](int id, bool on) {
        // Changing the choice signals twice, once for the button going off and once for the one
        // going on. Only the latter is written: going from 0 to 2 writes 2.
        if (refreshing() || !on) return;
        b.value.set(id);
        written(b);
    });
}

void FieldBinder::check(QAbstractButton* box, FieldId id, Index index, bool anyNonZero) {
    check(box, documentValue(id, index), anyNonZero);
    bound(*bindings_.back(), id, index);
}

void FieldBinder::check(QAbstractButton* box, Value value, bool anyNonZero) {
    Binding& b = add(box, std::move(value), kAspectAll, false);
    b.kind = Binding::Kind::Check;
    b.anyNonZero = anyNonZero;
    connect(box, &QAbstractButton::toggled, this, [this, &b](bool on) {
        if (refreshing()) return;
        b.value.set(on ? 1 : 0);
        written(b);
    });
}

// ---- combo boxes ----

void FieldBinder::combo(QComboBox* box, FieldId id, Index index) {
    combo(box, documentValue(id, index));
    bound(*bindings_.back(), id, index);
}

void FieldBinder::combo(QComboBox* box, Value value) {
    Binding& b = add(box, std::move(value), kAspectAll, false);
    b.kind = Binding::Kind::Combo;
    auto store = [this, &b](const QString& t) {
        if (refreshing()) return;
        b.value.set(ss(t));
        written(b);
    };
    // Choosing an item in an editable box can reach `store` through both signals, so a reaction
    // must bear being called again with the same text. A fixed list has only textActivated, which
    // the user's choice emits and setCurrentIndex does not.
    if (box->isEditable()) connect(box, &QComboBox::editTextChanged, this, store);
    connect(box, &QComboBox::textActivated, this, store);
}

// Finds bindings that already exist, so the control must be bound first. A later call replaces the
// earlier reaction.
void FieldBinder::onEdited(QObject* control, std::function<void()> reaction) {
    for (auto& b : bindings_)
        if (b->control == control) b->reaction = reaction;
}

// ---- refresh ----

void FieldBinder::refresh(Aspects aspects) {
    for (auto& b : bindings_) {
        // An indexed control is also due for kAspectView, because its index function may now name
        // another row although no field value changed.
        const bool due = (b->aspects & aspects) != 0 || (b->indexed && (aspects & kAspectView)) ||
                         (b->aspects == kAspectAll);
        if (due) refreshOne(*b);
    }
}

void FieldBinder::refreshOne(Binding& b) {
    const FieldValue v = b.value.get();
    // A counter and not a flag, so a Quiet or quietly around a refresh still holds after this
    // function counts down again.
    ++refreshing_;
    switch (b.kind) {
    case Binding::Kind::Text: {
        auto* box = static_cast<QLineEdit*>(b.control);
        // a text is rewritten only when it differs: a box being typed in
        // keeps its cursor
        const QString t = qs(TextOf(v));
        if (box->text() != t) box->setText(t);
        break;
    }
    case Binding::Kind::Number: {
        auto* box = static_cast<QLineEdit*>(b.control);
        const FieldValue typed = valueOfText(b, ss(box->text()));
        // a box being typed in keeps what is typed while it means the value
        const bool means =
            std::holds_alternative<OptionalNumber>(v) ? typed == v : SingleOf(typed) == SingleOf(v);
        // A focused box is rewritten only when its text means another value and is not a refused
        // one. With the value 1.5 and two decimals, "1.5" stays while it is typed in and becomes
        // "1.50" once the focus is elsewhere.
        if (!box->hasFocus() || (!means && !b.refused)) {
            // a number not given shows as an empty box
            const auto* given = std::get_if<OptionalNumber>(&v);
            box->setText(!given ? Shown(SingleOf(v), b.pattern)
                         : *given ? qs(formatNumber(**given, b.pattern))
                                  : QString());
            // the value is taken back as the box shows it; a value the field
            // refuses (from an older project) is shown refused and kept as it is
            const std::string why = refusalOf(b, ss(box->text()));
            markRefused(b, box, why);
            // The value becomes what is visible: with one decimal, 1.26 shows as 1.3 and 1.3 is
            // stored.
            if (why.empty()) b.takeBack(valueOfText(b, ss(box->text())));
        }
        break;
    }
    case Binding::Kind::ClampedInt: {
        auto* box = static_cast<QLineEdit*>(b.control);
        const int n = IntOf(v);
        if (!box->hasFocus() || IntOf(ConvertValue(ss(box->text()), b.field->type)) != n)
            box->setText(QString::number(n));
        // Runs after the stored number is in the box, so a stored value beyond the limits is
        // clamped too: with limits of 1 to 10, 25 is shown as 10 and 10 is taken back.
        const int shown = clampBox(box, *b.field);
        if (shown != n) b.takeBack(shown);
        break;
    }
    case Binding::Kind::Radios: {
        auto* group = static_cast<QButtonGroup*>(b.control);
        const int n = IntOf(v);
        // This leaves only the switch, so the counter below is still lowered.
        if (b.strict && (n < 0 || n > b.hi)) break;
        const int choice = ChoiceOf(n, b.hi);
        if (QAbstractButton* button = group->button(choice); button && !button->isChecked())
            button->setChecked(true);
        break;
    }
    case Binding::Kind::Check: {
        auto* box = static_cast<QAbstractButton*>(b.control);
        const int n = IntOf(v);
        const bool on = b.anyNonZero ? n != 0 : SwitchOn(n);
        if (box->isChecked() != on) box->setChecked(on);
        break;
    }
    case Binding::Kind::Combo: {
        auto* box = static_cast<QComboBox*>(b.control);
        const QString t = qs(TextOf(v));
        if (box->isEditable()) {
            if (box->currentText() != t) setComboText(box, t);
        } else if (const int k = box->findText(t); k >= 0 && k != box->currentIndex()) {
            // Reached only when the text is in the list; otherwise findText gives -1 and the old
            // selection stays.
            box->setCurrentIndex(k);
        }
        break;
    }
    }
    --refreshing_;
}

bool FieldBinder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && controlFocusChange(event)) {
        for (auto& b : bindings_) {
            if (b->control != watched || (b->kind != Binding::Kind::Number && b->kind != Binding::Kind::ClampedInt)) continue;
            // leaving a number box shows its number with the box's pattern
            // (a refused text stays as typed, to be corrected)
            auto* box = static_cast<QLineEdit*>(watched);
            if (b->refused) continue;
            const QString t = Reformat(box->text(), b->pattern);
            // Writing is not turned off here, so the new text passes through the textChanged
            // handler and the value follows the rounded number.
            if (t != box->text()) box->setText(t);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace nchi
