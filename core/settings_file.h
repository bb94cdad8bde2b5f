// The histogram settings file (.TVG): a whole project. Versions "TVG001" to
// "TVG005" are read, "TVG004" is written.
#pragma once

#include <string>

#include "core/fileio.h"
#include "core/project.h"

namespace nchi {

// Overwrites the project fields the file's version holds. The fields read
// before a failure keep their new values. ProjectDirty becomes 0 (also after
// a failure or an unrecognised first field, as the open command expects).
// Values of choices outside their range are brought into it.
Status ReadSettingsFile(const std::string& path, NchiProject& p);

// Writes "TVG004"; on success ProjectDirty becomes 0, otherwise it keeps its
// value and the previous file is left as it was.
Status WriteSettingsFile(const std::string& path, NchiProject& p);
std::string SettingsFileText(const NchiProject& p);

// True when the first two characters after the path's last "." are "TV"
// in any case.
bool HasSettingsExtension(const std::string& path);

}  // namespace nchi
