/*
 * Guards a window's unsaved data. A timer on the window copies the isChanged_ callback into the
 * title's mark, and mayDiscard asks the same callback before data is given up, so no flag is
 * stored here. chooseToOpen goes through mayDiscard first and shows the file dialog only when that
 * lets it go on.
 */
#include "ui/editor_file.h"

#include <QTimer>
#include <QWidget>
#include <utility>

#include "ui/chooser.h"

namespace nchi {

EditorFile::EditorFile(Chooser& chooser, QWidget& window, QString promptTitle, std::function<bool()> isChanged,
                       std::function<bool()> save)
    : chooser_(chooser),
      window_(window),
      title_(std::move(promptTitle)),
      isChanged_(std::move(isChanged)),
      save_(std::move(save)) {
    // The editors change their data in many places (every cell, the row
    // commands, reading and writing); the title follows the one flag each
    // keeps rather than every place telling it.
    auto* timer = new QTimer(&window_);
    timer->setInterval(250);
    // The window is both the timer's parent and the connection's context, so polling ends with it;
    // this object must exist whenever the timer fires.
    QObject::connect(timer, &QTimer::timeout, &window_, [this] { showChanged(); });
    timer->start();
}

QString EditorFile::shownName() const { return path_.isEmpty() ? QStringLiteral("新規データ") : path_; }

QString EditorFile::changedText() const {
    return QStringLiteral("ファイル ") + shownName() + QStringLiteral(" の内容が変更されています。\n\n変更を保存しますか。");
}

void EditorFile::showChanged() {
    const bool changed = isChanged_();
    if (window_.isWindowModified() != changed) window_.setWindowModified(changed);
}

bool EditorFile::mayDiscard() {
    if (!isChanged_()) return true;
    const auto answer = chooser_.message(&window_, QMessageBox::Warning, title_, changedText(),
                                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    bool goOn = answer == QMessageBox::Discard;
    // Without a save_ callback the answer Save counts as a failed save, and the data stays.
    if (answer == QMessageBox::Save) goOn = save_ && save_();
    // A save may have changed the flag, so the title is updated now and not at the next tick.
    showChanged();
    return goOn;
}

std::optional<QString> EditorFile::chooseToOpen(const QString& filter) {
    if (!mayDiscard()) return std::nullopt;
    return chooser_.openFile(&window_, filter);
}

}  // namespace nchi
