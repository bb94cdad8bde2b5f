// The dialogs of the main window (file open and save, colour, message box)
// behind one small interface, so that tests can answer them.
#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <optional>

#include "core/base/fileio.h"

class QFileDialog;
class QWidget;

namespace nchi {

class Chooser {
public:
    virtual ~Chooser() = default;

    // `filter` is a list of "description|pattern|" entries; the first entry
    // is selected. Nothing is returned when the user cancels.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& filter) = 0;
    // Asks before replacing an existing file; the folder must exist; no
    // extension is added to a name typed without one.
    virtual std::optional<QString> saveFile(QWidget* parent, const QString& filter,
                                            const QString& suggested) = 0;
    virtual std::optional<QColor> color(QWidget* parent) = 0;
    virtual QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons) = 0;
    // A folder, or a file in it chosen by a double click or by its name (a
    // delivery's BORING.XML). Nothing is returned when the user cancels.
    virtual std::optional<QString> folder(QWidget* parent, const QString& title) = 0;
    // A question with buttons of its own: the index of the button pressed,
    // -1 when the box is closed without one. The last button is the one
    // Escape presses.
    virtual int choose(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                       const QStringList& buttons) = 0;
};

// The real dialogs. One instance serves a window: the file dialogs start
// from the name left by the previous one.
class DialogChooser : public Chooser {
public:
    std::optional<QString> openFile(QWidget* parent, const QString& filter) override;
    std::optional<QString> saveFile(QWidget* parent, const QString& filter,
                                    const QString& suggested) override;
    std::optional<QColor> color(QWidget* parent) override;
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons) override;
    std::optional<QString> folder(QWidget* parent, const QString& title) override;
    int choose(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
               const QStringList& buttons) override;

    // "desc|pat|desc|pat|" -> the name filters of QFileDialog.
    static QStringList nameFilters(const QString& filter);
    // The same with every pattern also in upper and lower case:
    // "説明 (*.TV*)" -> "説明 (*.TV* *.tv*)".
    static QStringList bothCaseFilters(const QStringList& filters);
    // Sets up a file dialog with such a filter, the first entry selected.
    // Names match the patterns in any case.
    static void prepare(QFileDialog& dialog, const QString& filter);

private:
    QString lastPath_;
};

// Shows a failed file operation: the description as title, the path with the
// description on the line below it as text (a narrow box may cut the title
// short), information icon, OK. A failure with a position shows it after
// the description in the text (FileErrorMessage).
QString FileErrorText(const std::string& path, const std::string& description);
QString FileErrorText(const FileError& error);
void ShowFileError(Chooser& chooser, QWidget* parent, const std::string& path,
                   const std::string& description);
void ShowFileError(Chooser& chooser, QWidget* parent, const FileError& error);

}  // namespace nchi
