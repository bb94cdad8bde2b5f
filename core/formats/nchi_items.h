// The recently used texts of the N-value data editor (NCHIITEM.TXT in the
// program's folder): survey titles, point numbers and testers, ten of each,
// the most recent first.
#pragma once

#include <array>
#include <string>

#include "core/base/fileio.h"

namespace nchi {

inline constexpr const char* kItemListsFileName = "NCHIITEM.TXT";
inline constexpr int kItemListCount = 3;   // 0 survey titles, 1 point numbers, 2 testers
inline constexpr int kItemListLength = 10;

using ItemList = std::array<std::string, kItemListLength>;
using ItemLists = std::array<ItemList, kItemListCount>;

// Reads the 30 quoted lines in order: lines 1..10 are list 0, 11..20 list 1,
// 21..30 list 2. A missing file leaves the lists empty; a short file fills
// what it has and leaves the rest empty; lines after the 30th are ignored.
Status ReadItemLists(const std::string& path, ItemLists& lists);

// Writes exactly 30 quoted lines (empty entries as ""). Leaves the file
// alone when every entry is empty. A text holding a double quote cannot be
// stored: such a list is refused and the file kept.
Status WriteItemLists(const std::string& path, const ItemLists& lists);
std::string ItemListsText(const ItemLists& lists);
bool AnyItem(const ItemLists& lists);

// Puts a text at the head of a list, the entries before it moving down one
// place and an equal entry further down left out, so that the list holds
// each text once. Returns false when nothing changes (empty text, or
// already first).
bool PromoteItem(ItemList& list, const std::string& text);

}  // namespace nchi
