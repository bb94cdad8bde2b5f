// The keyboard convention of the program's windows: Enter moves the focus
// along a fixed chain and is consumed, arrow keys move it as each window
// lists, and a text box selects its whole text when it gets the focus.
// A window describes its chains as a table of rules; one event filter
// carries them out.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>

class QWidget;

namespace nchi {

// The key (and the modifier state) a rule answers to. Plain arrows match
// only without modifiers, Shift arrows only with Shift alone.
enum class Move { Enter, Up, Down, Left, Right, ShiftUp, ShiftDown, ShiftLeft, ShiftRight };

class KeyChains : public QObject {
    Q_OBJECT
public:
    using Target = std::function<QWidget*()>;

    explicit KeyChains(QObject* parent = nullptr);

    // A rule: `key` in `from` moves the focus to the widget `to` returns.
    // A null target consumes the key and leaves the focus where it is.
    void add(QWidget* from, Move key, Target to);
    void add(QWidget* from, Move key, QWidget* to);
    // The same target for several keys.
    void add(QWidget* from, std::initializer_list<Move> keys, const Target& to);

    // Enter is consumed in a widget without a rule of its own.
    void consumeEnter(QWidget* w) { watch(w); }

    // Focus-in behaviour of a text box or an editable combo box.
    enum class OnFocus { SelectAll, CaretAtStart };
    void setFocusBehaviour(QWidget* w, OnFocus how);

    // The move of a key event in a widget, if the table has one.
    static std::optional<Move> moveOf(int key, Qt::KeyboardModifiers mods);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* w);
    std::map<std::pair<QObject*, Move>, Target> rules_;
    std::map<QObject*, OnFocus> focus_;
    std::set<QObject*> watched_;
    QPointer<QObject> leftForWindow_;  // lost the focus to another window
};

// Moves the focus to a widget as the chains do (a disabled or hidden target
// is skipped silently).
void MoveFocusTo(QWidget* w);

}  // namespace nchi
