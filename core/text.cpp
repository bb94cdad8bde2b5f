#include "core/text.h"

#include <iconv.h>

#include <algorithm>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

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

// Shortest decimal digits of a value: value = 0.d1d2d3... x 10^point.
struct DecimalDigits {
    bool negative = false;
    char digits[24] = {};  // no leading or trailing zeros
    int count = 0;         // 0 for zero
    int point = 0;
};

template <typename T>
DecimalDigits toDigits(T value) {
    DecimalDigits d;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const char* p = buf;
    if (p < res.ptr && *p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.') d.digits[d.count++] = *p;
    int exp = 0;
    if (p < res.ptr) {
        ++p;  // 'e'
        if (p < res.ptr && *p == '+') ++p;
        std::from_chars(p, res.ptr, exp);
    }
    while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
    if (d.count == 0) {
        d.negative = false;
        return d;
    }
    d.point = exp + 1;
    return d;
}

// The digits of a value rounded to `keep` digits (counted from its first
// digit, keep >= 0), halves away from zero, into `out` (room for keep + 1);
// returns how many were written: keep, or keep + 1 when a carry adds a
// leading 1.
int roundDigits(const DecimalDigits& d, int keep, char* out) {
    for (int k = 0; k < keep; ++k) out[k] = k < d.count ? d.digits[k] : '0';
    if (keep >= d.count || d.digits[keep] < '5') return keep;
    int i = keep - 1;
    while (i >= 0 && out[i] == '9') out[i--] = '0';
    if (i >= 0) {
        ++out[i];
        return keep;
    }
    std::memmove(out + 1, out, static_cast<size_t>(keep));
    out[0] = '1';
    return keep + 1;
}

std::string formatFixed(const DecimalDigits& d, int decimals) {
    // value = 0.digits x 10^point; kept down to 10^-decimals, as a whole
    // number of 10^-decimals (the largest: 309 digits of a double and 8 decimals)
    char scaled[340];
    const int keep = d.point + decimals;
    int n = d.count > 0 && keep >= 0 ? roundDigits(d, keep, scaled) : 0;
    int lead = 0;
    while (lead < n && scaled[lead] == '0') ++lead;
    const bool zero = lead == n;
    const char* digits = scaled + lead;
    n -= lead;
    std::string out;
    out.reserve(static_cast<size_t>(std::max(n, decimals + 1) + 2));
    if (d.negative && !zero) out += '-';
    const int intDigits = n - decimals;
    if (intDigits > 0) out.append(digits, static_cast<size_t>(intDigits));
    else out += '0';
    if (decimals > 0) {
        out += '.';
        if (intDigits < 0) out.append(static_cast<size_t>(-intDigits), '0');
        const int fracFrom = std::max(intDigits, 0);
        out.append(digits + fracFrom, static_cast<size_t>(n - fracFrom));
    }
    return out;
}

std::string formatExponent(const DecimalDigits& d, int decimals) {
    char mant[16];
    int exp = 0;
    if (d.count == 0) {
        std::memset(mant, '0', static_cast<size_t>(decimals + 1));
    } else {
        // a carry (9.99 to 10.0) makes one digit more: the mantissa is 1 then
        exp = d.point - 1 + (roundDigits(d, decimals + 1, mant) > decimals + 1 ? 1 : 0);
    }
    std::string out;
    if (d.negative && d.count > 0) out += '-';
    out += mant[0];
    if (decimals > 0) {
        out += '.';
        out.append(mant + 1, static_cast<size_t>(decimals));
    }
    out += 'E';
    if (exp < 0) out += '-';
    const int a = std::abs(exp);
    if (a < 10) out += '0';
    char e[8];
    const auto res = std::to_chars(e, e + sizeof e, a);
    out.append(e, res.ptr);
    return out;
}

// Longest text of roundedFixed: 7 digits, a point and 8 decimals, a sign.
constexpr size_t kRoundedFixedMax = 24;

// The fixed text of a float with `decimals` decimals, rounded as
// formatFixed rounds its shortest round-trip decimal, when that can be told
// without the general conversion (the usual values of the lists are).
//
// The shortest decimal S of the value v lies within half a unit in the last
// place of v (|S - v| <= h), and x = |v| x 10^decimals is exact in a double
// (24 bits times at most 27). When x lies farther than h x 10^decimals from
// every half-integer, S x 10^decimals rounds to the same whole number as x:
// that number is the text's digits (S padded with zeros when it has no more
// decimals). Other values, tiny or large ones, are left to the general way:
// 0 is returned then, else the length of the text written to `out`.
size_t roundedFixed(float value, int decimals, char* out) {
    static constexpr double kPow10[9] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const float magnitude = std::fabs(value);
    if (!(magnitude >= std::numeric_limits<float>::min() && magnitude < 1e7f)) return 0;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    // half a unit in the last place: 2^(exponent - 127 - 24), as a double
    const std::uint64_t halfUlpBits = std::uint64_t{(bits >> 23) - 127 - 24 + 1023} << 52;
    double halfUlp = 0;
    std::memcpy(&halfUlp, &halfUlpBits, sizeof halfUlp);
    const double x = static_cast<double>(magnitude) * kPow10[decimals];
    const auto rounded = static_cast<std::uint64_t>(x + 0.5);  // x < 2^50: the sum is exact
    const double fromHalf = 0.5 - std::fabs(x - static_cast<double>(rounded));
    if (!(fromHalf > halfUlp * kPow10[decimals])) return 0;
    char buf[kRoundedFixedMax];
    char* const end = buf + sizeof buf;
    char* p = end;
    std::uint64_t whole = rounded;
    for (int d = 0; d < decimals; ++d) {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    }
    if (decimals > 0) *--p = '.';
    do {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (value < 0 && rounded != 0) *--p = '-';
    const auto size = static_cast<size_t>(end - p);
    std::memcpy(out, p, size);
    return size;
}

// What a picture pattern asks for: decimals after its point (at most 8) and
// whether it has an exponent.
struct Picture {
    int decimals = 0;
    bool exponent = false;
};

Picture pictureOf(std::string_view pattern) {
    Picture pic;
    bool afterPoint = false;
    for (const char c : pattern) {
        if (c == 'E') {
            pic.exponent = true;
            break;
        }
        if (afterPoint) ++pic.decimals;
        else if (c == '.') afterPoint = true;
    }
    pic.decimals = std::min(pic.decimals, 8);
    return pic;
}

template <typename T>
std::string formatAny(T value, std::string_view pattern) {
    if (!std::isfinite(value)) return "---";
    const Picture pic = pictureOf(pattern);
    if constexpr (std::is_same_v<T, float>) {
        char buf[kRoundedFixedMax];
        if (!pic.exponent)
            if (const size_t size = roundedFixed(value, pic.decimals, buf)) return std::string(buf, size);
    }
    const int decimals = pic.decimals;
    if (!pic.exponent && value != 0 && std::fabs(value) < static_cast<T>(1e7)) {
        // the usual case: the shortest text has no more decimals than the
        // pattern, so nothing is rounded and zeros are added
        char buf[48];
        const auto res = std::to_chars(buf, buf + 32, value, std::chars_format::fixed);
        if (res.ec == std::errc()) {
            char* end = res.ptr;
            const char* point = end;
            for (const char* p = buf; p != end; ++p)
                if (*p == '.') {
                    point = p;
                    break;
                }
            const int have = point == end ? 0 : static_cast<int>(end - point - 1);
            if (have <= decimals) {
                if (decimals > 0 && have == 0) *end++ = '.';
                for (int k = have; k < decimals; ++k) *end++ = '0';
                return std::string(buf, end);
            }
        }
    }
    const DecimalDigits d = toDigits(value);
    if (pic.exponent) return formatExponent(d, decimals);
    return formatFixed(d, decimals);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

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

double leadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    size_t intDigits = i - digitsStart;
    size_t fracDigits = 0;
    if (i < text.size() && text[i] == '.') {
        size_t j = i + 1;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        fracDigits = j - i - 1;
        if (intDigits + fracDigits > 0) i = j;
    }
    if (intDigits + fracDigits == 0) return 0.0;
    size_t end = i;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        size_t expStart = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        if (j > expStart) end = j;
    }
    std::string num(text.substr(start, end - start));
    for (char& c : num)
        if (c == 'D' || c == 'd') c = 'E';
    if (!num.empty() && num[0] == '+') num.erase(0, 1);
    double v = 0.0;
    auto res = std::from_chars(num.data(), num.data() + num.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars leaves v untouched on overflow or underflow
        bool neg = !num.empty() && num[0] == '-';
        size_t ePos = num.find_first_of("Ee");
        bool tiny = ePos != std::string::npos && num.find('-', ePos) != std::string::npos;
        v = tiny ? 0.0 : (neg ? -HUGE_VAL : HUGE_VAL);
    }
    return v;
}

std::optional<double> parseNumber(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    std::string_view t = text.substr(b, e - b);
    if (t.empty()) return 0.0;
    {
        // the common fields of the data files ("10", "2.15", "-0.5"): at
        // most 15 digits are read exactly as a whole number, and one
        // division by an exact power of ten rounds it correctly
        static constexpr double kPow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const bool negative = t[0] == '-';
        std::uint64_t whole = 0;
        int digits = 0, decimals = -1;
        size_t k = negative ? 1 : 0;
        for (; k < t.size(); ++k) {
            const char c = t[k];
            if (c >= '0' && c <= '9') {
                whole = whole * 10 + static_cast<unsigned>(c - '0');
                ++digits;
                if (decimals >= 0) ++decimals;
            } else if (c == '.' && decimals < 0) {
                decimals = 0;
            } else {
                break;
            }
        }
        if (k == t.size() && digits > 0 && digits <= 15) {
            double v = static_cast<double>(whole);
            if (decimals > 0) v /= kPow10[decimals];
            return negative ? -v : v;
        }
    }
    // the whole field must be one number
    size_t i = 0;
    if (t[i] == '+' || t[i] == '-') ++i;
    size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    return leadingNumber(t);
}

std::optional<float> toSingle(double value) {
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(value);
}

long roundToInt(double value, long lo, long hi) {
    if (std::isnan(value)) return 0;
    double r = std::nearbyint(value);
    if (r < static_cast<double>(lo)) return lo;
    if (r > static_cast<double>(hi)) return hi;
    return static_cast<long>(r);
}

std::string formatNumber(float value, std::string_view pattern) { return formatAny(value, pattern); }

NumberText formatNumberText(float value, std::string_view pattern) {
    NumberText t;
    const Picture pic = pictureOf(pattern);
    if (!pic.exponent && std::isfinite(value)) t.size = roundedFixed(value, pic.decimals, t.chars);
    if (t.size == 0) {
        const std::string text = formatAny(value, pattern);
        t.size = std::min(text.size(), sizeof t.chars);
        std::memcpy(t.chars, text.data(), t.size);
    }
    return t;
}
std::string formatNumber(double value, std::string_view pattern) { return formatAny(value, pattern); }

std::string formatDecimals(float value, int decimals) {
    static constexpr std::string_view kPatterns[9] = {"0",      "0.0",     "0.00",     "0.000",     "0.0000",
                                                      "0.00000", "0.000000", "0.0000000", "0.00000000"};
    return formatAny(value, kPatterns[std::clamp(decimals, 0, 8)]);
}

std::string numberText(float value) {
    if (value == 0.0f) return "0";
    char buf[64];
    // plain decimals for ordinary magnitudes (100000, 0.0001), the exponent
    // form only for very large or very small values
    const float magnitude = std::fabs(value);
    const bool plain = magnitude >= 1e-5f && magnitude < 1e15f;
    auto res = plain ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                     : std::to_chars(buf, buf + sizeof buf, value);
    // The shortest text of the largest singles ("3.4028235e+38") lies above
    // the largest single and would not be taken back: write the exact value
    // then, whose shortest double text stays within the range.
    if (!plain && !toSingle(leadingNumber(std::string_view(buf, static_cast<size_t>(res.ptr - buf)))))
        res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value));
    std::string s(buf, static_cast<size_t>(res.ptr - buf));
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

std::string numberText(long value) { return std::to_string(value); }

std::vector<std::string> splitText(std::string_view text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t p = text.find(separator, start);
        if (p == std::string_view::npos) {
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
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool MoveToFront(std::span<std::string> list, const std::string& text, size_t searched) {
    const std::string shown = standardText(text);
    if (list.empty() || text.empty() || standardText(list[0]) == shown) return false;
    // entries 0..last-1 move down one place; `last` is the equal entry, or
    // the final one when there is none
    size_t last = list.size() - 1;
    std::string promoted = text;
    for (size_t j = 1; j < std::min(searched, list.size()); ++j) {
        if (standardText(list[j]) == shown) {
            last = j;
            promoted = list[j];
            break;
        }
    }
    for (size_t i = last; i >= 1; --i) list[i] = list[i - 1];
    list[0] = std::move(promoted);
    return true;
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

double decimalOf(float v) {
    if (!std::isfinite(v)) return v;
    char text[32];
    const auto shortest = std::to_chars(text, text + sizeof text, v);
    double d = v;
    std::from_chars(text, shortest.ptr, d);
    return d;
}

double significantDecimal(double v) {
    if (!std::isfinite(v)) return v;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 12).ptr;
    double d = v;
    std::from_chars(text, end, d);
    return d;
}

double depthDecimal(double metres) {
    if (!std::isfinite(metres)) return metres;
    return std::round(metres * 1e4) / 1e4;
}

double depthDecimal(float metres) { return depthDecimal(decimalOf(metres)); }

}  // namespace nchi
