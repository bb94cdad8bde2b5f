// Numbers read from and written as text: strict and lenient reading, the
// picture patterns of the outputs and the shortest decimal of a float.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nchi {

// The decimal number at the start of a text (leading blanks skipped, an
// optional sign, digits, an optional point with digits, an optional
// exponent); 0 when the text does not start with a number. ".5" is 0.5.
double leadingNumber(std::string_view text);

// Strict conversion of a whole field: blanks around it are ignored, an empty
// field is 0, anything but a decimal number gives nothing.
std::optional<double> parseNumber(std::string_view text);

// A number as a single (float); nothing when it is beyond single precision
// or not a number.
std::optional<float> toSingle(double value);

// Rounds like the integer conversion of the settings: to the nearest
// integer, halves to the even neighbour, clamped to the given range.
long roundToInt(double value, long lo, long hi);

// Picture formatting: "0", "0.0" … "0.00000000" and the exponent forms
// "0E-00", "0.0E-00", "0.00E-00". Halves are rounded away from zero on the
// decimal value a user sees: a float is taken at its shortest round-trip
// decimal text, so 2.675f gives "2.68" with "0.00". Unknown patterns fall
// back to "0". Non-finite values are written as "---".
std::string formatNumber(float value, std::string_view pattern);
std::string formatNumber(double value, std::string_view pattern);
// The same text of a float kept in place, for writers of long lists.
struct NumberText {
    char chars[64];  // the longest float text of a pattern takes 49
    size_t size = 0;
    std::string_view view() const { return {chars, size}; }
};
NumberText formatNumberText(float value, std::string_view pattern);
// Same as formatNumber with the pattern of that many decimals (0..8).
std::string formatDecimals(float value, int decimals);

// A float as the decimal number a user reads (its shortest round-trip
// text): 1.15f gives 1.15, not 1.1499999761581421.
double decimalOf(float value);
// A double worked out from decimals, as the decimal of 12 significant
// digits it stands for: 41.39999999999999 (13.8 + 27.6) gives 41.4.
double significantDecimal(double value);
// A depth as the decimal it reads as, to a tenth of a millimetre: a bottom
// worked out in single precision (4.4500003) gives 4.45.
double depthDecimal(double metres);
double depthDecimal(float metres);

// Bare number text of the data files: the shortest decimal text that reads
// back as the same float, without exponent for ordinary magnitudes and
// without a decimal point for whole numbers ("123.45", "5", "-0.5").
std::string numberText(float value);
std::string numberText(long value);

}  // namespace nchi
