// The values of the fields the windows edit and the files keep, and the one
// conversion between a value, the type of a field, the text a file stores
// and the value a control shows.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace nchi {

class FieldReader;
class FieldWriter;

using TextList = std::vector<std::string>;
using OptionalNumber = std::optional<double>;  // empty: not given
using FieldValue = std::variant<int, float, std::string, OptionalNumber, TextList>;
using FieldRef = std::variant<int*, float*, std::string*, OptionalNumber*, TextList*>;

// The type of a field. The whole number types say how wide the files keep
// them; a path is a text that names a file.
enum class ValueType {
    Int16,           // int, kept as -32768..32767
    Int32,           // int, kept as a 32-bit number (a colour)
    Single,          // float
    Text,            // std::string
    Path,            // std::string
    TextList,        // TextList
    OptionalNumber,  // OptionalNumber
};

// The values a field takes. A number brought to a field is rounded to a
// whole number first where the field holds one (halves to the even
// neighbour), then put into lo..hi (a value beyond either end becomes that
// end). Texts have no limits.
struct Limits {
    double lo, hi;
    bool loOpen = false;  // lo itself is not allowed (a value must exceed it)
};

// What a file keeps of a type: reading a file brings a value into these
// limits only, so that a value outside the field's own limits is kept as
// read (ChoiceOf, SwitchOn and ColourOf bring it into range where it is
// used).
Limits StorageLimits(ValueType type);

// A value as a field of `type` holds it, within `limits`:
// - a whole number from a number rounds, from a text it is the number at
//   the start of the text (0 when there is none);
// - a single from a text is the number at its start, 0 when there is none
//   or it lies beyond single precision;
// - an optional number from a text is empty when the text does not start
//   with a number (a blank text among them), or when it is not finite;
// - a text of a number is its shortest decimal that reads back the same
//   ("18", "0.2"), of an empty optional number nothing, of a list its
//   texts one a line;
// - a list from a text is its lines that are not empty.
FieldValue ConvertValue(const FieldValue& v, ValueType type, Limits limits);
// The same with the limits of what a file keeps.
inline FieldValue ConvertValue(const FieldValue& v, ValueType type) {
    return ConvertValue(v, type, StorageLimits(type));
}

// A value of any type as a whole number (within int), a single and a text,
// by the rules above.
int IntOf(const FieldValue& v);
float SingleOf(const FieldValue& v);
std::string TextOf(const FieldValue& v);

// The shortest decimal text of a double that reads back as the same double
// ("18", "0.2", "1E+20"); used for the optional numbers of the files.
std::string DoubleText(double value);

// The value a reference points at, and a value put there (converted to the
// type the reference holds, without limits).
FieldValue ValueAt(const FieldRef& ref);
void Assign(const FieldRef& ref, const FieldValue& v);

// One field of a data file (core/fields.h) read into a value of `type`:
// whole numbers and singles must be numbers of their width, an optional
// number is empty when the field is, a list takes the fields that follow
// on the same line. False (with the reader's failure) when it cannot be.
bool ReadStoredField(FieldReader& in, ValueType type, FieldValue& out);
// Writes a value as such fields (a list as one text field per entry).
void WriteStoredField(FieldWriter& out, ValueType type, const FieldValue& v);

}  // namespace nchi
