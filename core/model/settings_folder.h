// Where the program keeps its preferences (NCHISET.INI), the free pitch
// presets (PICHITEM.TXT) and the item lists of the editors.
#pragma once

#include <string>

namespace nchi {

// What the rule needs to know of the program's own folder.
struct ProgramFolderState {
    bool holdsSettings = false;  // NCHISET.INI is there
    bool writable = false;
};

// The program's own folder when it already holds NCHISET.INI and can be
// written (a portable installation); otherwise the user's configuration
// folder. The result ends with '/'.
std::string ChooseSettingsFolder(const std::string& programFolder, ProgramFolderState state,
                                 const std::string& userFolder);

// The state of a folder on disk.
ProgramFolderState ProbeProgramFolder(const std::string& programFolder);

// ChooseSettingsFolder with the state found on disk.
std::string FindSettingsFolder(const std::string& programFolder, const std::string& userFolder);

}  // namespace nchi
