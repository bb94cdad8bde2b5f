#include "ui/editor_file.h"

#include <utility>

#include "ui/chooser.h"

namespace nchi {

EditorFile::EditorFile(Chooser& chooser, QWidget& window, QString promptTitle, std::function<bool()> isChanged)
    : chooser_(chooser), window_(window), title_(std::move(promptTitle)), isChanged_(std::move(isChanged)) {}

QString EditorFile::shownName() const { return path_.isEmpty() ? QStringLiteral("新規データ") : path_; }

QString EditorFile::changedText(const QString& question) const {
    return QStringLiteral("ファイル ") + shownName() + QStringLiteral(" の内容が変更されています。\n\n") + question;
}

bool EditorFile::mayDiscard() {
    if (!isChanged_()) return true;
    return chooser_.message(&window_, QMessageBox::Warning, title_, changedText(QStringLiteral("処理を続けますか。")),
                            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> EditorFile::chooseToOpen(const QString& filter) {
    if (!mayDiscard()) return std::nullopt;
    return chooser_.openFile(&window_, filter);
}

bool EditorFile::mayClose(const std::function<bool()>& save) {
    if (!isChanged_()) return true;
    const auto answer = chooser_.message(&window_, QMessageBox::Warning, title_,
                                         changedText(QStringLiteral("変更を保存しますか。")),
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) return save();
    return answer == QMessageBox::No;
}

}  // namespace nchi
