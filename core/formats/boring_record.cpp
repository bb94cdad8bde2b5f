/*
 * Builds one record from the N-value file and the stratum file a slot names, either of which may
 * be exchange data or the older kind. Each is tried as exchange data first and goes to the
 * ordinary reader only when it turns out not to be. The N-value file is read first, and
 * haveExchange then decides how much of a second exchange file is taken over. A failure is noted
 * in Problems and does not stop the rest, so the caller gets a record with whatever could be read.
 */
#include "core/formats/boring_record.h"

#include <algorithm>

#include "core/formats/nvalue_file.h"
#include "core/formats/stratum_file.h"

namespace nchi {

namespace {

FileError problemOf(const ReadResult& r, const std::string& path, const char* unrecognised) {
    // A failed read brings its own error; any other result that is not ok carries none, so the
    // given message is put with the path.
    return r.kind == ReadKind::Failed ? r.status.error : FileError{path, unrecognised};
}

// Reads an exchange file whole; false (with the problem noted) when it fails.
bool readExchange(const std::string& path, BoringXml& out, std::vector<FileError>& problems, bool& isExchange) {
    std::string bytes;
    isExchange = false;
    if (Status st = readBytesFile(path, bytes, kMaxBoringXmlBytes); !st) {
        // a file too large for exchange data may still be another kind: the ordinary reader says
        return false;
    }
    if (!IsBoringXmlCandidate(path, bytes)) return false;
    // Set before parsing, so that a broken exchange file returns false with isExchange true. The
    // callers then leave out the ordinary reader, and the file is reported once.
    isExchange = true;
    if (Status st = ParseBoringXml(bytes, path, out); !st) {
        problems.push_back(st.error);
        return false;
    }
    return true;
}

}  // namespace

BoringRecord ReadBoringRecord(const BoringSlot& slot, int maxData) {
    BoringRecord rec;
    BoringXml& log = rec.Log;
    bool nIsExchange = false;
    bool haveExchange = false;
    if (!slot.NFile.empty()) {
        BoringXml xml;
        if (readExchange(slot.NFile, xml, rec.Problems, nIsExchange)) {
            log = std::move(xml);
            haveExchange = true;
        } else if (!nIsExchange) {
            BoringLog n(maxData);
            const ReadResult r = ReadNValueFile(slot.NFile, n);
            if (!r.ok()) {
                rec.Problems.push_back(problemOf(r, slot.NFile, kUnrecognisedNValueFile));
            } else {
                log.SurveyName = n.SiteTitle;
                log.BoringName = n.PointNo;
                // Taken over only when the file gave one, so that a missing height is not shown as
                // 0.
                if (n.GroundHeightGiven) log.GroundHeight = n.GroundHeight;
                for (size_t k = 0; k < 2; ++k)
                    if (!n.TestDate[k].empty()) log.Dates[k] = n.TestDate[k];
                if (!n.Tester.empty()) log.Tester = n.Tester;
                // Rows count from 1, and the second bound keeps r inside the rows the log was made
                // for.
                for (int r = 1; r <= n.RowCount && r <= n.maxData(); ++r) {
                    const auto row = static_cast<size_t>(r);
                    BoringXml::Test t;
                    t.Depth = n.Depth[row];
                    int blows = 0, pen = 0;
                    for (size_t k = 0; k < 6; ++k) {
                        // The totals run over all six increments though only the first three are
                        // kept one by one: blows of 3, 4, 5 and 2 give a total of 14, with the 2
                        // seen only there.
                        blows += n.Blows[row][k];
                        pen += n.Pen[row][k];
                        if (k < 3) {
                            t.Blows[k] = n.Blows[row][k];
                            t.Pen[k] = n.Pen[row][k];
                            // No blows over 10 cm is still an increment; 0 and 0 means there was
                            // none, and it stays unset.
                            if (n.Blows[row][k] != 0 || n.Pen[row][k] != 0)
                                t.Increments[k] = BoringXml::Test::Increment{n.Blows[row][k], double(n.Pen[row][k])};
                        }
                    }
                    t.TotalBlows = blows;
                    t.TotalPenCm = pen;
                    log.Tests.push_back(t);
                }
            }
        }
    }

    // the layers: from the stratum file, which may be the same exchange file
    if (!slot.ClmFile.empty()) {
        // The same file for both has already filled the layers along with the rest.
        if (haveExchange && slot.ClmFile == slot.NFile) {
            // read already
        } else {
            BoringXml xml;
            bool clmIsExchange = false;
            if (readExchange(slot.ClmFile, xml, rec.Problems, clmIsExchange)) {
                // The N-value file was no exchange data, failed or was not named, so this file
                // becomes the log. The tests and the header are moved out first because the
                // assignment replaces all of `log`; of the old header only the boring name is put
                // back.
                if (!haveExchange) {
                    // its header and records, the N-value file's tests
                    std::vector<BoringXml::Test> tests = std::move(log.Tests);
                    const bool hadHeader = !slot.NFile.empty() && !log.BoringName.empty();
                    BoringXml header = std::move(log);
                    log = std::move(xml);
                    // A named N-value file decides the tests even when it gave none; without one,
                    // the tests of this file stay.
                    if (!slot.NFile.empty()) log.Tests = std::move(tests);
                    if (hadHeader) log.BoringName = header.BoringName;
                    haveExchange = true;
                } else {
                    // Both are exchange files: header and tests stay those of the N-value file.
                    log.Layers = std::move(xml.Layers);
                }
            } else if (!clmIsExchange) {
                LayerTable table;
                const ReadResult r = ReadStratumFile(slot.ClmFile, table);
                // Cleared before the result is known, so that a stratum file that fails does not
                // leave the layers of the N-value file in its place.
                log.Layers.clear();
                if (!r.ok()) {
                    rec.Problems.push_back(problemOf(r, slot.ClmFile, kUnrecognisedStratumFile));
                } else {
                    for (size_t k = 0; k < table.usedRows(); ++k)
                        log.Layers.push_back({table.LayerBottom[k], table.LayerName[k], table.symbolOf(k)});
                }
            } else {
                log.Layers.clear();  // the exchange file failed: noted
            }
        }
    }
    // a slot naming exchange data as its N-value file only: the log shows the file's layers
    rec.Exchange = haveExchange;
    // The slot's own depth is used only when the files gave no water level.
    if (log.WaterLevels.empty() && slot.WaterDepth)
        log.WaterLevels.push_back({std::string(), std::string(), *slot.WaterDepth, "設定値"});
    return rec;
}

}  // namespace nchi
