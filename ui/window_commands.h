// The commands of a window: its menu items and toolbar buttons, each found
// by its name, and the standard keys that run them (Ctrl+N, Ctrl+O, Ctrl+S,
// Ctrl+Shift+S, Ctrl+P, Ctrl+W, Ctrl+Q, Ctrl+Z, Ctrl+Shift+Z), shown in the
// menus.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <utility>
#include <vector>

#include "ui/ui_text.h"

class QAbstractButton;
class QMenu;
class QToolBar;
class QWidget;

namespace nchi {

// The keys of a standard command: the program's own key for it first (the
// one the menus show, whatever the desktop), then the other keys the
// platform gives the command.
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey command);

// Gives an action the keys of a standard command.
void SetStandardKeys(QAction& action, QKeySequence::StandardKey command);

// The keys of `undo` and `redo` pressed in any control of `window` run them,
// also in a text box (which would otherwise take back its own typing).
void RouteUndoKeys(QWidget& window, QAction* undo, QAction* redo);

// A window without a menu: the keys of a standard command press the button
// (nothing while it is disabled); its tool tip names the key.
void AddShortcut(QWidget& window, QKeySequence::StandardKey command, QAbstractButton* button);

// The window a menu belongs to (the menu bar's); null for a menu of none.
QWidget* MenuWindow(const QMenu& menu);

class CommandList {
public:
    // A menu item named `name` ("mnuNew") added to the menu.
    QAction* addItem(QMenu& menu, const QString& name, const QString& caption);
    // The same, running `slot` of `receiver` when chosen; a failure of it is
    // reported over the menu's window, naming the item.
    template <class Slot>
    QAction* addItem(QMenu& menu, const char* name, const char* caption, const QObject* receiver, Slot slot) {
        QAction* a = addItem(menu, QString::fromUtf8(name), QString::fromUtf8(caption));
        QObject::connect(a, &QAction::triggered, receiver,
                         [window = QPointer<QWidget>(MenuWindow(menu)), command = CommandName(a->text()),
                          slot = std::move(slot)] { Guarded(window.data(), command, slot); });
        return a;
    }
    // A toolbar button named `key` ("新規作成") that triggers, and is
    // enabled with, the menu item `target`.
    QAction* addButton(QToolBar& toolbar, const QString& key, const QString& tip, const QString& icon,
                       QAction* target);

    // Null when there is none of that name.
    QAction* item(const QString& name) const;
    QAction* button(const QString& key) const;

private:
    std::vector<std::pair<QString, QAction*>> items_;
    std::vector<std::pair<QString, QAction*>> buttons_;
};

}  // namespace nchi
