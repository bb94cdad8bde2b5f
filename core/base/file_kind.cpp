#include "core/base/file_kind.h"

#include "core/base/strings.h"

namespace nchi {

namespace {

// Where the file name of a path starts.
size_t nameStart(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// The first point of the file name that is not one of its leading points,
// as an offset into the path; npos when there is none.
size_t firstDot(std::string_view path) {
    size_t i = nameStart(path);
    while (i < path.size() && path[i] == '.') ++i;
    const size_t dot = path.find('.', i);
    return dot;
}

// The last such point.
size_t lastDot(std::string_view path) {
    const size_t first = firstDot(path);
    return first == std::string_view::npos ? first : path.find_last_of('.');
}

bool startsWithUpper(std::string_view ext, std::string_view upper) {
    return ext.size() >= upper.size() && asciiUpper(ext.substr(0, upper.size())) == upper;
}

}  // namespace

std::string_view FileNameOf(std::string_view path) { return path.substr(nameStart(path)); }

std::string ExtensionOf(std::string_view path) {
    const size_t dot = lastDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

FileKind FileKindOf(std::string_view path) {
    const std::string ext = ExtensionOf(path);
    if (startsWithUpper(ext, "TV")) return FileKind::Settings;
    if (startsWithUpper(ext, "NC")) return FileKind::NValue;
    if (startsWithUpper(ext, "CLM")) return FileKind::Stratum;
    const std::string whole = asciiUpper(ext);
    if (whole == "BOR") return FileKind::BoringLog;
    if (whole == "GAN") return FileKind::RockLog;
    if (whole == "XML") return FileKind::ExchangeXml;
    return FileKind::Other;
}

namespace {

// The path up to the dot with the extension after it.
std::string withExtensionAt(std::string_view path, size_t dot, std::string_view ext) {
    std::string out(path.substr(0, dot));
    out += '.';
    out += ext;
    return out;
}

}  // namespace

std::string ReplaceExtension(std::string_view path, std::string_view ext) {
    return withExtensionAt(path, lastDot(path), ext);
}

std::string ReplaceExtensions(std::string_view path, std::string_view ext) {
    return withExtensionAt(path, firstDot(path), ext);
}

bool NamesNValues(FileKind kind) {
    return kind == FileKind::NValue || kind == FileKind::BoringLog || kind == FileKind::RockLog ||
           kind == FileKind::ExchangeXml;
}

bool NamesStrata(FileKind kind) {
    return kind == FileKind::Stratum || kind == FileKind::BoringLog || kind == FileKind::RockLog ||
           kind == FileKind::ExchangeXml;
}

}  // namespace nchi
