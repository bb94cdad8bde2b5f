// Small helpers on texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nchi {

// Splits a text at every occurrence of a separator (an empty text gives one
// empty piece).
std::vector<std::string> splitText(std::string_view text, char separator);

// Upper-cases ASCII letters.
std::string asciiUpper(std::string_view text);

}  // namespace nchi
