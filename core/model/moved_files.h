// The data files of a project that are not where the project names them: a
// project made on Windows ("C:\調査\B-1.NCH") or a project folder moved with
// its files.
#pragma once

#include <string>
#include <vector>

#include "core/model/project.h"

namespace nchi {

// The file name of a path written with '/' or '\' separators.
std::string FileNameOfAnyPath(const std::string& path);

// A file of the same name as `named` (compared without regard to case) in
// `folder`, else in the subfolders of `folder` one level deep. Where several
// match, the one in `folder` itself comes first, then the subfolders in name
// order; within one folder a name of the same case, then name order.
// `candidates` receives how many matched. Empty when none.
std::string FindMovedFile(const std::string& named, const std::string& folder, int* candidates = nullptr);

// One file name of the project replaced by a file that was found.
struct MovedFile {
    int slot = 0;              // 0..19
    bool stratumFile = false;  // ClmFile, else NFile
    std::string named;         // as the project named it
    std::string found;
    int candidates = 1;        // files that matched (the first is taken)
};

// Makes the boring file names of a project read from a file in `folder` name
// existing files where they can:
// - a relative name is taken relative to `folder` when that file exists
//   (this is not listed: it is what a relative name means);
// - a name that names no existing file is replaced by FindMovedFile's find.
// Returns the replacements, boring by boring, N-value file first.
std::vector<MovedFile> FindMovedProjectFiles(NchiProject& p, const std::string& folder);

// The folder of a path ("." for a bare name).
std::string FolderOf(const std::string& path);

}  // namespace nchi
