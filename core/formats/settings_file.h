// The histogram settings file (.TVG): a whole project. Versions "TVG001" to
// "TVG005" are read, "TVG004" is written.
#pragma once

#include <string>

#include "core/base/fileio.h"
#include "core/model/project.h"

namespace nchi {

// Overwrites the project fields the file's version holds; the fields of the
// extension after the TVG004 fields take the values of its records, or
// their defaults. The fields read before a failure keep their new values.
// ProjectDirty becomes 0 (also after a failure or an unrecognised first
// field, as the open command expects). Values are kept as read, also those
// outside their range (ChoiceOf, SwitchOn and ColourOf bring them into it
// where they are used). When `version` is given it receives the file's
// version, 1 to 5, or 0 when the file could not be read or its first field
// is none of them. Where each field stands: the field table
// (core/project_document.h, TvgPlace).
Status ReadSettingsFile(const std::string& path, NchiProject& p, int* version = nullptr);

// Writes "TVG004", followed by the extension when a field of it differs
// from its default: a project without such data is written as it always
// was, and a reader of TVG004 alone stops before the extension. On success
// ProjectDirty becomes 0, otherwise it keeps its value and the previous
// file is left as it was. Nothing is written when a text holds a character
// the file cannot store (the failure's text names it, and for a boring's
// file name asks the user to move the files) or when a value would not read
// back the same.
Status WriteSettingsFile(const std::string& path, NchiProject& p);
std::string SettingsFileText(const NchiProject& p);

// True when the path names a histogram settings file (FileKind::Settings).
bool HasSettingsExtension(const std::string& path);

}  // namespace nchi
