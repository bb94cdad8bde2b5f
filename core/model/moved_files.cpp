/*
 * Resolves the data file names of a project against the disk. A name passes through up to three
 * tests: a relative name under the project's folder, the name as stored, then a search by bare
 * file name in that folder and the folders directly below it. The search gathers its hits in order
 * of preference, so the first one is taken and the rest are only counted.
 */
#include "core/model/moved_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "core/base/file_kind.h"
#include "core/base/cp932.h"

namespace nchi {

namespace {

// Names read from a settings file are looked for on disk by the characters
// they show (a character read from its second CP932 code included).
bool isFile(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as a file.
    return ::stat(standardText(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(standardText(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only A to Z are folded, so every other byte, those of Japanese names included, must match
// exactly.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower(x) == lower(y);
           });
}

// The names in a folder, in byte order; "." and ".." left out.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> out;
    DIR* dir = ::opendir(standardText(folder).c_str());
    if (!dir) return out;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") out.push_back(name);
    }
    ::closedir(dir);
    // readdir promises no order; sorting makes the choice among several matches the same on each
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// The files of one folder matching `name`, same case first.
std::vector<std::string> matchesIn(const std::string& folder, const std::vector<std::string>& names,
                                   const std::string& name) {
    std::vector<std::string> out;
    const std::string shown = standardText(name);
    for (const std::string& n : names)
        if (sameIgnoringCase(n, shown) && isFile(join(folder, n))) out.push_back(n);
    // The partition must be stable: it moves the names of the same case to the front and keeps the
    // sorted order within both groups.
    std::stable_partition(out.begin(), out.end(), [&](const std::string& n) { return n == shown; });
    for (std::string& n : out) n = join(folder, n);
    return out;
}

}  // namespace

std::string FileNameOfAnyPath(const std::string& path) { return std::string(FileNameOf(path)); }

std::string FolderOf(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) return ".";
    // For "/a.TVG" the cut is at 0, and substr would give an empty folder instead of the root.
    if (cut == 0) return "/";
    return path.substr(0, cut);
}

std::string FindMovedFile(const std::string& named, const std::string& folder, int* candidates) {
    const std::string name = FileNameOfAnyPath(named);
    std::vector<std::string> found;
    // These names would denote a folder or nothing at all, so they find no file.
    if (!name.empty() && name != "." && name != "..") {
        const std::vector<std::string> names = entries(folder);
        found = matchesIn(folder, names, name);
        for (const std::string& sub : names) {
            const std::string subFolder = join(folder, sub);
            if (!isFolder(subFolder)) continue;
            const std::vector<std::string> more = matchesIn(subFolder, entries(subFolder), name);
            found.insert(found.end(), more.begin(), more.end());
        }
    }
    if (candidates) *candidates = static_cast<int>(found.size());
    return found.empty() ? std::string() : found.front();
}

std::vector<MovedFile> FindMovedProjectFiles(NchiProject& p, const std::string& folder) {
    std::vector<MovedFile> moved;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        BoringSlot& b = p.Borings[static_cast<size_t>(slot)];
        for (std::string* file : {&b.NFile, &b.ClmFile}) {
            if (file->empty()) continue;
            // "C:\調査\B-1.NCH" fails on the backslash and "C:B-1.NCH" on the colon in second place;
            // neither may be joined to the folder.
            const bool relative = file->front() != '/' && file->find('\\') == std::string::npos &&
                                  !(file->size() > 1 && (*file)[1] == ':');
            if (relative && isFile(join(folder, *file))) {
                *file = join(folder, *file);
                continue;
            }
            // A relative name missing under the folder is still tried here, where it is resolved
            // from the process's current directory.
            if (isFile(*file)) continue;
            int count = 0;
            std::string found = FindMovedFile(*file, folder, &count);
            if (found.empty()) continue;
            // The record copies the old and the found name, so it must be made before the field is
            // overwritten by the move.
            moved.push_back({slot, file == &b.ClmFile, *file, found, count});
            *file = std::move(found);
        }
    }
    return moved;
}

}  // namespace nchi
