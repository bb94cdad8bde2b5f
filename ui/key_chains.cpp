/*
 * Turns key presses and focus changes of registered widgets into focus moves and into selection or
 * caret settings. Rules and focus behaviours are registered through watch, which installs the
 * filter and drops the widget's entries when it is destroyed. From then on eventFilter looks the
 * widget up by address: a key press is reduced to a Move by moveOf and matched in rules_, a
 * focus-in is matched in focus_. A rule's target function runs at the key press, so it can choose
 * the widget then, or do some work and return null.
 */
#include "ui/key_chains.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace nchi {

KeyChains::KeyChains(QObject* parent) : QObject(parent) {}

void KeyChains::watch(QWidget* w) {
    // Only the first registration installs the filter and the connection, however many rules the
    // widget gets.
    if (watched_.insert(w).second) {
        w->installEventFilter(this);
        connect(w, &QObject::destroyed, this, [this](QObject* o) {
            // The address serves only as a key here, as the widget part is already destroyed. An
            // entry left behind would pass to a new widget at the same address.
            watched_.erase(o);
            focus_.erase(o);
            std::erase_if(rules_, [o](const auto& r) { return r.first.first == o; });
        });
    }
}

void KeyChains::add(QWidget* from, Move key, Target to) {
    watch(from);
    // A second rule for the same widget and key replaces the first.
    rules_[{from, key}] = std::move(to);
}

void KeyChains::add(QWidget* from, Move key, QWidget* to) {
    // A target destroyed before its source gives null, so the key is still consumed and the focus
    // stays.
    QPointer<QWidget> target(to);
    add(from, key, Target([target] { return target.data(); }));
}

void KeyChains::add(QWidget* from, std::initializer_list<Move> keys, const Target& to) {
    for (Move k : keys) add(from, k, to);
}

void KeyChains::setFocusBehaviour(QWidget* w, OnFocus how) {
    watch(w);
    focus_[w] = how;
}

std::optional<Move> KeyChains::moveOf(int key, Qt::KeyboardModifiers mods) {
    // The Enter of the number pad carries this modifier and would otherwise not count as plain.
    mods &= ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier;
    const bool shift = mods == Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (plain) return Move::Enter;
        break;
    case Qt::Key_Up:
        if (plain) return Move::Up;
        if (shift) return Move::ShiftUp;
        break;
    case Qt::Key_Down:
        if (plain) return Move::Down;
        if (shift) return Move::ShiftDown;
        break;
    case Qt::Key_Left:
        if (plain) return Move::Left;
        if (shift) return Move::ShiftLeft;
        break;
    case Qt::Key_Right:
        if (plain) return Move::Right;
        if (shift) return Move::ShiftRight;
        break;
    default:
        break;
    }
    return std::nullopt;
}

void MoveFocusTo(QWidget* w) {
    // Visibility is asked relative to the window, so the focus can be set before the window itself
    // is shown.
    if (w && w->isEnabled() && w->isVisibleTo(w->window())) w->setFocus(Qt::OtherFocusReason);
}

namespace {

QLineEdit* editOf(QObject* o) {
    if (auto* le = qobject_cast<QLineEdit*>(o)) return le;
    // Null for a combo box that is not editable, which then gets no focus behaviour.
    if (auto* cb = qobject_cast<QComboBox*>(o)) return cb->lineEdit();
    return nullptr;
}

void applyFocus(QLineEdit* le, KeyChains::OnFocus how) {
    if (how == KeyChains::OnFocus::SelectAll) {
        le->selectAll();
    } else {
        le->deselect();
        le->setCursorPosition(0);
    }
}

}  // namespace

bool KeyChains::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        auto fit = focus_.find(watched);
        auto* fe = static_cast<QFocusEvent*>(event);
        // Coming back from a drop-down list, or from another window to the
        // box that had the focus, is no move between fields: the box keeps
        // its caret and selection.
        const bool back = fe->reason() == Qt::PopupFocusReason ||
                          (fe->reason() == Qt::ActiveWindowFocusReason && watched == leftForWindow_);
        // Cleared only after the comparison above; the memory serves a single focus-in.
        leftForWindow_ = nullptr;
        if (fit != focus_.end() && !back) {
            if (QLineEdit* le = editOf(watched)) {
                const OnFocus how = fit->second;
                applyFocus(le, how);
                // The widget's own focus handling and a mouse press that gave
                // the focus come after this filter: apply again once they ran.
                QTimer::singleShot(0, le, [le, how] {
                    // The focus may have moved on by now. In an editable combo box the combo, the
                    // parent of the edit, is what holds the focus.
                    if (le->hasFocus() || (le->parentWidget() && le->parentWidget()->hasFocus()))
                        applyFocus(le, how);
                });
                return false;
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving for any other reason forgets the widget, so a later window activation counts as
        // a fresh entry.
        leftForWindow_ = reason == Qt::ActiveWindowFocusReason ? watched : nullptr;
    } else if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const auto move = moveOf(ke->key(), ke->modifiers());
        if (!move) return false;
        auto it = rules_.find({watched, *move});
        if (it == rules_.end()) {
            // Enter is consumed everywhere the chains are kept.
            return *move == Move::Enter;
        }
        QWidget* to = it->second ? it->second() : nullptr;
        MoveFocusTo(to);
        return true;
    }
    return false;
}

}  // namespace nchi
