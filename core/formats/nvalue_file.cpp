/*
 * Moves a boring's test record between files and the row tables of BoringLog. Reading tries the
 * exchange XML first, then decodes CP932 and lets the first line choose between the SPT001 layout
 * and the boring log layouts. Rows are 1-based throughout, and index 6 of a row is a sum that is
 * neither read from nor written to SPT001; Recount derives it from the six parts. Writing builds
 * the whole text before the file is opened.
 */
#include "core/formats/nvalue_file.h"

#include "core/formats/boring_import.h"
#include "core/formats/boring_xml.h"
#include "core/base/fields.h"
#include "core/base/file_kind.h"
#include "core/base/cp932.h"

namespace nchi {

// One element more than maxData, since row 0 is unused: 200 gives 201 elements. A size below 1 is
// raised to 1, so row 1 is there for Recount. RowCount is not adjusted here.
void BoringLog::resize(int maxData) {
    if (maxData < 1) maxData = 1;
    Depth.assign(static_cast<size_t>(maxData) + 1, 0.0f);
    Blows.assign(static_cast<size_t>(maxData) + 1, std::array<int, 7>{});
    Pen.assign(static_cast<size_t>(maxData) + 1, std::array<int, 7>{});
}

ReadResult ReadNValueFile(const std::string& path, BoringLog& log) {
    std::string bytes;
    Status st = readBytesFile(path, bytes, FileKindOf(path) == FileKind::ExchangeXml ? kMaxBoringXmlBytes : kMaxFileBytes);
    if (!st) return {ReadKind::Failed, st};
    if (IsBoringXmlCandidate(path, bytes)) {
        // parsed aside: a file that fails leaves the log as it was
        BoringXml xml;
        Status s = ParseBoringXml(bytes, path, xml);
        if (!s) return {ReadKind::Failed, s};
        BoringXmlToLog(xml, log);
        log.NDataDirty = 0;
        return {};
    }
    auto decoded = decodeCp932(bytes);
    if (!decoded) return {ReadKind::Failed, Status::failure(path, msg::kBadEncoding)};
    const std::string text = std::move(*decoded);

    // without even a first line there is nothing to recognise
    if (text.empty()) return {ReadKind::Failed, Status::failure(path, msg::kEndedEarly)};
    FieldReader in(text, path);
    std::string head = in.readLine();
    if (head != "SPT001") {
        if (boringLogLayoutOf(head) != BoringLogLayout::None) {
            // Gets the whole text, not `in`, which has already consumed the first line.
            Status s = ReadBoringLogNValues(text, path, log);
            if (!s) return {ReadKind::Failed, s};
            log.NDataDirty = 0;
            return {};
        }
        return {ReadKind::Unrecognised, Status::success()};
    }

    auto failed = [&]() { return ReadResult{ReadKind::Failed, in.status()}; };
    if (!in.readText(log.SiteTitle)) return failed();
    if (!in.readText(log.PointNo)) return failed();
    // Must be asked before readSingle consumes the field; afterwards an empty height could not be
    // told from a written 0.
    log.GroundHeightGiven = !in.atEnd() && !in.nextFieldEmpty();
    if (!in.readSingle(log.GroundHeight)) return failed();
    if (!in.readText(log.TestDate[0]) || !in.readText(log.TestDate[1])) return failed();
    if (!in.readText(log.Tester) || !in.readInt(log.MaxBlows)) return failed();
    if (!in.readText(log.Notes)) return failed();
    // The seven filler fields that NValueFileText writes after the notes.
    if (!in.skip(7)) return failed();

    const int maxData = log.maxData();
    int count = 0;
    // Rows past the last one read keep their earlier contents, so RowCount is what bounds the
    // valid data.
    while (!in.atEnd() && count < maxData) {
        ++count;
        const size_t r = static_cast<size_t>(count);
        int pairs[12];  // blows and penetration of each of the six parts
        if (!in.readSingle(log.Depth[r]) || !in.readInts(pairs, 12)) return failed();
        for (size_t k = 0; k < 6; ++k) {
            // Blows and penetration alternate: part k = 2 takes pairs[4] and pairs[5].
            log.Blows[r][k] = pairs[2 * k];
            log.Pen[r][k] = pairs[2 * k + 1];
        }
    }
    log.RowCount = count;
    log.NDataDirty = 0;
    return {};
}

void Recount(BoringLog& log) {
    const int maxData = log.maxData();
    log.RowCount = maxData;
    for (int r = 1; r <= maxData; ++r) {
        auto& b = log.Blows[static_cast<size_t>(r)];
        auto& p = log.Pen[static_cast<size_t>(r)];
        b[6] = 0;
        p[6] = 0;
        for (size_t k = 0; k < 6; ++k) {
            b[6] += b[k];
            p[6] += p[k];
        }
        // Row 1 is exempt, so RowCount never falls below 1. With rows 1 to 3 filled and row 4 all
        // zero it becomes 3, even if row 4 has a depth; sums after row 4 are not refreshed.
        if (b[6] == 0 && p[6] == 0 && r > 1) {
            log.RowCount = r - 1;
            break;
        }
    }
}

std::string NValueFileText(const BoringLog& log) {
    FieldWriter w;
    w.raw("SPT001").endLine();
    w.text(log.SiteTitle).endLine();
    w.text(log.PointNo).number(log.GroundHeight).endLine();
    w.text(log.TestDate[0]).text(log.TestDate[1]).endLine();
    w.text(log.Tester).integer(log.MaxBlows).endLine();
    w.text(log.Notes).endLine();
    for (const char* c : {"r", "e", "s", "e", "r", "v", "e"}) w.text(c);
    w.endLine();
    // Keeps a RowCount larger than the tables from indexing past their end.
    const int rows = std::min(log.RowCount, log.maxData());
    for (int r = 1; r <= rows; ++r) {
        const size_t i = static_cast<size_t>(r);
        w.number(log.Depth[i]);
        for (size_t k = 0; k < 6; ++k) w.integer(log.Blows[i][k]).integer(log.Pen[i][k]);
        w.endLine();
    }
    return w.valid() ? w.str() : std::string();
}

Status WriteNValueFile(const std::string& path, BoringLog& log) {
    std::string text = NValueFileText(log);
    if (text.empty()) return Status::failure(path, msg::kQuoteInText);
    Status st = writeTextFile(path, text);
    // Cleared only after a successful write, so a failed save still counts as unsaved.
    if (st) log.NDataDirty = 0;
    return st;
}

}  // namespace nchi
