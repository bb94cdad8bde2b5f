/*
 * Turns the raw bytes of an XML file into input for expat and tidies the text that comes out.
 * prepareBytes runs a throwaway parser over the head of the file to learn the declared encoding
 * and decodes to UTF-8 where needed; its result then supplies the encoding for makeParser and the
 * bytes for parseAll. Undecoded input is only viewed, not copied, so the caller's buffer must
 * outlive the parse.
 */
#include "core/base/xml_reading.h"

#include <algorithm>

#include "core/base/cp932.h"
#include "core/base/strings.h"

namespace nchi::xmlread {

namespace {

// The bytes given to the parser at a time.
constexpr size_t kChunk = 64 * 1024;

bool isXmlSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool sameAsciiNoCase(std::string_view a, std::string_view b) { return asciiUpper(a) == asciiUpper(b); }

bool isShiftJisName(std::string_view name) {
    for (std::string_view n : {"Shift_JIS", "Shift-JIS", "SJIS", "x-sjis", "MS_Kanji", "csShiftJIS", "Windows-31J", "CP932"})
        if (sameAsciiNoCase(name, n)) return true;
    return false;
}

// The encoding named by the XML declaration, empty when there is none.
std::string declaredEncoding(std::string_view bytes) {
    struct Found {
        XML_Parser parser = nullptr;
        std::string encoding;
    } found;
    Parser p = makeParser(nullptr);
    if (!p) return {};
    found.parser = p.get();
    XML_SetUserData(p.get(), &found);
    XML_SetXmlDeclHandler(p.get(), [](void* data, const XML_Char*, const XML_Char* encoding, int) {
        auto* f = static_cast<Found*>(data);
        if (encoding) f->encoding = encoding;
        XML_StopParser(f->parser, XML_FALSE);
    });
    // the declaration comes before anything else: the first element ends the search
    XML_SetStartElementHandler(p.get(), [](void* data, const XML_Char*, const XML_Char**) {
        XML_StopParser(static_cast<Found*>(data)->parser, XML_FALSE);
    });
    const std::string_view head = bytes.substr(0, std::min<size_t>(bytes.size(), 1024));
    // A stop from either handler makes XML_Parse report an error, so its result is of no use here;
    // the name was copied before the stop. The piece is given as not final, so a cut at 1024 bytes
    // in mid-element is no error.
    XML_Parse(p.get(), head.data(), static_cast<int>(head.size()), XML_FALSE);
    return found.encoding;
}

}  // namespace

Parser makeParser(const char* encoding) {
    Parser p(XML_ParserCreate(encoding));
    if (p) XML_SetParamEntityParsing(p.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    return p;
}

bool prepareBytes(std::string_view bytes, Prepared& out) {
    out = Prepared{};
    out.original = bytes;
    if (!isShiftJisName(declaredEncoding(bytes))) return true;
    bool multiByte = false;
    // Plain ASCII is valid UTF-8 without multi-byte characters, so it goes through decodeCp932 as
    // well.
    if (!validUtf8(bytes, multiByte) || !multiByte) {
        auto text = decodeCp932(bytes);
        if (!text) return false;
        out.decoded = std::move(*text);
    }
    out.encoding = "UTF-8";
    return true;
}

bool parseAll(XML_Parser parser, std::string_view bytes) {
    size_t at = 0;
    // Runs at least once, so that empty input still reaches expat as a final call and fails there
    // for want of a root element.
    do {
        const size_t n = std::min(kChunk, bytes.size() - at);
        const bool last = at + n == bytes.size();
        if (XML_Parse(parser, bytes.data() + at, static_cast<int>(n), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
            return false;
        at += n;
    } while (at < bytes.size());
    return true;
}

std::string cleanText(std::string_view t) {
    constexpr std::string_view ideographicSpace = "\xE3\x80\x80";
    // Goes round again after any cut, since removing one kind of space can expose the other.
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        while (!t.empty() && isXmlSpace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1), trimmed = true;
        while (!t.empty() && isXmlSpace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1), trimmed = true;
        if (t.starts_with(ideographicSpace)) t.remove_prefix(3), trimmed = true;
        if (t.ends_with(ideographicSpace)) t.remove_suffix(3), trimmed = true;
    }
    std::string out(t);
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and would
    // be blanked.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return out;
}

}  // namespace nchi::xmlread
