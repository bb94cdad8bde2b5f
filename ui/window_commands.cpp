#include "ui/window_commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QIcon>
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
        default: return QKeySequence();
    }
}

}  // namespace

QList<QKeySequence> StandardKeys(QKeySequence::StandardKey command) {
    QList<QKeySequence> keys;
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
    window.addAction(action);
    const QString key = action->shortcut().toString(QKeySequence::NativeText);
    button->setToolTip(button->toolTip().isEmpty() ? key : button->toolTip() + QStringLiteral(", ") + key);
}

QWidget* MenuWindow(const QMenu& menu) {
    // a menu is a window of its own while it is open, and so is the menu
    // it may be a submenu of
    const QWidget* owner = menu.parentWidget();
    while (qobject_cast<const QMenu*>(owner)) owner = owner->parentWidget();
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
