// Most-recently-used lists: the item lists of the editors keep the texts
// last used first.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace nchi {

// Puts a text at the head of a most-recently-used list. Entries are equal as
// shown (standardText): an equal entry among list[1 .. searched-1] moves up
// as it was read; otherwise the text goes in front and the last entry drops
// out. False when nothing changes (empty text, or already first).
bool MoveToFront(std::span<std::string> list, const std::string& text, size_t searched);


}  // namespace nchi
