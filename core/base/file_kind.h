// The kinds of the files the program names, told by the extension of the
// file name. A path may be written the Unix way or the Windows way (a
// project made on Windows names `C:\調査\B-1.NCH`): both '/' and '\' end a
// folder name, so a point in a folder name is never taken for the start of
// an extension.
#pragma once

#include <string>
#include <string_view>

namespace nchi {

enum class FileKind {
    Settings,     // histogram settings file: the extension starts with "TV" (.TVG)
    NValue,       // N-value data file: starts with "NC" (.NCH, .NC1, ...)
    Stratum,      // stratum classification file: starts with "CLM" (.CLM, .Clm2)
    BoringLog,    // boring log: "BOR"
    RockLog,      // boring log of a rock boring: "GAN"
    ExchangeXml,  // boring exchange data: "XML"
    Other,        // any other extension, or none
};

// Whether a file of the kind can be named as a boring's N-value file (an
// N-value file, a boring log, exchange data) or as its stratum file (a
// stratum file, a boring log, exchange data).
bool NamesNValues(FileKind kind);
bool NamesStrata(FileKind kind);

// The file name of a path: what follows its last '/' or '\'.
std::string_view FileNameOf(std::string_view path);

// The extension of the file name, as written: the text after the last '.'
// of the file name. Empty when the name has no point, ends in a point, or
// its only points lead it (".profile" and ".." have no extension).
std::string ExtensionOf(std::string_view path);

// The kind by the extension, in any case. The program's own files count by
// the start of the extension, the files of other programs by the whole of it.
FileKind FileKindOf(std::string_view path);

// The path with the last extension of its file name replaced by `ext`
// (given without the point); `ext` is appended after a point when the name
// has no extension.
std::string ReplaceExtension(std::string_view path, std::string_view ext);

// The path with the file name cut at its first point (leading points kept)
// followed by "." and `ext`: "B-1.old.BOR" -> "B-1.NCH". The name offered
// when a file of another kind is saved as one of the program's own.
std::string ReplaceExtensions(std::string_view path, std::string_view ext);

}  // namespace nchi
