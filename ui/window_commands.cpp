/*
 * Ties keys, buttons, menu entries and toolbar entries to the actions that carry out commands.
 * StandardKeys builds the key list that SetStandardKeys gives an action, and AddShortcut uses it
 * to let a key click a button. RouteUndoKeys matches typed keys against the shortcuts its two
 * actions hold at that moment, so later changes to them take effect. CommandList creates menu and
 * toolbar actions and records them by name for lookup.
 */
#include "ui/window_commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

namespace nchi {

namespace {

// The key the program gives each standard command on every desktop; some
// platforms have none for Save As or Quit.
QKeySequence ownKey(QKeySequence::StandardKey command) {
    switch (command) {
        case QKeySequence::New: return QKeySequence(Qt::CTRL | Qt::Key_N);
        case QKeySequence::Open: return QKeySequence(Qt::CTRL | Qt::Key_O);
        case QKeySequence::Save: return QKeySequence(Qt::CTRL | Qt::Key_S);
        case QKeySequence::SaveAs: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
        case QKeySequence::Print: return QKeySequence(Qt::CTRL | Qt::Key_P);
        case QKeySequence::Close: return QKeySequence(Qt::CTRL | Qt::Key_W);
        case QKeySequence::Quit: return QKeySequence(Qt::CTRL | Qt::Key_Q);
        case QKeySequence::Undo: return QKeySequence(Qt::CTRL | Qt::Key_Z);
        case QKeySequence::Redo: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        default: return QKeySequence();
    }
}

// Sends the keys of undo and redo typed in a control of one window to its
// actions: asks for them as key presses (a text box would rather keep them
// as shortcuts of its own) and triggers the action instead.
class UndoKeyRoute : public QObject {
public:
    UndoKeyRoute(QWidget& window, QAction* undo, QAction* redo)
        : QObject(&window), window_(&window), undo_(undo), redo_(redo) {}

    // Qt first offers a key as ShortcutOverride; accepting it makes the key arrive as a KeyPress
    // instead of firing a shortcut. The action is triggered only at that second step, so one press
    // runs it once. Returning true keeps both events from the focused control, while keys typed in
    // other windows pass through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != window_) return false;
        QAction* action = actionOf(*static_cast<QKeyEvent*>(event));
        if (!action) return false;
        event->accept();
        // With the action disabled the key is still consumed, so a text box does not fall back on
        // its own undo.
        if (type == QEvent::KeyPress && action->isEnabled()) action->trigger();
        return true;
    }

private:
    QAction* actionOf(const QKeyEvent& key) const {
        const QKeySequence typed(key.keyCombination());
        // Either pointer may be null, from the start or because the action has since been deleted.
        for (QAction* a : {undo_.data(), redo_.data()})
            if (a && a->shortcuts().contains(typed)) return a;
        return nullptr;
    }

    QWidget* window_;
    QPointer<QAction> undo_, redo_;
};

}  // namespace

void RouteUndoKeys(QWidget& window, QAction* undo, QAction* redo) {
    // Installed on the application because key events go to the focused control, not to the
    // window. The window owns the filter, and Qt drops a filter when it is destroyed.
    qApp->installEventFilter(new UndoKeyRoute(window, undo, redo));
}

QList<QKeySequence> StandardKeys(QKeySequence::StandardKey command) {
    QList<QKeySequence> keys;
    // The program's own key goes first because QAction::shortcut() returns the first of the list,
    // which AddShortcut shows in the tooltip. A command without an own key gets just the
    // platform's bindings, possibly none.
    if (const QKeySequence own = ownKey(command); !own.isEmpty()) keys << own;
    for (const QKeySequence& k : QKeySequence::keyBindings(command))
        if (!keys.contains(k)) keys << k;
    return keys;
}

void SetStandardKeys(QAction& action, QKeySequence::StandardKey command) { action.setShortcuts(StandardKeys(command)); }

void AddShortcut(QWidget& window, QKeySequence::StandardKey command, QAbstractButton* button) {
    if (!button) return;
    auto* action = new QAction(&window);
    SetStandardKeys(*action, command);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, button, &QAbstractButton::click);
    // The shortcut works only once the action belongs to a widget; window context then lets it
    // fire from any control of that window.
    window.addAction(action);
    const QString key = action->shortcut().toString(QKeySequence::NativeText);
    button->setToolTip(button->toolTip().isEmpty() ? key : button->toolTip() + QStringLiteral(", ") + key);
}

QWidget* MenuWindow(const QMenu& menu) {
    // a menu is a window of its own while it is open, and so is the menu
    // it may be a submenu of
    const QWidget* owner = menu.parentWidget();
    while (qobject_cast<const QMenu*>(owner)) owner = owner->parentWidget();
    // Null when the chain of menus ends without a parent widget.
    return owner ? owner->window() : nullptr;
}

QAction* CommandList::addItem(QMenu& menu, const QString& name, const QString& caption) {
    QAction* a = menu.addAction(caption);
    a->setObjectName(name);
    items_.emplace_back(name, a);
    return a;
}

QAction* CommandList::addButton(QToolBar& toolbar, const QString& key, const QString& tip, const QString& icon,
                                QAction* target) {
    QAction* a = toolbar.addAction(QIcon(icon), key);
    a->setObjectName(key);
    a->setToolTip(tip);
    // enabledChanged reports later changes only, so the present state is copied first. From then
    // on the toolbar entry follows its target, and pressing it triggers the target.
    a->setEnabled(target->isEnabled());
    QObject::connect(a, &QAction::triggered, target, &QAction::trigger);
    QObject::connect(target, &QAction::enabledChanged, a, &QAction::setEnabled);
    buttons_.emplace_back(key, a);
    return a;
}

QAction* CommandList::item(const QString& name) const {
    for (const auto& [n, a] : items_)
        if (n == name) return a;
    return nullptr;
}

QAction* CommandList::button(const QString& key) const {
    for (const auto& [k, a] : buttons_)
        if (k == key) return a;
    return nullptr;
}

}  // namespace nchi
