// What the readers of delivered XML files (the exchange data of one boring,
// the index of a delivery folder) share: the encoding as such files declare
// it, an expat parser that never loads anything but the bytes it is given,
// and the clean-up of element texts.
#pragma once

#include <expat.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nchi::xmlread {

// Deeper nesting than any delivered file has is refused before the parser's
// own element stack can grow without bound.
inline constexpr size_t kMaxNesting = 64;

struct ParserDeleter {
    void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};
using Parser = std::unique_ptr<XML_ParserStruct, ParserDeleter>;

// A parser that reads nothing but the bytes it is given: no parameter
// entities, no external subset, no external entities. `encoding` overrides
// the declared one (nullptr: as declared).
Parser makeParser(const char* encoding);

// The bytes as the parser is to read them. A file declared Shift_JIS is
// decoded from CP932 to UTF-8 unless its bytes are valid UTF-8 with
// multi-byte characters (a collection re-encoded as UTF-8 kept the
// declaration of the originals); `encoding` then tells the parser UTF-8.
// Any other declared encoding is left to the parser, no declaration means
// UTF-8. False when the bytes are not CP932.
struct Prepared {
    const char* encoding = nullptr;  // for makeParser
    std::string_view original;
    std::optional<std::string> decoded;
    std::string_view bytes() const { return decoded ? std::string_view(*decoded) : original; }
};
bool prepareBytes(std::string_view bytes, Prepared& out);

// Gives the bytes to the parser a chunk at a time; false when the parser
// stopped or failed (the caller tells which).
bool parseAll(XML_Parser parser, std::string_view bytes);

// Trims white space, the ideographic space included, and turns line breaks
// and tabs inside into spaces.
std::string cleanText(std::string_view t);

}  // namespace nchi::xmlread
