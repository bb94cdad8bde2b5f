#include "core/base/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

namespace nchi {

namespace {


// A byte CP932 gives no character (0x80, 0xA0, 0xFD-0xFF, the lead byte of
// an unassigned pair or of a pair cut off by the end) stands for itself as
// U+F700 + byte, a private use character CP932 does not map either way.
constexpr char32_t kRawByteBase = 0xF700;

// Several characters have two codes in CP932 (the NEC-selected IBM
// extensions 0xED40-0xEEFC repeat the IBM extensions 0xFA40-0xFC4B; NEC row
// 13 and the IBM extensions repeat some symbols of rows 1 and 13). Both codes
// decode to one character, which encodes to the code Windows prefers. The
// other code is read as a private use character of its own, so a file read
// and written unchanged keeps it; standardText gives the character it stands
// for wherever text is shown or compared.
constexpr char32_t kDuplicateBase = 0xF400;  // 0xED40-0xEEFC: + (lead - 0xED) * 0xC0 + trail - 0x40
constexpr char32_t kDuplicateRow13 = 0xF580;  // 0x8790-0x879C: + trail - 0x90
constexpr char32_t kDuplicateIbm = 0xF590;    // 0xFA4A-0xFA5B: + trail - 0x4A
constexpr char32_t kDuplicateEnd = 0xF5A2;

bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Whether a double-byte code is the code Windows does not write for its
// character.
bool isSecondCode(unsigned char lead, unsigned char trail) {
    switch (lead) {
    case 0xED:
        return trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
    case 0xEE:
        return trail >= 0x40 && trail <= 0xFC && trail != 0x7F && trail != 0xED && trail != 0xEE;
    case 0x87:
        return trail == 0x90 || trail == 0x91 || trail == 0x92 || trail == 0x95 || trail == 0x96 ||
               trail == 0x97 || trail == 0x9A || trail == 0x9B || trail == 0x9C;
    case 0xFA:
        return (trail >= 0x4A && trail <= 0x54) || (trail >= 0x58 && trail <= 0x5B);
    default:
        return false;
    }
}

char32_t secondCodeCharacter(unsigned char lead, unsigned char trail) {
    if (lead == 0x87) return kDuplicateRow13 + (trail - 0x90u);
    if (lead == 0xFA) return kDuplicateIbm + (trail - 0x4Au);
    return kDuplicateBase + (lead - 0xEDu) * 0xC0u + (trail - 0x40u);
}

// The code (lead << 8 | trail) a private use character of that kind stands for.
std::optional<unsigned> secondCodeOf(char32_t c) {
    if (c < kDuplicateBase || c >= kDuplicateEnd) return std::nullopt;
    unsigned lead = 0, trail = 0;
    if (c >= kDuplicateIbm) {
        lead = 0xFA;
        trail = 0x4A + (c - kDuplicateIbm);
    } else if (c >= kDuplicateRow13) {
        lead = 0x87;
        trail = 0x90 + (c - kDuplicateRow13);
    } else {
        lead = 0xED + (c - kDuplicateBase) / 0xC0;
        trail = 0x40 + (c - kDuplicateBase) % 0xC0;
    }
    if (!isSecondCode(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail))) return std::nullopt;
    return lead << 8 | trail;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void appendRawByte(std::string& out, unsigned char byte) { appendUtf8(out, kRawByteBase + byte); }

// The character of a well-formed UTF-8 sequence at the start of a text and
// its length; length 0 when the text does not start with one.
struct Utf8Char {
    char32_t c = 0;
    size_t length = 0;
};

Utf8Char utf8CharAt(std::string_view s) {
    if (s.empty()) return {};
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) return {b0, 1};
    const size_t len = (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || s.size() < len) return {};
    char32_t c = b0 & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[k]);
        if ((b & 0xC0) != 0x80) return {};
        c = (c << 6) | (b & 0x3Fu);
    }
    static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
    return {c, len};
}

// The byte a UTF-8 sequence stands for when it is one of the raw byte characters.
std::optional<unsigned char> rawByteAt(std::string_view s) {
    const Utf8Char u = utf8CharAt(s);
    if (u.length != 3 || u.c < kRawByteBase + 0x80 || u.c > kRawByteBase + 0xFF) return std::nullopt;
    return static_cast<unsigned char>(u.c - kRawByteBase);
}

// One iconv conversion descriptor, closed with its owner.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted, nothing when any of it is refused.
    std::optional<std::string> convert(std::string_view in) const {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        char buf[16];
        char* inPtr = const_cast<char*>(in.data());  // iconv does not write to its input
        size_t inLeft = in.size();
        char* outPtr = buf;
        size_t outLeft = sizeof buf;
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
            return std::nullopt;
        return std::string(buf, static_cast<size_t>(outPtr - buf));
    }

private:
    iconv_t cd_;
};

// The system's CP932 tables (glibc's iconv), read once into lookup tables:
// converting character by character through iconv costs more than the rest
// of reading a file.
struct Cp932Tables {
    bool valid = false;
    // code -> character: a single byte at its value, a pair at lead << 8 | trail; 0 = none
    std::vector<char32_t> decode = std::vector<char32_t>(0x10000, 0);
    // character of the basic plane -> the code Windows writes for it; 0 = none
    std::vector<std::uint16_t> encode = std::vector<std::uint16_t>(0x10000, 0);
};

Cp932Tables readCp932Tables() {
    Cp932Tables t;
    const Converter from("UTF-8", "CP932");
    if (!from.valid()) return t;
    t.valid = true;
    auto enter = [&](unsigned code, std::string_view bytes) {
        const auto text = from.convert(bytes);
        if (!text) return;
        const Utf8Char u = utf8CharAt(*text);
        if (u.length != text->size() || u.c == 0) return;
        t.decode[code] = u.c;
        const bool second = bytes.size() == 2 && isSecondCode(static_cast<unsigned char>(bytes[0]),
                                                              static_cast<unsigned char>(bytes[1]));
        if (!second && u.c < 0x10000 && t.encode[u.c] == 0) t.encode[u.c] = static_cast<std::uint16_t>(code);
    };
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
        const char byte = static_cast<char>(b);
        if (!isLeadByte(static_cast<unsigned char>(b))) enter(b, std::string_view(&byte, 1));
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isLeadByte(static_cast<unsigned char>(lead))) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            enter(lead << 8 | trail, std::string_view(pair, 2));
        }
    }
    return t;
}

const Cp932Tables& cp932Tables() {
    static const Cp932Tables tables = readCp932Tables();
    return tables;
}

// For the characters the tables do not give (a character iconv encodes but
// no code decodes to): one conversion each.
const Converter& toCp932() {
    thread_local const Converter c("CP932", "UTF-8");
    return c;
}

// Where the run of ASCII bytes from `from` ends (eight bytes at a time).
size_t asciiRunEnd(std::string_view s, size_t from) {
    size_t j = from;
    for (std::uint64_t word = 0; j + 8 <= s.size(); j += 8) {
        std::memcpy(&word, s.data() + j, 8);
        if (word & 0x8080808080808080u) break;
    }
    while (j < s.size() && static_cast<unsigned char>(s[j]) < 0x80) ++j;
    return j;
}

bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

std::optional<std::string> decodeCp932(std::string_view cp932) {
    const Cp932Tables& t = cp932Tables();
    const auto byteAt = [&](size_t k) { return static_cast<unsigned char>(cp932[k]); };
    std::string out;
    out.reserve(cp932.size() + cp932.size() / 2);
    for (size_t i = 0; i < cp932.size();) {
        const auto b = byteAt(i);
        if (b < 0x80) {
            // ASCII is copied a run at a time
            const size_t j = asciiRunEnd(cp932, i + 1);
            out.append(cp932.substr(i, j - i));
            i = j;
            continue;
        }
        if (t.valid && isLeadByte(b) && i + 1 < cp932.size()) {
            const auto trail = byteAt(i + 1);
            const char32_t c = isSecondCode(b, trail) ? secondCodeCharacter(b, trail) : t.decode[b << 8 | trail];
            if (c != 0) {
                appendUtf8(out, c);
                i += 2;
                continue;
            }
        } else if (t.valid && !isLeadByte(b) && t.decode[b] != 0) {
            appendUtf8(out, t.decode[b]);
            ++i;
            continue;
        }
        // no character: the byte stands for itself and the next one is read
        // afresh (without the tables every byte above ASCII does)
        appendRawByte(out, b);
        ++i;
    }
    return out;
}

std::optional<std::string> encodeCp932(std::string_view utf8) {
    const Cp932Tables& t = cp932Tables();
    std::string out;
    out.reserve(utf8.size());
    bool raw = false;  // a byte kept from decoding was written as it was
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            const size_t j = asciiRunEnd(utf8, i + 1);
            out.append(utf8.substr(i, j - i));
            i = j;
            continue;
        }
        const Utf8Char u = utf8CharAt(utf8.substr(i));
        if (u.length == 0) return std::nullopt;
        // the private use characters decoding gave for bytes without a
        // character and for second codes go back to those bytes
        if (u.c >= kRawByteBase + 0x80 && u.c <= kRawByteBase + 0xFF) {
            raw = true;
            out.push_back(static_cast<char>(u.c - kRawByteBase));
        } else if (const auto second = secondCodeOf(u.c)) {
            out.push_back(static_cast<char>(*second >> 8));
            out.push_back(static_cast<char>(*second & 0xFF));
        } else if (const unsigned code = t.valid && u.c < 0x10000 ? t.encode[u.c] : 0u; code != 0) {
            if (code > 0xFF) out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        } else {
            if (!toCp932().valid()) return std::nullopt;
            const auto converted = toCp932().convert(utf8.substr(i, u.length));
            if (!converted) return std::nullopt;
            out += *converted;
        }
        i += u.length;
    }
    // such a byte reads back as itself only where a file had it: typed
    // elsewhere it may be a character of its own (DB: ﾛ) or join the byte
    // after it into one (9B before 盟 96 BF: 尠 and ｿ); such text cannot be
    // written as it is
    if (raw && decodeCp932(out) != std::optional<std::string>(utf8)) return std::nullopt;
    return out;
}

std::string standardText(std::string_view utf8) {
    // every such character is EF 90 80 .. EF 96 A1 in UTF-8
    if (utf8.find('\xEF') == std::string_view::npos) return std::string(utf8);
    const Cp932Tables& t = cp932Tables();
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const Utf8Char u = static_cast<unsigned char>(utf8[i]) == 0xEF ? utf8CharAt(utf8.substr(i)) : Utf8Char{};
        const auto code = u.length == 3 ? secondCodeOf(u.c) : std::nullopt;
        if (code && t.decode[*code] != 0) {
            appendUtf8(out, t.decode[*code]);
            i += 3;
            continue;
        }
        out.push_back(utf8[i]);
        ++i;
    }
    return out;
}

std::optional<std::string> firstUnencodable(std::string_view utf8) {
    if (isAscii(utf8)) return std::nullopt;
    for (const std::string& ch : utf8Characters(utf8))
        if (ch.size() > 1 && !encodeCp932(ch)) return ch;
    return std::nullopt;
}

namespace {
// Length of the UTF-8 sequence a byte starts (1 for a stray byte).
size_t utf8SequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
}
}  // namespace

std::vector<std::string> utf8Characters(std::string_view utf8) {
    std::vector<std::string> out;
    for (size_t i = 0; i < utf8.size();) {
        size_t len = std::min(utf8SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        out.emplace_back(utf8.substr(i, len));
        i += len;
    }
    return out;
}

int cp932Width(std::string_view utf8) {
    int width = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        const size_t len = std::min(utf8SequenceLength(b0), utf8.size() - i);
        if (len == 1) {
            width += 1;
        } else {
            // half-width katakana (U+FF61..U+FF9F, EF BD A1..EF BE 9F) is one byte in CP932
            const auto b1 = static_cast<unsigned char>(utf8[i + 1]),
                       b2 = static_cast<unsigned char>(len > 2 ? utf8[i + 2] : 0);
            const bool halfKana = len == 3 && b0 == 0xEF && ((b1 == 0xBD && b2 >= 0xA1) || (b1 == 0xBE && b2 <= 0x9F));
            width += halfKana || (len == 3 && rawByteAt(utf8.substr(i, 3))) ? 1 : 2;
        }
        i += len;
    }
    return width;
}

std::string padToWidth(std::string_view utf8, int width) {
    std::string out(utf8);
    int w = cp932Width(utf8);
    if (w < width) out.append(static_cast<size_t>(width - w), ' ');
    return out;
}

bool validUtf8(std::string_view s, bool& multiByte) {
    multiByte = false;
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len = 0;
        unsigned long cp = 0;
        if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1Fu;
        else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0Fu;
        else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07u;
        else return false;
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0u) != 0x80u) return false;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        multiByte = true;
        i += len;
    }
    return true;
}

bool validUtf8(std::string_view s) {
    bool multiByte = false;
    return validUtf8(s, multiByte);
}

}  // namespace nchi
