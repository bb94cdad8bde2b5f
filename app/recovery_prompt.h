// Start-up after a crash: the recovery copies earlier runs left behind are
// offered back, one question each (a window titled 作業内容の復元).
#pragma once

#include <QString>
#include <string>

#include "core/document/recovery.h"
#include "ui/app_state.h"

namespace nchi {

class Chooser;
class MainWindow;

// The question about one copy: what it is, whose file, when it was written.
QString RecoveryQuestion(const RecoveryCopy& copy);

// Asks about the copies left by runs that ended without removing them: with
// a file named on the command line, those of that file only; otherwise every
// one (at most one project, the newest). A copy taken puts its work back
// (the project changed, an editor's data unsaved); taken or declined, it
// stays until the next save of the project.
void OfferRecovery(AppState& st, MainWindow& w, Chooser& ch, const std::string& namedFile = {});

}  // namespace nchi
