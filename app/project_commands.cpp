/*
 * Carries the window's project commands, start-up and shut-down through to the one document held
 * in AppState. Where unsaved work could be lost, a command first passes MayGiveUpProject; the
 * functions that take a path directly leave that question to their caller. New, Open and StartUp
 * then replace the project inside a single doc.edit and afterwards settle the changed flag and
 * clear the steps, so these calls must follow the edit. Read and write results are carried out of
 * the edit in a Status, and the message is shown only once the edit is over.
 */
#include "app/project_commands.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTabWidget>
#include <exception>

#include "app/command_line.h"
#include "core/formats/lab_tests.h"
#include "core/base/file_kind.h"
#include "core/model/moved_files.h"
#include "core/formats/settings_file.h"
#include "render/printer_codes.h"
#include "render/printer_service.h"
#include "ui/autosave.h"
#include "ui/chooser.h"
#include "ui/stratum_editor.h"
#include "ui/nvalue_editor.h"
#include "ui/main_window.h"
#include "ui/ui_text.h"

namespace nchi {

namespace {

QString changedText(const NchiProject& p) {
    return QStringLiteral("ファイル ") + qs(p.ProjectTitle) +
           QStringLiteral(" の内容が変更されています。\n\n変更を保存しますか。");
}

// Writes the project and tells the user when that fails; the recent list and the autosave hear of
// the path only after a successful write. MayGiveUpProject and SaveProject pass the project's own
// ProjectPath by reference, so the edit here must not change that field while path is still in
// use.
bool writeProject(AppState& st, MainWindow& w, Chooser& ch, const std::string& path) {
    Status s;
    st.doc.edit(kAspectFile, [&](NchiProject& p, AppSettings& settings) {
        s = WriteSettingsFile(path, p);
        if (s) AddRecentFile(settings.Recent, path);
    });
    if (!s) ShowFileError(ch, &w, s.error.path, s.error.description);
    if (s && st.autosave) st.autosave->projectSaved();
    return s.ok;
}

}  // namespace

bool MayGiveUpProject(AppState& st, MainWindow& w, Chooser& ch) {
    if (!st.doc.isChanged()) return true;
    // A reference into the document, not a copy: after the edit below has stored the chosen name,
    // p.ProjectPath in the last line is already the new one.
    const NchiProject& p = st.project();
    const auto answer = ch.message(&w, QMessageBox::Warning, qs(kAppTitle), changedText(p),
                                   QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Discard) return true;
    if (answer != QMessageBox::Save) return false;  // Cancel, or the box closed without an answer
    // A project read from a file that is no settings file (an N-value data
    // file opened by mistake, say) asks for a name like Save does, instead
    // of writing the settings over that file.
    if (p.ProjectPath.empty() || !HasSettingsExtension(p.ProjectPath)) {
        // Closing the file dialog without a name counts as Cancel for the whole question, so the
        // caller does not go on and the changes are kept.
        const auto chosen = ch.saveFile(&w, qs(kShutDownSaveFilter), qs(SuggestedSaveName(p.ProjectPath)));
        if (!chosen) return false;
        st.doc.edit(kAspectFile, [&](NchiProject& q, AppSettings&) {
            q.ProjectPath = ss(*chosen);
            q.ProjectTitle = q.ProjectPath;
        });
    }
    // A project that could not be written stays open rather than being lost.
    return writeProject(st, w, ch, p.ProjectPath);
}

// Only the path, the figure and the strata are reset; the preferences in AppSettings stay as they
// are.
void NewProject(AppState& st, MainWindow& w, Chooser& ch) {
    if (!MayGiveUpProject(st, w, ch)) return;
    st.doc.edit(kAspectAll, [](NchiProject& p, AppSettings&) {
        p.ProjectPath.clear();
        ResetFigure(p);
        ResetStrata(p);
    });
    // The blank project counts as unchanged, so closing it straight away asks nothing.
    st.doc.markSaved();
    st.doc.clearSteps();
    w.ShowFirstTab();
    w.controls().figureTitleBox->setFocus(Qt::OtherFocusReason);
}

// The question comes before the file dialog, but nothing is reset until a file is chosen: after
// Discard and then a cancelled dialog the old project is still there.
void OpenProject(AppState& st, MainWindow& w, Chooser& ch) {
    if (!MayGiveUpProject(st, w, ch)) return;
    const auto chosen = ch.openFile(&w, qs(kOpenFilter));
    if (!chosen) return;
    OpenProjectFile(st, w, ch, ss(*chosen));
}

// An empty list still gives the heading, which readProject relies on when only soil test files
// were replaced. Slots count from 0 and are shown from 1, so slot 0 reads 孔 1. The last three
// texts go into one arg call, which fills them in a single pass; a file name containing %3 is
// therefore not taken for a place marker.
QString MovedFilesText(const std::vector<MovedFile>& moved) {
    QString text = QStringLiteral("次のファイルが見つからないため、同じ名前のファイルを使います。");
    for (const MovedFile& m : moved) {
        text += QStringLiteral("\n\n孔 %1 の%2: %3\n　→ %4")
                    .arg(m.slot + 1)
                    .arg(m.stratumFile ? QStringLiteral("地層区分ファイル") : QStringLiteral("Ｎ値ファイル"),
                         qs(m.named), qs(m.found));
        if (m.candidates > 1) text += QStringLiteral("（候補 %1 件の最初）").arg(m.candidates);
    }
    return text;
}

namespace {

// The common part of opening a project and opening an example. The resets come before the read, so
// that no figure or strata of the former project show through where the file sets nothing.
// Afterwards a settings file with no name replaced counts as unchanged, one with a replaced name
// as changed, and an example as unchanged in either case.
void readProject(AppState& st, MainWindow& w, Chooser& ch, const std::string& path, bool example) {
    Status s;
    std::vector<MovedFile> moved;
    std::vector<MovedLabList> movedLists;
    st.doc.edit(kAspectAll, [&](NchiProject& p, AppSettings& settings) {
        ResetFigure(p);
        ResetStrata(p);
        s = ReadSettingsFile(path, p);
        if (s && !example) AddRecentFile(settings.Recent, path);
        // Files named as on the machine the project was made on are looked
        // for beside the settings file.
        moved = FindMovedProjectFiles(p, ss(QFileInfo(qs(path)).absolutePath()));
        movedLists = FindMovedLabLists(p);
        // An example keeps no path, which is what sends a later Save to Save As; /x/demo.TVG is
        // titled 例 demo.TVG.
        p.ProjectTitle = p.ProjectPath = path;
        if (example) {
            p.ProjectPath.clear();
            p.ProjectTitle = "例 " + ss(QFileInfo(qs(path)).fileName());
        }
    });
    if (!s) ShowFileError(ch, &w, s.error);
    w.ShowFirstTab();
    // the found names are saved with the project; closing asks for it
    if (example || (HasSettingsExtension(path) && moved.empty() && movedLists.empty()))
        st.doc.markSaved();
    else
        st.doc.markChanged();
    st.doc.clearSteps();
    if ((!moved.empty() || !movedLists.empty()) && !example) {
        QString text = MovedFilesText(moved);
        for (const MovedLabList& m : movedLists)
            text += QStringLiteral("\n\n孔 %1 の土質試験ファイル: %2\n　→ %3").arg(m.Slot + 1).arg(qs(m.Named), qs(m.Found));
        ch.message(&w, QMessageBox::Information, QStringLiteral("ファイルの置き換え"), text, QMessageBox::Ok);
    }
    w.controls().figureTitleBox->setFocus(Qt::OtherFocusReason);
}

}  // namespace

// Replaces the project without asking. OpenProject and the recent list ask beforehand; at start-up
// the project is the unchanged one StartUp left.
void OpenProjectFile(AppState& st, MainWindow& w, Chooser& ch, const std::string& path) {
    readProject(st, w, ch, path, false);
}

void OpenExampleProject(AppState& st, MainWindow& w, Chooser& ch, const std::string& path) {
    if (!MayGiveUpProject(st, w, ch)) return;
    readProject(st, w, ch, path, true);
}

void OpenFromCommandLine(AppState& st, MainWindow& w, Chooser& ch, const std::string& path) {
    // any file that is not one of the editors' opens as a project
    switch (FileKindOf(path)) {
    case FileKind::NValue:
        OpenNValueEditorWith(w, path);
        return;
    case FileKind::Stratum:
        OpenStratumEditorWith(w, path);
        return;
    default:
        // Made absolute because the path is kept as ProjectPath and in the recent list, where a
        // relative name would mean another file once the program is started from a different
        // folder.
        OpenProjectFile(st, w, ch, ss(QFileInfo(qs(path)).absoluteFilePath()));
        return;
    }
}

// An N-value data or stratum file named on the command line opens in its
// editor.
void OpenNValueEditorWith(MainWindow& w, const std::string& path) {
    // The editor is opened through its own menu command and only then asked for; if the menu item
    // or the window is missing, nothing happens.
    if (QAction* a = w.menuItem(QStringLiteral("mnuNdata"))) a->trigger();
    if (NValueEditor* editor = w.nDataWindow()) editor->OpenPath(qs(path));
}

void OpenStratumEditorWith(MainWindow& w, const std::string& path) {
    if (QAction* a = w.menuItem(QStringLiteral("mnuFormation"))) a->trigger();
    if (StratumEditor* editor = w.clmWindow()) editor->openPath(qs(path));
}

// A new or example project has no path, and a data file opened as a project has a foreign
// extension; both go to Save As, so Save does not write settings over the data file.
void SaveProject(AppState& st, MainWindow& w, Chooser& ch) {
    const std::string& path = st.project().ProjectPath;
    if (!path.empty() && HasSettingsExtension(path)) {
        writeProject(st, w, ch, path);
        return;
    }
    SaveProjectAs(st, w, ch);
}

std::string SuggestedSaveName(const std::string& projectPath) {
    if (projectPath.empty() || HasSettingsExtension(projectPath)) return projectPath;
    return ReplaceExtensions(projectPath, "TVG");
}

// Cancelling changes nothing. Otherwise the project takes the chosen name, its path before the
// write and its title after it, whether or not the write succeeded.
void SaveProjectAs(AppState& st, MainWindow& w, Chooser& ch) {
    const auto chosen = ch.saveFile(&w, qs(kSaveAsFilter), qs(SuggestedSaveName(st.project().ProjectPath)));
    if (!chosen) return;
    // a failed write keeps the new name, so that Save tries it again
    st.doc.edit(kAspectFile, [&](NchiProject& p, AppSettings&) { p.ProjectPath = ss(*chosen); });
    writeProject(st, w, ch, ss(*chosen));
    // the tab and the control in use stay as they were: the user goes on
    // where the save interrupted
    st.doc.edit(kAspectFile, [&](NchiProject& p, AppSettings&) { p.ProjectTitle = p.ProjectPath; });
}

void StartUp(AppState& st, MainWindow& w, const std::string& programDir) {
    Status read;
    st.doc.edit(kAspectAll, [&](NchiProject& p, AppSettings& s) {
        // There is no operating system version of the form major.minor
        // here; the printer settings are always kept.
        s.PrinterSetupEnabled = 1;
        if (st.printers) TakeCurrentPrinter(s, *st.printers);
        s.PrintCopies = 1;
        p.ProgramDir = programDir;

        SetDefaults(s, p);
        // Read over the defaults just set, so a value the file lacks keeps its default. Folder and
        // file name are joined with nothing between them, so the separator has to be part of one
        // of them.
        read = ReadAppSettings(programDir + kSettingsFileName, s, p);
        if (st.printers) {
            // A remembered printer that is no longer installed, or an empty printer list, falls
            // back to the other printer together with its bin, since a bin means something only
            // for its own printer.
            bool installed = false;
            for (const PrinterDevice& d : st.printers->Printers()) installed = installed || d.Name == s.ApliPrinter;
            if (!installed) {
                s.ApliPrinter = s.FallbackPrinter;
                s.ApliPBin = s.FallbackBin;
            }
            if (s.PrinterSetupEnabled == 1) {
                // The flag is up only for the length of this call.
                s.PrinterApplyFlag = 1;
                ApplyPrinterSettings(s, *st.printers);
                s.PrinterApplyFlag = 0;
            }
        }
        p.ProjectExt = "TVG";
        p.BoringPage = p.StratumPage = p.CurBoringRow = p.CurStratumRow = 0;
        ResetFigure(p);
        ResetStrata(p);
        if (p.HeaderText.empty()) p.HeaderText = p.OwnerCaption;
    });
    // A failed read does not stop the start: the message is shown and the program goes on with
    // what it has.
    if (!read) ShowFileError(w.chooser(), &w, read.error);
    Status presets;
    st.doc.editPresets([&](PitchPresets& list) { presets = ReadPitchPresets(programDir + kPresetsFileName, list); });
    if (!presets) ShowFileError(w.chooser(), &w, presets.error);
    w.ShowFirstTab();
    // Must come after both edits, so that the filled project counts as unchanged.
    st.doc.markSaved();
    st.doc.clearSteps();
}

// The question comes first because a refusal keeps the window open, and its recovery copies must
// then still exist. Failing to write the settings or the presets is reported but does not hold up
// closing.
bool ShutDown(AppState& st, MainWindow& w, Chooser& ch) {
    const NchiProject& p = st.project();
    if (!MayGiveUpProject(st, w, ch)) return false;
    // a normal end leaves no recovery copy behind
    if (st.autosave) st.autosave->removeAll();
    const Status ini = st.doc.writeSettings();
    if (!ini) ShowFileError(ch, &w, ini.error);
    const Status presets = WritePitchPresets(p.ProgramDir + kPresetsFileName, st.doc.presets());
    if (!presets) ShowFileError(ch, &w, presets.error.path, presets.error.description);
    return true;
}

// The handlers hold st, w and ch by reference, so all three must live as long as the window; with
// the window as context, the connections end with it.
void ConnectProjectCommands(AppState& st, MainWindow& w, Chooser& ch) {
    QObject::connect(&w, &MainWindow::newRequested, &w, [&] { NewProject(st, w, ch); });
    QObject::connect(&w, &MainWindow::openRequested, &w, [&] { OpenProject(st, w, ch); });
    QObject::connect(&w, &MainWindow::saveRequested, &w, [&] { SaveProject(st, w, ch); });
    QObject::connect(&w, &MainWindow::saveAsRequested, &w, [&] { SaveProjectAs(st, w, ch); });
    // Exceptions are caught here because they must not pass through Qt's event loop, and because
    // the path is at hand for the message. With noexcept, an exception from the message itself
    // ends the program.
    QObject::connect(&w, &MainWindow::recentRequested, &w, [&](const QString& path) noexcept {
        try {
            if (MayGiveUpProject(st, w, ch)) OpenProjectFile(st, w, ch, ss(path));
        } catch (...) {
            ShowFileError(ch, &w, ss(path), ExceptionReason(std::current_exception()));
        }
    });
    QObject::connect(&w, &MainWindow::exampleRequested, &w, [&](const QString& path) noexcept {
        try {
            OpenExampleProject(st, w, ch, ss(path));
        } catch (...) {
            ShowFileError(ch, &w, ss(path), ExceptionReason(std::current_exception()));
        }
    });
    w.closeHandler = [&st, &w, &ch] { return ShutDown(st, w, ch); };
}

}  // namespace nchi
