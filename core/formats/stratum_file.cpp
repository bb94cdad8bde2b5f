/*
 * Loads a layer table from exchange XML, from a boring log known by its first line, or from plain
 * records of depth and name. The path's kind and then the content choose the branch. Writing
 * covers the plain records alone.
 */
#include "core/formats/stratum_file.h"

#include "core/formats/boring_import.h"
#include "core/formats/boring_xml.h"
#include "core/base/fields.h"
#include "core/base/file_kind.h"
#include "core/base/cp932.h"

namespace nchi {

ReadResult ReadStratumFile(const std::string& path, LayerTable& table) {
    std::string bytes;
    const FileKind kind = FileKindOf(path);
    Status st = readBytesFile(path, bytes, kind == FileKind::ExchangeXml ? kMaxBoringXmlBytes : kMaxFileBytes);
    if (!st) return {ReadKind::Failed, st};
    // Tested before decoding, because the XML parser takes the raw bytes and these need not be
    // valid CP932.
    if (kind != FileKind::Stratum && IsBoringXmlCandidate(path, bytes)) {
        BoringXml xml;
        Status s = ParseBoringXml(bytes, path, xml);
        if (!s) return {ReadKind::Failed, s};
        BoringXmlToLayers(xml, table);
        return {};
    }
    auto decoded = decodeCp932(bytes);
    if (!decoded) return {ReadKind::Failed, Status::failure(path, msg::kBadEncoding)};
    const std::string text = std::move(*decoded);

    if (kind != FileKind::Stratum) {
        if (text.empty()) return {ReadKind::Failed, Status::failure(path, msg::kEndedEarly)};
        if (boringLogLayoutOf(firstLine(text)) == BoringLogLayout::None) return {ReadKind::Unrecognised, {}};
        // Cleared only once the layout is known, so an unrecognised file costs the caller nothing.
        table.clear();
        Status s = ReadBoringLogLayers(text, path, table);
        if (!s) return {ReadKind::Failed, s};
        return {};
    }

    table.clear();
    FieldReader in(text, path);
    for (size_t k = 0; k < kLayerRows; ++k) {
        // Ending between records is no error: a file of 3 records leaves rows 3 to 19 empty.
        if (in.atEnd()) break;
        if (!in.readSingle(table.LayerBottom[k]) || !in.readText(table.LayerName[k]))
            return {ReadKind::Failed, in.status()};
    }
    return {};
}

std::string StratumFileText(const LayerTable& table) {
    FieldWriter w;
    for (size_t k = 0; k < kLayerRows; ++k) w.number(table.LayerBottom[k]).text(table.LayerName[k]).endLine();
    return w.valid() ? w.str() : std::string();
}

Status WriteStratumFile(const std::string& path, const LayerTable& table) {
    std::string text = StratumFileText(table);
    // Twenty rows are written even for an empty table, so empty text can only mean that the writer
    // was not valid.
    if (text.empty()) return Status::failure(path, msg::kQuoteInText);
    return writeTextFile(path, text);
}

}  // namespace nchi
