// Texts are held as UTF-8 in memory and stored as CP932 (the Windows form
// of Shift_JIS) in files: the conversion both ways, the text as shown, and
// display widths counted in CP932 bytes.
#pragma once

#include <optional>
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

}  // namespace nchi
