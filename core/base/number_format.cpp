#include "core/base/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace nchi {

namespace {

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

bool isNumberPadding(char c) { return c == ' ' || c == '\t'; }

}  // namespace

double leadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isNumberPadding(text[i])) ++i;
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
    while (b < e && isNumberPadding(text[b])) ++b;
    while (e > b && isNumberPadding(text[e - 1])) --e;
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
