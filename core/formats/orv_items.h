// The stratum names offered by the stratum classification editor, most
// recently used first, kept in ORVITEM.TXT in the program's folder.
#pragma once

#include <array>
#include <string>

#include "core/base/fileio.h"

namespace nchi {

inline constexpr const char* kStratumItemsFileName = "ORVITEM.TXT";
inline constexpr int kStratumItemCount = 20;

// Entry 0 is the most recent name; an empty entry counts as absent.
using StratumItems = std::array<std::string, kStratumItemCount>;

// The ten names a new ORVITEM.TXT is created with.
StratumItems DefaultStratumItems();

// Creates the file with the default names when it is missing, then reads it
// item by item (comma- or line-separated, quoted items run to the closing
// quote). Items after the 20th are not read. After a failure the items are
// those read so far (the defaults when the file could not be created).
Status ReadStratumItems(const std::string& path, StratumItems& items);

// Rewrites the file with the non-empty entries, one quoted name per line.
Status WriteStratumItems(const std::string& path, const StratumItems& items);

// Puts a name at the head of the list. A name already at places 1..18 moves
// up and the entries before it move down one place; any other name pushes
// every entry down, the last one dropping out. Returns false when nothing
// changes (an empty name, the name already first, or a name with a double
// quote, which the file cannot hold).
bool PromoteStratumItem(StratumItems& items, const std::string& name);

}  // namespace nchi
