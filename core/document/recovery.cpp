/*
 * Keeps unsaved work as files made of a magic line, "key=value" lines, an empty line and then the
 * work's text. WriteRecoveryCopy builds that form, and splitCopy is its one parser:
 * FindRecoveryCopies uses it to list copies by their headers, ReadRecoveryText to get at the work.
 * Restoring runs ReadRecoveryText, then WriteRecoveredFile, then the ordinary settings reader on a
 * file beside the copy. Nothing is remembered between calls; the folder and the RecoveryCopy
 * passed in carry all the state.
 */
#include "core/document/recovery.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/formats/settings_file.h"
#include "core/model/field_table.h"

namespace nchi {

namespace {

constexpr std::string_view kRecoveryMagic = "NCHI-RECOVERY 1\n";

// The word is both the start of the file name and the header's "kind" value. Changing one makes
// copies already on disk fail in splitCopy.
const char* prefixOf(RecoveryKind kind) {
    switch (kind) {
    case RecoveryKind::NValueData: return "ndata";
    case RecoveryKind::StratumData: return "strata";
    case RecoveryKind::Project: break;
    }
    return "project";
}

// Goes through prefixOf for each kind, so reading and writing share one list of words. `kind`
// keeps its value when the name is unknown.
bool kindOfPrefix(std::string_view name, RecoveryKind& kind) {
    for (RecoveryKind k : {RecoveryKind::Project, RecoveryKind::NValueData, RecoveryKind::StratumData}) {
        if (name == prefixOf(k)) {
            kind = k;
            return true;
        }
    }
    return false;
}

// FNV-1a: a short stable name for a path (the header keeps the path itself)
std::uint64_t pathHash(std::string_view path) {
    std::uint64_t h = 1469598103934665603ull;
    // Taken as unsigned so that bytes above 0x7F, as in UTF-8 names, are not sign-extended into
    // the high bits of h.
    for (unsigned char c : path) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string timeText(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return text;
}

// The header's lines "key=value" up to the empty line; the work follows it.
bool splitCopy(std::string_view bytes, RecoveryCopy& copy, std::string_view* text) {
    if (bytes.substr(0, kRecoveryMagic.size()) != kRecoveryMagic) return false;
    size_t at = kRecoveryMagic.size();
    // The "kind" line is required for success; a missing path, saved or pid leaves the field's
    // default, and unknown keys are passed over.
    bool named = false;
    while (at < bytes.size()) {
        const size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) return false;
        const std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        if (line.empty()) {
            // `at` already stands behind the empty line, so the work may itself hold empty lines
            // or "=". The view points into `bytes`, which must outlive it.
            if (text) *text = bytes.substr(at);
            return named;
        }
        // The first "=" cuts the line, so a path may contain more of them: "path=/a=b" gives the
        // value "/a=b".
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) return false;
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "kind") {
            if (!kindOfPrefix(value, copy.kind)) return false;
            named = true;
        } else if (key == "path") {
            copy.path = std::string(value);
        } else if (key == "saved") {
            copy.savedAt = std::string(value);
        } else if (key == "pid") {
            // strtol needs a terminated string, which a view does not give. Text that is no number
            // becomes 0, and ProcessRunning counts 0 as not running.
            copy.pid = std::strtol(std::string(value).c_str(), nullptr, 10);
        }
    }
    return false;
}

}  // namespace

std::string RecoveryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string base;
    if (state && state[0] == '/') {
        base = state;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return {};
        base = std::string(home) + "/.local/state";
    }
    return base + "/nchi/recovery";
}

std::string RecoveryFileName(const std::string& folder, RecoveryKind kind, const std::string& path, long pid) {
    // The hash form takes at most 28 characters: "project-", 16 hex digits and ".rec".
    char name[64];
    if (path.empty())
        std::snprintf(name, sizeof name, "%s-new-%ld.rec", prefixOf(kind), pid);
    else
        std::snprintf(name, sizeof name, "%s-%016llx.rec", prefixOf(kind),
                      static_cast<unsigned long long>(pathHash(path)));
    return folder + "/" + name;
}

Status WriteRecoveryCopy(const std::string& folder, RecoveryCopy& copy, std::string_view text, std::time_t now) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Status::failure(folder, msg::kCannotCreate);
    ::chmod(folder.c_str(), 0700);
    // Both fields are filled in for the caller too, so `copy` afterwards names the file and the
    // time used.
    copy.file = RecoveryFileName(folder, copy.kind, copy.path, copy.pid);
    copy.savedAt = timeText(now);
    // a line break in the path would end the header early
    std::string path = copy.path;
    // Changes the header's text alone: the file name was made from the path as given, so later
    // copies for it still land on the same file.
    std::replace(path.begin(), path.end(), '\n', ' ');
    std::string bytes(kRecoveryMagic);
    bytes += "kind=" + std::string(prefixOf(copy.kind)) + "\n";
    bytes += "path=" + path + "\n";
    bytes += "saved=" + copy.savedAt + "\n";
    // The second line break makes the empty line at which splitCopy ends the header.
    bytes += "pid=" + std::to_string(copy.pid) + "\n\n";
    bytes += text;
    return writeBytesFile(copy.file, bytes);
}

std::vector<RecoveryCopy> FindRecoveryCopies(const std::string& folder, const std::function<bool(long)>& running) {
    std::vector<RecoveryCopy> found;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    // A folder that cannot be opened, or does not exist yet, sets ec at once and the result is
    // empty.
    for (; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        if (file.extension() != ".rec" || !it->is_regular_file(ec)) continue;
        // the header is all that is read here
        std::string bytes;
        if (!readBytesFile(file.string(), bytes)) continue;
        RecoveryCopy copy;
        if (!splitCopy(bytes, copy, nullptr)) continue;
        // With an empty `running`, the copies of every other process count as left behind.
        if (copy.pid == static_cast<long>(::getpid()) || (running && running(copy.pid))) continue;
        copy.file = file.string();
        found.push_back(std::move(copy));
    }
    // "YYYY/MM/DD hh:mm:ss" sorts as the times do; the file name breaks ties
    std::sort(found.begin(), found.end(), [](const RecoveryCopy& a, const RecoveryCopy& b) {
        return a.savedAt != b.savedAt ? a.savedAt > b.savedAt : a.file < b.file;
    });
    return found;
}

Status ReadRecoveryText(const RecoveryCopy& copy, std::string& text) {
    std::string bytes;
    if (Status st = readBytesFile(copy.file, bytes); !st) return st;
    RecoveryCopy header;
    std::string_view work;
    if (!splitCopy(bytes, header, &work)) return Status::failure(copy.file, msg::kEndedEarly);
    // `work` points into the local `bytes`, so the text has to be copied out before returning. On
    // the failures above, `text` is left as it was.
    text = std::string(work);
    return Status::success();
}

Status WriteRecoveredFile(const RecoveryCopy& copy, const std::string& target) {
    std::string text;
    // The copy is read and checked before the target is opened for writing, so a damaged copy does
    // not touch the target.
    if (Status st = ReadRecoveryText(copy, text); !st) return st;
    return writeTextFile(target, text);
}

Status RestoreProject(const RecoveryCopy& copy, NchiProject& p) {
    // the settings file's reader takes the copy's work from a file of its own
    const std::string work = copy.file + ".TVG";
    Status st = WriteRecoveredFile(copy, work);
    // `p` is touched only once the work file is written. If the settings reader then fails, `p`
    // has already been reset, and its path, title and changed flag are not set here.
    if (st) {
        ResetFigure(p);
        ResetStrata(p);
        st = ReadSettingsFile(work, p);
        // The error names the copy, since the work file is gone by the time the caller sees it.
        if (!st) st.error.path = copy.file;
    }
    // Runs after success and failure alike, and removes the work file only; the copy itself stays
    // until the caller removes it.
    RemoveRecoveryCopy(work);
    if (!st) return st;
    // Set after the read, so that the project's own path stands and not anything taken from the
    // work file's name.
    p.ProjectPath = copy.path;
    p.ProjectTitle = copy.path.empty() ? std::string(kNewProjectTitle) : copy.path;
    p.ProjectDirty = 1;
    return st;
}

void RemoveRecoveryCopy(const std::string& file) {
    if (!file.empty()) ::unlink(file.c_str());
}

bool ProcessRunning(long pid) {
    if (pid <= 0) return false;
    // Signal 0 delivers nothing and only checks that the process exists; EPERM means it exists but
    // belongs to another user. Ids of 0 and below are turned away first because kill takes them as
    // process groups.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace nchi
