#include "core/text.h"

#include <iconv.h>

#include <algorithm>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace nchi {

namespace {

// One iconv conversion descriptor per direction, opened on first use and
// kept for the run: opening one costs more than converting a whole file.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        return cd_;
    }

private:
    iconv_t cd_;
};

// A byte CP932 gives no character (0x80, 0xA0, 0xFD-0xFF, the lead byte of
// an unassigned pair or of a pair cut off by the end) stands for itself as
// U+F700 + byte, a private use character CP932 does not map either way.
constexpr char32_t kRawByteBase = 0xF700;

void appendRawByte(std::string& out, unsigned char byte) {
    const char32_t c = kRawByteBase + byte;
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

// The byte a UTF-8 sequence stands for when it is one of those characters.
std::optional<unsigned char> rawByteAt(std::string_view s) {
    if (s.size() < 3) return std::nullopt;
    const auto b0 = static_cast<unsigned char>(s[0]), b1 = static_cast<unsigned char>(s[1]),
               b2 = static_cast<unsigned char>(s[2]);
    if (b0 != 0xEF || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return std::nullopt;
    const char32_t c = (char32_t{0xF} << 12) | (char32_t{b1 & 0x3Fu} << 6) | (b2 & 0x3Fu);
    if (c < kRawByteBase + 0x80 || c > kRawByteBase + 0xFF) return std::nullopt;
    return static_cast<unsigned char>(c - kRawByteBase);
}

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

// The code a private use character of that kind stands for.
std::optional<std::pair<unsigned char, unsigned char>> secondCodeOf(char32_t c) {
    if (c < kDuplicateBase || c >= kDuplicateEnd) return std::nullopt;
    unsigned char lead = 0, trail = 0;
    if (c >= kDuplicateIbm) {
        lead = 0xFA;
        trail = static_cast<unsigned char>(0x4A + (c - kDuplicateIbm));
    } else if (c >= kDuplicateRow13) {
        lead = 0x87;
        trail = static_cast<unsigned char>(0x90 + (c - kDuplicateRow13));
    } else {
        lead = static_cast<unsigned char>(0xED + (c - kDuplicateBase) / 0xC0);
        trail = static_cast<unsigned char>(0x40 + (c - kDuplicateBase) % 0xC0);
    }
    if (!isSecondCode(lead, trail)) return std::nullopt;
    return std::pair{lead, trail};
}

void appendUtf8(std::string& out, char32_t c) {  // c in U+0800..U+FFFF
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

// The character of a three-byte UTF-8 sequence at the start of a text.
std::optional<char32_t> threeByteCharAt(std::string_view s) {
    if (s.size() < 3) return std::nullopt;
    const auto b0 = static_cast<unsigned char>(s[0]), b1 = static_cast<unsigned char>(s[1]),
               b2 = static_cast<unsigned char>(s[2]);
    if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return std::nullopt;
    return (char32_t{b0 & 0x0Fu} << 12) | (char32_t{b1 & 0x3Fu} << 6) | (b2 & 0x3Fu);
}

// Converts with iconv; `onInvalid` handles input iconv refuses (at `in`)
// and returns how many bytes it consumed, 0 to give up.
template <typename OnInvalid>
std::optional<std::string> convert(const Converter& conv, std::string_view in, size_t reserve,
                                   OnInvalid onInvalid) {
    if (!conv.valid()) return std::nullopt;
    iconv_t cd = conv.get();
    std::string out;
    out.resize(reserve + 16);
    char* inPtr = const_cast<char*>(in.data());  // iconv does not write to its input
    size_t inLeft = in.size();
    size_t used = 0;
    while (inLeft > 0) {
        char* outPtr = out.data() + used;
        size_t outLeft = out.size() - used;
        size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        used = out.size() - outLeft;
        if (r != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ, or EINVAL for a sequence cut off by the end
        out.resize(used);
        const size_t taken = onInvalid(std::string_view(inPtr, inLeft), out);
        if (taken == 0) return std::nullopt;
        inPtr += taken;
        inLeft -= taken;
        used = out.size();
        if (out.size() < used + inLeft * 3 + 16) out.resize(used + inLeft * 3 + 16);
    }
    out.resize(used);
    return out;
}

const Converter& fromCp932() {
    thread_local const Converter c("UTF-8", "CP932");
    return c;
}

const Converter& toCp932() {
    thread_local const Converter c("CP932", "UTF-8");
    return c;
}

bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// Shortest decimal digits of a value: value = 0.d1d2d3... x 10^point.
struct DecimalDigits {
    bool negative = false;
    std::string digits;  // no leading zeros; empty for zero
    int point = 0;
};

template <typename T>
DecimalDigits toDigits(T value) {
    DecimalDigits d;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    if (!s.empty() && s.front() == '-') {
        d.negative = true;
        s.remove_prefix(1);
    }
    size_t e = s.find('e');
    std::string mant(s.substr(0, e));
    int exp = 0;
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
    for (char c : mant)
        if (c != '.') d.digits.push_back(c);
    // strip trailing zeros
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) {
        d.negative = false;
        d.point = 0;
        return d;
    }
    d.point = exp + 1;
    return d;
}

// Rounds to a number of digits (counted from the first digit), halves away
// from zero. Returns the kept digits (exactly `keep` long, keep >= 0) and
// adjusts point when a carry adds a digit.
std::string roundDigits(const std::string& digits, int keep, int& point) {
    if (keep < 0) return {};
    std::string kept = digits.substr(0, std::min<size_t>(digits.size(), static_cast<size_t>(keep)));
    while (static_cast<int>(kept.size()) < keep) kept.push_back('0');
    bool up = static_cast<int>(digits.size()) > keep && digits[static_cast<size_t>(keep)] >= '5';
    if (up) {
        int i = keep - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') {
            kept[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++kept[static_cast<size_t>(i)];
        } else {
            kept.insert(kept.begin(), '1');
            ++point;
        }
    }
    return kept;
}

std::string formatFixed(const DecimalDigits& d, int decimals) {
    // value = 0.digits x 10^point; keep the digits down to 10^-decimals
    int point = d.point;
    int keep = point + decimals;
    std::string scaled;  // value x 10^decimals as a whole number
    if (!d.digits.empty() && keep >= 0) scaled = roundDigits(d.digits, keep, point);
    size_t nz = scaled.find_first_not_of('0');
    scaled = nz == std::string::npos ? "" : scaled.substr(nz);
    bool zero = scaled.empty();
    while (static_cast<int>(scaled.size()) < decimals + 1) scaled.insert(scaled.begin(), '0');
    size_t intLen = scaled.size() - static_cast<size_t>(decimals);
    std::string out = (d.negative && !zero) ? "-" : "";
    out += scaled.substr(0, intLen);
    if (decimals > 0) out += "." + scaled.substr(intLen);
    return out;
}

std::string formatExponent(const DecimalDigits& d, int decimals) {
    std::string mant;
    int exp = 0;
    if (d.digits.empty()) {
        mant.assign(static_cast<size_t>(decimals + 1), '0');
    } else {
        int point = d.point;
        mant = roundDigits(d.digits, decimals + 1, point);
        if (static_cast<int>(mant.size()) > decimals + 1) mant.resize(static_cast<size_t>(decimals + 1));
        exp = point - 1;
    }
    std::string out = d.negative && !d.digits.empty() ? "-" : "";
    out += mant.substr(0, 1);
    if (decimals > 0) out += "." + mant.substr(1);
    out += "E";
    if (exp < 0) out += "-";
    int a = std::abs(exp);
    if (a < 10) out += "0";
    out += std::to_string(a);
    return out;
}

template <typename T>
std::string formatAny(T value, std::string_view pattern) {
    if (!std::isfinite(value)) return "---";
    size_t e = pattern.find('E');
    std::string_view mant = pattern.substr(0, e);
    int decimals = 0;
    size_t dot = mant.find('.');
    if (dot != std::string_view::npos) decimals = static_cast<int>(mant.size() - dot - 1);
    if (decimals > 8) decimals = 8;
    if (e == std::string_view::npos && value != 0 && std::fabs(value) < static_cast<T>(1e7)) {
        // the usual case: the shortest text has no more decimals than the
        // pattern, so nothing is rounded and zeros are added
        char buf[48];
        auto res = std::to_chars(buf, buf + 32, value, std::chars_format::fixed);
        std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
        const size_t point = s.find('.');
        const int have = point == std::string_view::npos ? 0 : static_cast<int>(s.size() - point - 1);
        if (res.ec == std::errc() && have <= decimals) {
            std::string out(s);
            if (decimals > 0 && have == 0) out += '.';
            out.append(static_cast<size_t>(decimals - have), '0');
            return out;
        }
    }
    DecimalDigits d = toDigits(value);
    if (e != std::string_view::npos) return formatExponent(d, decimals);
    return formatFixed(d, decimals);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<std::string> decodeCp932(std::string_view cp932) {
    if (isAscii(cp932)) return std::string(cp932);
    auto rawByte = [](std::string_view rest, std::string& out) {
        appendRawByte(out, static_cast<unsigned char>(rest[0]));
        return size_t{1};
    };
    const auto byteAt = [&](size_t k) { return static_cast<unsigned char>(cp932[k]); };
    if (fromCp932().valid()) {
        // ASCII is copied as it is; only the runs of double-byte and other
        // non-ASCII characters go through the converter, each run ending
        // before a second code of a character
        std::string out;
        out.reserve(cp932.size() + cp932.size() / 2);
        size_t i = 0;
        while (i < cp932.size()) {
            size_t j = i;
            while (j < cp932.size() && byteAt(j) < 0x80) ++j;
            out.append(cp932.substr(i, j - i));
            if (j == cp932.size()) break;
            i = j;
            bool second = false;
            while (j < cp932.size() && byteAt(j) >= 0x80) {
                const auto b = byteAt(j);
                const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
                if (lead && j + 1 < cp932.size() && isSecondCode(b, byteAt(j + 1))) {
                    second = true;
                    break;
                }
                j += lead ? 2 : 1;  // a lead byte takes its trail
            }
            j = std::min(j, cp932.size());
            if (j > i) {
                auto run = convert(fromCp932(), cp932.substr(i, j - i), (j - i) * 3 / 2, rawByte);
                if (!run) return std::nullopt;
                out += *run;
            }
            if (second) {
                appendUtf8(out, secondCodeCharacter(byteAt(j), byteAt(j + 1)));
                j += 2;
            }
            i = j;
        }
        return out;
    }
    // without the converter every byte above ASCII stands for itself
    std::string out;
    for (char c : cp932) {
        if (static_cast<unsigned char>(c) < 0x80) out.push_back(c);
        else appendRawByte(out, static_cast<unsigned char>(c));
    }
    return out;
}

std::optional<std::string> encodeCp932(std::string_view utf8) {
    if (isAscii(utf8)) return std::string(utf8);
    // the private use characters decoding gave for bytes without a character
    // and for second codes go back to those bytes
    auto ownCode = [](std::string_view rest, std::string& out) -> size_t {
        if (const auto byte = rawByteAt(rest)) {
            out.push_back(static_cast<char>(*byte));
            return 3;
        }
        const auto c = threeByteCharAt(rest);
        const auto code = c ? secondCodeOf(*c) : std::nullopt;
        if (!code) return 0;
        out.push_back(static_cast<char>(code->first));
        out.push_back(static_cast<char>(code->second));
        return 3;
    };
    // ASCII is copied as it is; only the runs of other characters (every
    // byte of a UTF-8 sequence is above 0x7F) go through the converter
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        size_t j = i;
        while (j < utf8.size() && static_cast<unsigned char>(utf8[j]) < 0x80) ++j;
        out.append(utf8.substr(i, j - i));
        if (j == utf8.size()) break;
        i = j;
        while (j < utf8.size() && static_cast<unsigned char>(utf8[j]) >= 0x80) ++j;
        auto run = convert(toCp932(), utf8.substr(i, j - i), j - i, ownCode);
        if (!run) return std::nullopt;
        out += *run;
        i = j;
    }
    return out;
}

std::string standardText(std::string_view utf8) {
    // every such character is EF 90 80 .. EF 96 A1 in UTF-8
    if (utf8.find('\xEF') == std::string_view::npos) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]) == 0xEF ? threeByteCharAt(utf8.substr(i)) : std::nullopt;
        const auto code = c ? secondCodeOf(*c) : std::nullopt;
        if (code) {
            const char pair[2] = {static_cast<char>(code->first), static_cast<char>(code->second)};
            const auto shown = convert(fromCp932(), std::string_view(pair, 2), 4,
                                       [](std::string_view, std::string&) { return size_t{0}; });
            if (shown) {
                out += *shown;
                i += 3;
                continue;
            }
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
    for (const std::string& ch : utf8Characters(utf8)) {
        if (ch.size() == 1) {
            width += 1;
            continue;
        }
        // half-width katakana (U+FF61..U+FF9F, EF BD A1..EF BE 9F) is one byte in CP932
        const auto b0 = static_cast<unsigned char>(ch[0]), b1 = static_cast<unsigned char>(ch[1]),
                   b2 = static_cast<unsigned char>(ch.size() > 2 ? ch[2] : 0);
        const bool halfKana = ch.size() == 3 && b0 == 0xEF && ((b1 == 0xBD && b2 >= 0xA1) || (b1 == 0xBE && b2 <= 0x9F));
        width += halfKana || rawByteAt(ch) ? 1 : 2;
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
    if (i == t.size() && digits <= 15 && t[0] != '+') {
        // the common fields of the data files ("10", "2.15"): read in place
        if (t.find('.') == std::string_view::npos) {
            double v = 0.0;
            for (char c : t)
                if (c != '-') v = v * 10.0 + (c - '0');  // exact below 10^15
            return t[0] == '-' ? -v : v;
        }
        double v = 0.0;
        if (std::from_chars(t.data(), t.data() + t.size(), v).ec == std::errc()) return v;
    }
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
std::string formatNumber(double value, std::string_view pattern) { return formatAny(value, pattern); }

std::string formatDecimals(float value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 8) decimals = 8;
    std::string pattern = "0";
    if (decimals > 0) pattern += "." + std::string(static_cast<size_t>(decimals), '0');
    return formatAny(value, pattern);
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

}  // namespace nchi
