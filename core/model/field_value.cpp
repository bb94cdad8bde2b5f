/*
 * Brings a value held in one type to the type another place needs, and carries values between
 * fields in memory and the data files. ConvertValue does the work: IntOf, SingleOf and TextOf ask
 * it for one type, Assign stores through a pointer what it yields, and WriteStoredField hands that
 * to a FieldWriter. It returns the variant alternative belonging to the requested type, which the
 * std::get calls on its result rely on. ReadStoredField goes the other way and applies no limits
 * of a field. No state is kept between calls.
 */
#include "core/model/field_value.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/base/fields.h"
#include "core/base/number_format.h"
#include "core/base/strings.h"

namespace nchi {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Whether a text starts with a number as leadingNumber reads it.
bool startsWithNumber(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && isBlank(t[i])) ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const auto digit = [&](size_t k) { return k < t.size() && t[k] >= '0' && t[k] <= '9'; };
    // A point counts only with a digit behind it: "-.5" and "5." pass, "." and "+" do not. Words
    // such as "inf" fail too and end as no number.
    return digit(i) || (i < t.size() && t[i] == '.' && digit(i + 1));
}

// The number a value stands for; nothing for a text that does not start
// with one and for an empty optional number.
std::optional<double> numberOf(const FieldValue& v) {
    if (const int* i = std::get_if<int>(&v)) return *i;
    if (const float* f = std::get_if<float>(&v)) return *f;
    if (const OptionalNumber* o = std::get_if<OptionalNumber>(&v)) return *o;
    // A list is judged by its joined text, so only a number at the start of its first entry
    // counts: {"12 m", "7"} gives 12.
    const std::string text = TextOf(v);
    if (!startsWithNumber(text)) return std::nullopt;
    return leadingNumber(text);
}

// Beyond either end: that end. A NaN stays (it equals nothing, so the
// first number set replaces it).
double within(double v, Limits l) { return v < l.lo ? l.lo : v > l.hi ? l.hi : v; }

std::string joinLines(const TextList& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += '\n';
        out += list[i];
    }
    return out;
}

TextList nonEmptyLines(std::string_view text) {
    TextList out;
    for (std::string& line : splitText(text, '\n')) {
        // The '\r' goes before the test for emptiness, so that a blank line ended by "\r\n" is
        // dropped as well: "a\r\n\r\nb" gives two entries.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(std::move(line));
    }
    return out;
}

}  // namespace

Limits StorageLimits(ValueType type) {
    switch (type) {
    case ValueType::Int16: return {-32768, 32767};
    case ValueType::Int32: return {-2147483648.0, 2147483647.0};
    // The low end is -max(), since min() of a floating type is its smallest positive normal
    // number.
    case ValueType::Single: return {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    case ValueType::OptionalNumber:
        return {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    case ValueType::Text:
    case ValueType::Path:
    case ValueType::TextList: break;
    }
    return {0, 0};
}

FieldValue ConvertValue(const FieldValue& v, ValueType type, Limits limits) {
    switch (type) {
    case ValueType::Int16:
    case ValueType::Int32: {
        // An int needs no rounding, and a double holds every 32-bit int exactly, so the trip
        // through within loses nothing.
        if (const int* i = std::get_if<int>(&v)) return static_cast<int>(within(*i, limits));
        // The 0 that stands for a missing number is limited like any other: with limits 1..20 a
        // blank text becomes 1.
        const double x = numberOf(v).value_or(0.0);
        return static_cast<int>(roundToInt(x, static_cast<long>(limits.lo), static_cast<long>(limits.hi)));
    }
    case ValueType::Single: {
        if (const float* f = std::get_if<float>(&v)) return static_cast<float>(within(*f, limits));
        const float x = toSingle(numberOf(v).value_or(0.0)).value_or(0.0f);
        return static_cast<float>(within(x, limits));
    }
    case ValueType::OptionalNumber: {
        const std::optional<double> x = numberOf(v);
        // Tested before within, which would turn an infinity into the end of the range and make it
        // look like a number that was given.
        if (!x || !std::isfinite(*x)) return OptionalNumber{};
        return OptionalNumber{within(*x, limits)};
    }
    case ValueType::Text:
    case ValueType::Path:
        if (const std::string* s = std::get_if<std::string>(&v)) return *s;
        if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
        // A float keeps its own branch: widened to double for DoubleText, 0.2f would read
        // 0.20000000298023224.
        if (const float* f = std::get_if<float>(&v)) return numberText(*f);
        if (const OptionalNumber* o = std::get_if<OptionalNumber>(&v)) return *o ? DoubleText(**o) : std::string();
        return joinLines(std::get<TextList>(v));
    case ValueType::TextList:
        if (const TextList* l = std::get_if<TextList>(&v)) return *l;
        return nonEmptyLines(TextOf(v));
    }
    return v;
}

int IntOf(const FieldValue& v) { return std::get<int>(ConvertValue(v, ValueType::Int32)); }
float SingleOf(const FieldValue& v) { return std::get<float>(ConvertValue(v, ValueType::Single)); }
std::string TextOf(const FieldValue& v) {
    // numberOf calls this for texts and lists; the Text case of ConvertValue never calls numberOf
    // back, so the two cannot loop.
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    return std::get<std::string>(ConvertValue(v, ValueType::Text));
}

std::string DoubleText(double value) {
    // Negative zero equals 0.0 as well, so it loses its sign here instead of becoming "-0".
    if (value == 0.0) return "0";
    char buf[64];
    // plain decimals for ordinary magnitudes, the exponent form only for
    // very large or very small values (as the singles of the files)
    const double magnitude = std::fabs(value);
    // Left to itself to_chars takes the shorter notation and would write 100000 as "1e+05"; the
    // fixed form prevents that within this band. Outside it the choice is left to to_chars: 1e20
    // gives "1E+20" once the letter is raised.
    const bool plain = magnitude >= 1e-5 && magnitude < 1e15;
    const auto res = plain ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                           : std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, static_cast<size_t>(res.ptr - buf));
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

FieldValue ValueAt(const FieldRef& ref) {
    return std::visit([](auto* p) -> FieldValue { return *p; }, ref);
}

void Assign(const FieldRef& ref, const FieldValue& v) {
    // An int pointer does not tell Int16 from Int32, so 40000 is stored as it is. A caller that
    // wants a field's limits kept must apply ConvertValue with them first.
    if (auto* const* i = std::get_if<int*>(&ref)) **i = IntOf(v);
    else if (auto* const* f = std::get_if<float*>(&ref)) **f = SingleOf(v);
    else if (auto* const* s = std::get_if<std::string*>(&ref)) **s = TextOf(v);
    else if (auto* const* o = std::get_if<OptionalNumber*>(&ref))
        **o = std::get<OptionalNumber>(ConvertValue(v, ValueType::OptionalNumber));
    else **std::get_if<TextList*>(&ref) = std::get<TextList>(ConvertValue(v, ValueType::TextList));
}

bool ReadStoredField(FieldReader& in, ValueType type, FieldValue& out) {
    switch (type) {
    case ValueType::Int16: {
        int x = 0;
        // As in the other cases, out is set only after the read succeeds, so a failure leaves its
        // former value.
        if (!in.readInt(x)) return false;
        out = x;
        return true;
    }
    case ValueType::Int32: {
        int32_t x = 0;
        if (!in.readLong(x)) return false;
        out = static_cast<int>(x);
        return true;
    }
    case ValueType::Single: {
        float x = 0;
        if (!in.readSingle(x)) return false;
        out = x;
        return true;
    }
    case ValueType::Text:
    case ValueType::Path: {
        std::string x;
        if (!in.readText(x)) return false;
        out = std::move(x);
        return true;
    }
    case ValueType::OptionalNumber: {
        OptionalNumber x;
        if (!in.readOptionalNumber(x)) return false;
        out = x;
        return true;
    }
    case ValueType::TextList: {
        TextList list;
        // Takes all that remains of the line, so a list must be the last thing on it. At the end
        // of the line the result is an empty list, not a failure.
        while (in.lineGoesOn()) {
            std::string x;
            if (!in.readText(x)) return false;
            list.push_back(std::move(x));
        }
        out = std::move(list);
        return true;
    }
    }
    return false;
}

void WriteStoredField(FieldWriter& out, ValueType type, const FieldValue& v) {
    switch (type) {
    case ValueType::Int16:
    case ValueType::Int32: out.integer(IntOf(v)); return;
    case ValueType::Single: out.number(SingleOf(v)); return;
    case ValueType::Text:
    case ValueType::Path: out.text(TextOf(v)); return;
    case ValueType::OptionalNumber: {
        const OptionalNumber x = std::get<OptionalNumber>(ConvertValue(v, type));
        // A number not given still writes an empty field, which keeps the fields after it in their
        // places.
        out.raw(x ? DoubleText(*x) : std::string());
        return;
    }
    case ValueType::TextList: {
        // The converted value needs a name: a loop straight over std::get of a temporary could
        // outlive it. An empty list writes no field at all.
        const FieldValue list = ConvertValue(v, type);
        for (const std::string& s : std::get<TextList>(list)) out.text(s);
        return;
    }
    }
}

}  // namespace nchi
