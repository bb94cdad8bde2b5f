// Text and number primitives shared by every file format and output.
// Texts are held as UTF-8 in memory and stored as CP932 (the Windows form
// of Shift_JIS) in files.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nchi {

// CP932 <-> UTF-8. Decoding never fails: a byte CP932 gives no character
// (0x80, 0xA0, 0xFD-0xFF, the lead byte of an unassigned pair) becomes the
// private use character U+F700 + byte, which encoding turns back into that
// byte, so a file read and written unchanged keeps its bytes. Likewise a
// character with two codes (the NEC-selected IBM extensions 0xED/0xEE and a
// few symbols of NEC row 13 and the IBM extensions) read from the code
// Windows does not write becomes a private use character that encodes back
// to that code; the character itself, typed or read from its usual code,
// encodes to the code Windows writes. Encoding gives nothing when the text
// holds a character CP932 cannot represent.
std::optional<std::string> decodeCp932(std::string_view cp932);
std::optional<std::string> encodeCp932(std::string_view utf8);

// The text as the user sees it: every character read from a second code
// (above) replaced by the character it stands for. Texts are shown and
// compared in this form; the form as read is kept for writing.
std::string standardText(std::string_view utf8);

// Valid UTF-8 (no overlong forms, surrogates or values beyond U+10FFFF);
// `multiByte` tells whether any character took more than one byte.
bool validUtf8(std::string_view s, bool& multiByte);
bool validUtf8(std::string_view s);

// Puts a text at the head of a most-recently-used list. Entries are equal as
// shown (standardText): an equal entry among list[1 .. searched-1] moves up
// as it was read; otherwise the text goes in front and the last entry drops
// out. False when nothing changes (empty text, or already first).
bool MoveToFront(std::span<std::string> list, const std::string& text, size_t searched);

// The first character of a text that CP932 cannot represent, if any.
std::optional<std::string> firstUnencodable(std::string_view utf8);

// Display width of a text: the number of bytes it takes in CP932 (2 for a
// full-width character, 1 for a half-width one). A character CP932 cannot
// represent counts 2.
int cp932Width(std::string_view utf8);

// The characters of a UTF-8 text, each as its own text.
std::vector<std::string> utf8Characters(std::string_view utf8);

// Pads a text with spaces up to a display width (nothing when already wider).
std::string padToWidth(std::string_view utf8, int width);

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

// Splits a text at every occurrence of a separator (an empty text gives one
// empty piece).
std::vector<std::string> splitText(std::string_view text, char separator);

// Upper-cases ASCII letters.
std::string asciiUpper(std::string_view text);

}  // namespace nchi
