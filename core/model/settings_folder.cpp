/*
 * Picks the folder for the preferences in two steps: a probe reads the state of the program's
 * folder from disk, then a rule that touches no disk decides from that state. FindSettingsFolder
 * joins the two.
 */
#include "core/model/settings_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/model/app_settings.h"

namespace nchi {

namespace {

std::string withSlash(std::string folder) {
    // An empty folder becomes "/", which is why the callers here test the program folder for
    // emptiness first.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string ChooseSettingsFolder(const std::string& programFolder, ProgramFolderState state,
                                 const std::string& userFolder) {
    if (!programFolder.empty() && state.holdsSettings && state.writable) return withSlash(programFolder);
    return withSlash(userFolder);
}

ProgramFolderState ProbeProgramFolder(const std::string& programFolder) {
    ProgramFolderState state;
    if (programFolder.empty()) return state;
    struct stat st {};
    // An early return leaves both flags false, which selects the user's folder.
    if (::stat(programFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return state;
    state.writable = ::access(programFolder.c_str(), W_OK) == 0;
    const std::string ini = withSlash(programFolder) + kSettingsFileName;
    state.holdsSettings = ::stat(ini.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    return state;
}

std::string FindSettingsFolder(const std::string& programFolder, const std::string& userFolder) {
    return ChooseSettingsFolder(programFolder, ProbeProgramFolder(programFolder), userFolder);
}

}  // namespace nchi
