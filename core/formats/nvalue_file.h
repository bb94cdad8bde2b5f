// The N-value data file ("SPT001", .NCH): the standard penetration test
// record of one boring.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/base/fileio.h"

namespace nchi {

inline constexpr int kDefaultMaxData = 200;

struct BoringLog {
    std::string SiteTitle;
    std::string PointNo;  // the boring's name everywhere else
    float GroundHeight = 0;
    bool GroundHeightGiven = false;  // the file gives a ground height (its field is not empty)
    std::array<std::string, 2> TestDate;
    std::string Tester;
    int MaxBlows = 50;
    std::string Notes;  // may hold line breaks (CR LF)
    int RowCount = 1;
    // rows 1..MaxData; row 0 is never used. Blows[r][6] and Pen[r][6] hold
    // the sums filled by Recount.
    std::vector<float> Depth;
    std::vector<std::array<int, 7>> Blows;
    std::vector<std::array<int, 7>> Pen;
    int NDataDirty = 0;

    explicit BoringLog(int maxData = kDefaultMaxData) { resize(maxData); }
    // Sizes the row tables to rows 0..maxData, clearing them.
    void resize(int maxData);
    int maxData() const { return static_cast<int>(Depth.size()) - 1; }
};

// What a reader found in a file.
enum class ReadKind {
    Read,          // the file was read whole
    Unrecognised,  // its first line is none the reader knows: nothing read
    Failed,        // reading failed; see the status
};

struct ReadResult {
    ReadKind kind = ReadKind::Read;
    Status status;
    bool ok() const { return kind == ReadKind::Read; }
};

// Reads an N-value data file, the N-values of a boring log ("TPJ Ge201",
// "GTJ Ge201", "GTJ Ge201 2002") or those of a boring's exchange data (XML:
// a file that fails to read leaves the log untouched). Rows beyond log.maxData() are not read.
// On success NDataDirty is 0. After a failure the header fields read so far
// hold their new values while RowCount and NDataDirty keep their old ones.
// An unrecognised first line leaves the log untouched; an empty file (no
// first line at all) is a failure.
ReadResult ReadNValueFile(const std::string& path, BoringLog& log);
// What is reported of a file the reader does not recognise.
inline constexpr const char* kUnrecognisedNValueFile = "N値データファイルとして読めません";

// Fills the sums of every row and sets RowCount: the data end before the
// first row after row 1 with neither blows nor penetration.
void Recount(BoringLog& log);

// Writes the log as "SPT001" (rows 1..RowCount). On success NDataDirty is 0.
Status WriteNValueFile(const std::string& path, BoringLog& log);

// The text of the file, as written (UTF-8; written as CP932).
std::string NValueFileText(const BoringLog& log);

}  // namespace nchi
