// The file lifecycle the two data editors share (the N-value editor and the
// stratum classification editor): the file the window holds, named in its
// prompts by its path or 新規データ for new data, the prompt before changed
// data is given up (New, Open, a dropped file), Open through the file
// dialog, and the prompt on closing. The dialogs are the window's Chooser,
// so that tests answer them; what a file is and how it is read and written
// stays with each editor.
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
    // differs from the file.
    EditorFile(Chooser& chooser, QWidget& window, QString promptTitle, std::function<bool()> isChanged);

    // The file the data belongs to; empty for new data.
    const QString& path() const { return path_; }
    void setPath(const QString& path) { path_ = path; }
    void clear() { path_.clear(); }
    // The name the prompts and the window give the data.
    QString shownName() const;
    // "ファイル NAME の内容が変更されています。\n\nQUESTION"
    QString changedText(const QString& question) const;

    // Before changed data is replaced: true to go on (unchanged data, or
    // Yes to "処理を続けますか。").
    bool mayDiscard();
    // Open: the prompt above, then the file dialog with `filter`; none when
    // either was declined.
    std::optional<QString> chooseToOpen(const QString& filter);
    // Closing: changed data asks "変更を保存しますか。" (Yes, No, Cancel). Yes
    // closes when `save` succeeds, No closes, anything else keeps the
    // window open. Unchanged data closes.
    bool mayClose(const std::function<bool()>& save);

private:
    Chooser& chooser_;
    QWidget& window_;
    QString title_;
    std::function<bool()> isChanged_;
    QString path_;
};

}  // namespace nchi
