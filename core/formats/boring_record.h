// A boring as its log shows it, read from the files of a boring slot: the
// whole exchange data where the slot names such a file, else what the
// N-value and stratum files hold (the header, the tests and the layers).
#pragma once

#include <string>
#include <vector>

#include "core/base/fileio.h"
#include "core/formats/boring_xml.h"
#include "core/model/project.h"

namespace nchi {

struct BoringRecord {
    BoringXml Log;           // the layers from the stratum file, the tests from the N-value file
    bool Exchange = false;   // a file of the slot is exchange data (colours, notes... as it holds them)
    std::vector<FileError> Problems;  // the slot's files that could not be read
};

// Reads the boring of a slot: its N-value file for the header and the tests,
// its stratum file for the layers, the log's other records from whichever
// of them is exchange data (the N-value file first; without a stratum file
// the layers of that exchange data). A file that cannot be
// read is named in Problems and the rest is read. The slot's groundwater
// depth stands as a level of kind "設定値" where the files record no level.
BoringRecord ReadBoringRecord(const BoringSlot& slot, int maxData);

}  // namespace nchi
