// Recovery copies of unsaved work: the project, and the data of the N-value
// and stratum editors, written now and then into the user's state folder so
// that a crash or a killed session loses little. The user's own files are
// never touched. Each copy belongs to the file its work belongs to (its
// name is made from that path; new data adds the writing process, so that
// several instances keep theirs apart) and starts with a small header
// naming that path, the time it was written and the process that wrote it;
// the work follows as the text its file would hold.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/fileio.h"
#include "core/model/project.h"

namespace nchi {

enum class RecoveryKind { Project, NValueData, StratumData };

struct RecoveryCopy {
    RecoveryKind kind = RecoveryKind::Project;
    std::string path;     // the file the work belongs to; empty for new data
    std::string savedAt;  // when the copy was written: "2027/01/05 07:40:12" (local time)
    long pid = 0;         // the process that wrote it
    std::string file;     // the copy itself
};

// $XDG_STATE_HOME/nchi/recovery, or ~/.local/state/nchi/recovery when the
// variable is not set (or not absolute). Empty without a home folder.
std::string RecoveryFolder();

// The file a copy of `kind` for `path` is written to in `folder`:
// "project-<hash>.rec" for a path, "project-new-<pid>.rec" for new data
// ("ndata-", "strata-" for the editors).
std::string RecoveryFileName(const std::string& folder, RecoveryKind kind, const std::string& path, long pid);

// Writes a copy of `text` (UTF-8, the text the work's file would hold) as
// `copy` says (its file is named by RecoveryFileName; the folder is made,
// readable by the user alone), replacing the earlier copy at once or not
// at all. `now` is the time the header names.
Status WriteRecoveryCopy(const std::string& folder, RecoveryCopy& copy, std::string_view text, std::time_t now);

// The copies in `folder` left by processes no longer running (`running`
// tells; a copy of this program's own process is never one), newest first.
// Files that are no copies are passed over.
std::vector<RecoveryCopy> FindRecoveryCopies(const std::string& folder, const std::function<bool(long)>& running);

// The work a copy holds (UTF-8).
Status ReadRecoveryText(const RecoveryCopy& copy, std::string& text);

// Puts a project copy back into `p`: the fields as the copy holds them, its
// path and title the project's file (新規データ for new data). The project
// then counts as changed (ProjectDirty 1).
Status RestoreProject(const RecoveryCopy& copy, NchiProject& p);

// Writes the work of a copy as the file of its kind would hold it (CP932)
// to `target`, for the editor's reader.
Status WriteRecoveredFile(const RecoveryCopy& copy, const std::string& target);

// Removes a copy; no copy there is no failure.
void RemoveRecoveryCopy(const std::string& file);

// Whether a process of that id is running on this machine.
bool ProcessRunning(long pid);

}  // namespace nchi
