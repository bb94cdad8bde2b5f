#include "ui/chooser.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace nchi {

QStringList DialogChooser::nameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& desc = parts[i];
        const QString& pattern = parts[i + 1];
        if (desc.isEmpty() && pattern.isEmpty()) continue;
        // QFileDialog takes the patterns from the parentheses of the text.
        if (desc.contains(QLatin1Char('(') + pattern + QLatin1Char(')')))
            out << desc;
        else
            out << desc + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return out;
}

QStringList DialogChooser::bothCaseFilters(const QStringList& filters) {
    QStringList out;
    for (const QString& f : filters) {
        const qsizetype open = f.lastIndexOf(QLatin1Char('('));
        if (open < 0 || !f.endsWith(QLatin1Char(')'))) {
            out << f;
            continue;
        }
        QStringList patterns = f.mid(open + 1, f.size() - open - 2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& p : QStringList(patterns))
            for (const QString& variant : {p.toUpper(), p.toLower()})
                if (!patterns.contains(variant)) patterns << variant;
        out << f.left(open + 1) + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

// The desktop's own dialog where the platform offers one, else Qt's. Names
// are matched in any case, as the Windows-born data files come in upper and
// lower case: Qt's dialog is told so, a native one gets both cases.
void DialogChooser::prepare(QFileDialog& dlg, const QString& filter) {
    dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
    const QStringList filters = bothCaseFilters(DialogChooser::nameFilters(filter));
    dlg.setNameFilters(filters);
    if (!filters.isEmpty()) dlg.selectNameFilter(filters.first());
}

std::optional<QString> DialogChooser::openFile(QWidget* parent, const QString& filter) {
    QFileDialog dlg(parent);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    prepare(dlg, filter);
    if (!lastPath_.isEmpty()) dlg.selectFile(lastPath_);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    lastPath_ = dlg.selectedFiles().first();
    return lastPath_;
}

std::optional<QString> DialogChooser::saveFile(QWidget* parent, const QString& filter,
                                               const QString& suggested) {
    QFileDialog dlg(parent);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);  // the folder itself must exist
    prepare(dlg, filter);
    // Without a suggested name the dialog starts in the folder of the last
    // file, with an empty name: the last file may be a data file that a
    // settings file must not replace.
    if (!suggested.isEmpty()) {
        QFileInfo info(suggested);
        if (info.dir().exists()) dlg.setDirectory(info.dir());
        dlg.selectFile(info.fileName());
    } else if (!lastPath_.isEmpty()) {
        const QDir dir = QFileInfo(lastPath_).dir();
        if (dir.exists()) dlg.setDirectory(dir);
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    lastPath_ = dlg.selectedFiles().first();
    return lastPath_;
}

std::optional<QColor> DialogChooser::color(QWidget* parent) {
    const QColor c = QColorDialog::getColor(Qt::white, parent);
    if (!c.isValid()) return std::nullopt;
    return c;
}

QMessageBox::StandardButton DialogChooser::message(QWidget* parent, QMessageBox::Icon icon,
                                                   const QString& title, const QString& text,
                                                   QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

namespace {

// A folder dialog that also takes a file: the files are listed, and one
// double-clicked or named (a delivery's BORING.XML) is chosen as it is.
class FolderOrFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && QFileInfo(files.first()).isFile()) {
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }
};

}  // namespace

std::optional<QString> DialogChooser::folder(QWidget* parent, const QString& title) {
    FolderOrFileDialog dlg(parent, title);
    // the platform's own folder dialogs cannot choose a file
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
    if (!lastPath_.isEmpty()) {
        const QFileInfo last(lastPath_);
        const QDir dir = last.isDir() ? QDir(lastPath_) : last.dir();
        if (dir.exists()) dlg.setDirectory(dir);
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    lastPath_ = dlg.selectedFiles().first();
    return lastPath_;
}

int DialogChooser::choose(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                          const QStringList& buttons) {
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    std::vector<QAbstractButton*> added;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const bool last = i + 1 == buttons.size();
        added.push_back(box.addButton(buttons[i], last ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    }
    if (!added.empty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(added.front()));
        box.setEscapeButton(added.back());
    }
    box.exec();
    const auto it = std::find(added.begin(), added.end(), box.clickedButton());
    return it == added.end() ? -1 : static_cast<int>(it - added.begin());
}

QString FileErrorText(const std::string& path, const std::string& description) {
    return QString::fromStdString(path) + QLatin1Char('\n') + QString::fromStdString(description);
}

QString FileErrorText(const FileError& error) { return FileErrorText(error.path, FileErrorMessage(error)); }

void ShowFileError(Chooser& chooser, QWidget* parent, const std::string& path,
                   const std::string& description) {
    ShowFileError(chooser, parent, FileError{path, description});
}

void ShowFileError(Chooser& chooser, QWidget* parent, const FileError& error) {
    const QString reason = QString::fromStdString(error.description);
    chooser.message(parent, QMessageBox::Information, reason, FileErrorText(error), QMessageBox::Ok);
}

}  // namespace nchi
