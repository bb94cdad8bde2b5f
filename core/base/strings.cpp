/*
 * Cuts text into pieces and upper-cases it byte by byte, always into new strings.
 */
#include "core/base/strings.h"

namespace nchi {

std::vector<std::string> splitText(std::string_view text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t p = text.find(separator, start);
        if (p == std::string_view::npos) {
            // The rest is a piece even when empty: "a," gives "a" and "".
            out.emplace_back(text.substr(start));
            break;
        }
        out.emplace_back(text.substr(start, p - start));
        start = p + 1;
    }
    return out;
}

std::string asciiUpper(std::string_view text) {
    std::string out(text);
    // UTF-8 multi-byte characters have no bytes in a-z, so they stay intact.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace nchi
