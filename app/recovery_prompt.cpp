/*
 * Goes through the recovery copies in the autosave folder, asks about each one that applies and
 * puts accepted work back by its kind. A project is read straight into the document, while editor
 * data takes a detour through a temporary file that the editor opens. Copies that were asked about
 * are handed to the autosave for later removal; those passed over are left for another start.
 */
#include "app/recovery_prompt.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <unistd.h>

#include "ui/autosave.h"
#include "ui/chooser.h"
#include "ui/main_window.h"
#include "ui/nvalue_editor.h"
#include "ui/stratum_editor.h"
#include "ui/ui_text.h"

namespace nchi {

namespace {

const char* kindName(RecoveryKind kind) {
    switch (kind) {
    case RecoveryKind::NValueData: return "Ｎ値データ";
    case RecoveryKind::StratumData: return "地層区分";
    case RecoveryKind::Project: break;
    }
    // Project leaves the switch by break and ends here, as would a value outside the enum, so
    // there is a name in every case.
    return "プロジェクト";
}

// The copy's work as a file of its kind, for the editor's reader; removed
// once read.
class RecoveredFile {
public:
    RecoveredFile(const RecoveryCopy& copy, const char* extension)
        : path_(copy.file + "." + extension), status_(WriteRecoveredFile(copy, path_)) {}
    // Runs after a failed write too, so a half-written file does not stay. It removes only the
    // derived file, not the recovery copy it was made from.
    ~RecoveredFile() { RemoveRecoveryCopy(path_); }
    // Two objects with the same path would both remove the file, the first while the other still
    // needs it.
    RecoveredFile(const RecoveredFile&) = delete;
    RecoveredFile& operator=(const RecoveredFile&) = delete;
    const Status& status() const { return status_; }
    QString path() const { return qs(path_); }

private:
    // Must stay declared before status_: members are initialised in this order, and writing the
    // file needs the finished path.
    std::string path_;
    Status status_;
};

void restore(AppState& st, MainWindow& w, Chooser& ch, const RecoveryCopy& copy) {
    switch (copy.kind) {
    case RecoveryKind::Project: {
        Status s;
        st.doc.edit(kAspectAll, [&](NchiProject& p, AppSettings&) { s = RestoreProject(copy, p); });
        if (!s) {
            ShowFileError(ch, &w, s.error);
            return;
        }
        // The restored work is not yet in the project's own file, so closing has to ask about it.
        st.doc.markChanged();
        st.doc.clearSteps();
        w.ShowFirstTab();
        return;
    }
    case RecoveryKind::NValueData: {
        // The file exists only until this block ends, so the editor must have finished reading
        // when RestoreFrom returns. The second path passed there is the work's own file, not the
        // temporary one.
        const RecoveredFile file(copy, "NCH");
        if (!file.status()) {
            ShowFileError(ch, &w, file.status().error);
            return;
        }
        if (QAction* a = w.menuItem(QStringLiteral("mnuNdata"))) a->trigger();
        if (NValueEditor* e = w.nDataWindow()) e->RestoreFrom(file.path(), qs(copy.path));
        return;
    }
    case RecoveryKind::StratumData: {
        const RecoveredFile file(copy, "CLM");
        if (!file.status()) {
            ShowFileError(ch, &w, file.status().error);
            return;
        }
        if (QAction* a = w.menuItem(QStringLiteral("mnuFormation"))) a->trigger();
        if (StratumEditor* e = w.clmWindow()) e->restoreFrom(file.path(), qs(copy.path));
        return;
    }
    }
}

}  // namespace

QString RecoveryQuestion(const RecoveryCopy& copy) {
    return QStringLiteral("前回、保存されないまま終了した作業の復元用コピーがあります。\n\n"
                          "%1: %2\n保存した時刻: %3\n\n復元しますか。")
        .arg(qs(kindName(copy.kind)), copy.path.empty() ? qs(kNewProjectTitle) : qs(copy.path), qs(copy.savedAt));
}

void OfferRecovery(AppState& st, MainWindow& w, Chooser& ch, const std::string& namedFile) {
    Autosave* autosave = st.autosave;
    if (!autosave || autosave->folder().empty()) return;
    // Made absolute as in OpenFromCommandLine, so that it can equal the path a copy carries. Work
    // that never had a file has an empty path and matches no named file.
    const std::string named = namedFile.empty() ? std::string() : ss(QFileInfo(qs(namedFile)).absoluteFilePath());
    bool projectAsked = false;
    for (const RecoveryCopy& copy : FindRecoveryCopies(autosave->folder(), ProcessRunning)) {
        if (!named.empty() && copy.path != named) continue;
        if (copy.kind == RecoveryKind::Project) {
            // one project at a time: an older one is asked about next time
            if (projectAsked) continue;
            projectAsked = true;
        }
        const int answer = ch.choose(&w, QMessageBox::Question, QStringLiteral("作業内容の復元"),
                                     RecoveryQuestion(copy),
                                     {QStringLiteral("復元する(&R)"), QStringLiteral("復元しない(&N)")});
        // Only 0, the first button, restores; every other answer counts as declining.
        if (answer == 0) restore(st, w, ch, copy);
        autosave->removeAtNextSave(copy.file);
    }
}

}  // namespace nchi
