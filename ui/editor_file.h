// The file lifecycle the two data editors share (the N-value editor and the
// stratum classification editor): the file the window holds, named in its
// prompts by its path or 新規データ for new data, the prompt before changed
// data is given up (New, Open, a dropped file, closing), Open through the
// file dialog, and the window title's mark of unsaved data. The dialogs are
// the window's Chooser, so that tests answer them; what a file is and how it
// is read and written stays with each editor.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace nchi {

class Chooser;

class EditorFile {
public:
    // `promptTitle` titles the prompts; `isChanged` tells whether the data
    // differs from the file; `save` saves it (asking for a name where it
    // must) and tells whether it did. The window's title marks changed data
    // ("[*]" in the title, Qt's windowModified), kept up to date while the
    // window lives.
    EditorFile(Chooser& chooser, QWidget& window, QString promptTitle, std::function<bool()> isChanged,
               std::function<bool()> save);

    // The file the data belongs to; empty for new data.
    const QString& path() const { return path_; }
    void setPath(const QString& path) { path_ = path; }
    void clear() { path_.clear(); }
    // The name the prompts and the window give the data.
    QString shownName() const;
    // "ファイル NAME の内容が変更されています。\n\n変更を保存しますか。"
    QString changedText() const;
    bool isChanged() const { return isChanged_(); }

    // Before changed data is given up (New, Open, a dropped file, closing):
    // true to go on. Unchanged data goes on without a question; changed data
    // asks 保存 / 破棄 / キャンセル: Save goes on when the save succeeds,
    // Discard goes on, anything else (Cancel, the box closed) stays.
    bool mayDiscard();
    bool mayClose() { return mayDiscard(); }
    // Open: the prompt above, then the file dialog with `filter`; none when
    // either was declined.
    std::optional<QString> chooseToOpen(const QString& filter);
    // Shows the changed flag in the window's title at once (it is also
    // polled).
    void showChanged();

private:
    Chooser& chooser_;
    QWidget& window_;
    QString title_;
    std::function<bool()> isChanged_;
    std::function<bool()> save_;
    QString path_;
};

}  // namespace nchi
