#include "ui/autosave.h"

#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <unistd.h>
#include <utility>

#include "core/document/recovery.h"
#include "core/formats/nvalue_file.h"
#include "core/formats/settings_file.h"
#include "core/formats/stratum_file.h"
#include "ui/app_state.h"
#include "ui/document_watcher.h"
#include "ui/main_window.h"
#include "ui/nvalue_editor.h"
#include "ui/stratum_editor.h"
#include "ui/ui_text.h"

namespace nchi {

Autosave::Autosave(AppState& state, MainWindow& window, std::string folder)
    : st_(state), w_(window), folder_(std::move(folder)) {
    st_.autosave = this;
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, [this] {
        writeNow();
        // the preference may have changed meanwhile
        if (interval() > 0) timer_->start(interval() * 1000);
    });
    if (interval() > 0) timer_->start(interval() * 1000);
    // a saved editor or a closed one leaves no copy behind for long
    tidyTimer_ = new QTimer(this);
    connect(tidyTimer_, &QTimer::timeout, this, &Autosave::tidy);
    tidyTimer_->start(1000);
    auto* watcher = new DocumentWatcher(st_.doc, DocumentWatcher::Delivery::AtOnce, this);
    connect(watcher, &DocumentWatcher::changed, this, [this](unsigned aspects) {
        if (aspects & kAspectFile) tidy();
    });
}

Autosave::~Autosave() {
    if (st_.autosave == this) st_.autosave = nullptr;
}

int Autosave::interval() const { return folder_.empty() ? 0 : std::max(0, st_.settings().AutoSave.IntervalSeconds); }

void Autosave::report(const std::string& path, const std::string& reason) {
    if (reported_) return;
    reported_ = true;
    // in the status bar: a box every minute would stop the typing it guards
    w_.statusBar()->showMessage(QStringLiteral("復元用のコピーを書き込めませんでした: ") + qs(path) +
                                QStringLiteral(" （") + qs(reason) + QStringLiteral("）"));
}

void Autosave::write(int kind, const std::string& path, const std::string& text, std::string& written) {
    RecoveryCopy copy{static_cast<RecoveryKind>(kind), path, {}, static_cast<long>(::getpid()), {}};
    const Status st = WriteRecoveryCopy(folder_, copy, text, std::time(nullptr));
    if (!st) {
        report(st.error.path, st.error.description);
        return;
    }
    if (reported_) w_.statusBar()->clearMessage();
    reported_ = false;
    // the work changed its file (Save As of the editor, say): the copy of
    // the old name goes
    if (!written.empty() && written != copy.file) RemoveRecoveryCopy(written);
    written = copy.file;
}

void Autosave::writeNow() {
    if (folder_.empty()) return;
    if (st_.doc.isChanged()) write(static_cast<int>(RecoveryKind::Project), st_.project().ProjectPath,
                                   SettingsFileText(st_.project()), project_);
    if (const NValueEditor* e = w_.nDataWindow(); e && e->isVisible() && e->isChanged())
        write(static_cast<int>(RecoveryKind::NValueData), ss(e->writePath()), NValueFileText(e->log()), ndata_);
    if (const StratumEditor* e = w_.clmWindow(); e && e->isVisible() && e->changed())
        write(static_cast<int>(RecoveryKind::StratumData), e->path(), StratumFileText(e->table()), strata_);
    tidy();
}

void Autosave::tidy() {
    const auto drop = [](std::string& file) {
        RemoveRecoveryCopy(file);
        file.clear();
    };
    const bool changed = st_.doc.isChanged();
    if (!project_.empty()) {
        // saved, given up, or under another name now (the next tick writes that one)
        const std::string now = RecoveryFileName(folder_, RecoveryKind::Project, st_.project().ProjectPath,
                                                 static_cast<long>(::getpid()));
        if (!changed || now != project_) drop(project_);
    }
    const NValueEditor* n = w_.nDataWindow();
    if (!ndata_.empty() && !(n && n->isVisible() && n->isChanged())) drop(ndata_);
    const StratumEditor* c = w_.clmWindow();
    if (!strata_.empty() && !(c && c->isVisible() && c->changed())) drop(strata_);
}

void Autosave::removeAll() {
    for (std::string* file : {&project_, &ndata_, &strata_}) {
        RemoveRecoveryCopy(*file);
        file->clear();
    }
}

void Autosave::removeAtNextSave(const std::string& file) { atNextSave_.push_back(file); }

void Autosave::projectSaved() {
    RemoveRecoveryCopy(project_);
    project_.clear();
    // an older copy of the file just saved (a run that ended without asking
    // about it) is out of date now too
    if (!folder_.empty() && !st_.project().ProjectPath.empty())
        RemoveRecoveryCopy(RecoveryFileName(folder_, RecoveryKind::Project, st_.project().ProjectPath, 0));
    for (const std::string& file : atNextSave_) RemoveRecoveryCopy(file);
    atNextSave_.clear();
}

}  // namespace nchi
