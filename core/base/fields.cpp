#include "core/base/fields.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/base/number_format.h"

namespace nchi {

namespace {
bool isSpaceOrTab(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

FieldReader::FieldReader(std::string_view text, std::string path) : text_(text), path_(std::move(path)) {
    // found once, so that a long run of blank lines costs one pass, not one per field
    contentEnd_ = text_.size();
    while (contentEnd_ > 0) {
        const char c = text_[contentEnd_ - 1];
        if (!isSpaceOrTab(c) && !isLineEnd(c) && c != '\x1a') break;
        --contentEnd_;
    }
}

// A comma just read starts one more field, even when only blanks and line
// ends follow it: "3.5," ends in an empty field wherever it stands.
bool FieldReader::atEnd() const { return pos_ >= contentEnd_ && !afterComma_; }

bool FieldReader::nextFieldEmpty() const {
    size_t p = pos_;
    while (p < text_.size() && isSpaceOrTab(text_[p])) ++p;
    return p >= text_.size() || text_[p] == ',' || isLineEnd(text_[p]);
}

bool FieldReader::fail(const char* description) {
    if (status_.ok) status_ = Status::failure(path_, description);
    return false;
}

bool FieldReader::failAtField(const char* description) {
    if (status_.ok) {
        int line = 0, field = 0;
        positionOf(fieldStart_, line, field);
        status_ = Status::failureAt(path_, description, line, field);
    }
    return false;
}

// Reads the fields again from the origin up to the one starting at `at`,
// as next() reads them, counting line ends and separating commas. Only a
// failure pays for it.
void FieldReader::positionOf(size_t at, int& line, int& field) const {
    line = originLine_;
    field = 1;
    const size_t n = text_.size();
    auto passLineEnd = [&](size_t& q) {
        if (text_[q] == '\r' && q + 1 < n && text_[q + 1] == '\n') ++q;
        ++q;
        ++line;
    };
    size_t p = origin_;
    while (p < at) {
        while (p < n && isSpaceOrTab(text_[p])) ++p;
        if (p < n && text_[p] == '"') {
            const size_t close = text_.find('"', p + 1);
            const size_t stop = close == std::string_view::npos ? n : close;
            for (size_t q = p + 1; q < stop;) {
                if (isLineEnd(text_[q])) passLineEnd(q);
                else ++q;
            }
            p = stop == n ? n : stop + 1;
        }
        while (p < n && text_[p] != ',' && !isLineEnd(text_[p])) ++p;
        if (p >= n) break;
        if (text_[p] == ',') {
            ++p;
            ++field;
        } else {
            passLineEnd(p);
            field = 1;
        }
    }
}

std::string FieldReader::readLine() {
    int lineHere = 0, field = 0;
    positionOf(pos_, lineHere, field);  // nothing to count at the start of the text
    originLine_ = lineHere;
    size_t j = text_.find_first_of("\r\n", pos_);
    std::string line(text_.substr(pos_, j == std::string_view::npos ? std::string_view::npos : j - pos_));
    if (j == std::string_view::npos) {
        pos_ = text_.size();
    } else {
        pos_ = j + 1;
        if (text_[j] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        ++originLine_;
    }
    origin_ = pos_;
    return line;
}

bool FieldReader::next(std::string& out, bool& quoted) {
    std::string_view field;
    if (!next(field, quoted)) return false;
    out.assign(field);
    return true;
}

bool FieldReader::next(std::string_view& out, bool& quoted) {
    if (!status_.ok) return false;
    if (atEnd()) return fail(msg::kEndedEarly);
    fieldStart_ = pos_;
    afterComma_ = false;
    while (pos_ < text_.size() && isSpaceOrTab(text_[pos_])) ++pos_;
    out = {};
    quoted = false;
    if (pos_ < text_.size() && text_[pos_] == '"') {
        quoted = true;
        size_t close = text_.find('"', pos_ + 1);
        if (close == std::string_view::npos) {
            out = text_.substr(pos_ + 1);
            pos_ = text_.size();
            return true;
        }
        out = text_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        // anything between the closing quote and the separator is dropped
        while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(text_[pos_])) ++pos_;
    } else {
        size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(text_[pos_])) ++pos_;
        size_t end = pos_;
        while (end > start && isSpaceOrTab(text_[end - 1])) --end;
        out = text_.substr(start, end - start);
    }
    if (pos_ < text_.size()) {
        if (text_[pos_] == ',') {
            ++pos_;
            afterComma_ = true;
        } else if (text_[pos_] == '\r') {
            ++pos_;
            if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        } else {
            ++pos_;  // '\n'
        }
    }
    return true;
}

bool FieldReader::readText(std::string& out) {
    bool quoted = false;
    return next(out, quoted);
}

bool FieldReader::readNumber(double& out) {
    std::string_view field;
    bool quoted = false;
    if (!next(field, quoted)) return false;
    auto v = parseNumber(field);
    if (!v) return failAtField(msg::kNotANumber);
    out = *v;
    return true;
}

bool FieldReader::readOptionalNumber(std::optional<double>& out) {
    std::string_view field;
    bool quoted = false;
    if (!next(field, quoted)) return false;
    while (!field.empty() && isSpaceOrTab(field.front())) field.remove_prefix(1);
    while (!field.empty() && isSpaceOrTab(field.back())) field.remove_suffix(1);
    if (field.empty()) {
        out.reset();
        return true;
    }
    const auto v = parseNumber(field);
    if (!v || !std::isfinite(*v)) return failAtField(msg::kNotANumber);
    out = *v;
    return true;
}

bool FieldReader::readSingle(float& out) {
    if (status_.ok && !atEnd()) {
        // the usual depth field ("12.35": digits and a point, at most 15
        // digits, then a comma or the end of the line) read in place, as
        // parseNumber reads it: the whole number of its digits divided once
        // by an exact power of ten
        static constexpr double kPow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const char* const begin = text_.data();
        const char* const end = begin + text_.size();
        const char* p = begin + pos_;
        std::uint64_t whole = 0;
        int digits = 0, decimals = -1;
        for (; p != end && digits <= 15; ++p) {
            const auto digit = static_cast<unsigned>(*p - '0');
            if (digit < 10) {
                whole = whole * 10 + digit;
                ++digits;
                if (decimals >= 0) ++decimals;
            } else if (*p == '.' && decimals < 0) {
                decimals = 0;
            } else {
                break;
            }
        }
        if (digits > 0 && digits <= 15 && (p == end || *p == ',' || isLineEnd(*p))) {
            double v = static_cast<double>(whole);
            if (decimals > 0) v /= kPow10[decimals];
            bool comma = false;
            if (p != end) {
                if (*p == ',') comma = true;
                else if (*p == '\r' && p + 1 != end && p[1] == '\n') ++p;
                ++p;
            }
            afterComma_ = comma;
            pos_ = static_cast<size_t>(p - begin);
            out = static_cast<float>(v);  // at most 15 digits: well within a single
            return true;
        }
    }
    double v = 0;
    if (!readNumber(v)) return false;
    // beyond single precision (1E+39, or an overflow to infinity): not a single
    const auto single = toSingle(v);
    if (!single) return failAtField(msg::kNotANumber);
    out = *single;
    return true;
}

// The usual integer field of the data files (blanks, an optional minus, at
// most five digits, blanks, then a comma or the end of the line) read in
// place from p: the end of the field is returned, nothing for any other
// field (left to the general reading).
namespace {
const char* plainInt(const char* p, const char* end, int& out, bool& comma) {
    // most fields are one or two digits before a comma
    if (end - p >= 3) {
        const auto d0 = static_cast<unsigned>(p[0] - '0'), d1 = static_cast<unsigned>(p[1] - '0');
        if (d0 < 10 && p[1] == ',') {
            out = static_cast<int>(d0);
            comma = true;
            return p + 2;
        }
        if (d0 < 10 && d1 < 10 && p[2] == ',') {
            out = static_cast<int>(d0 * 10 + d1);
            comma = true;
            return p + 3;
        }
    }
    while (p != end && isSpaceOrTab(*p)) ++p;
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    const char* const first = p;
    unsigned v = 0;
    for (unsigned digit = 0; p != end && (digit = static_cast<unsigned>(*p - '0')) < 10; ++p) {
        if (p - first == 5) return nullptr;
        v = v * 10 + digit;
    }
    if (p == first) return nullptr;
    while (p != end && isSpaceOrTab(*p)) ++p;
    if (v > (negative ? 32768u : 32767u)) return nullptr;
    bool atComma = false;
    if (p != end) {
        if (*p == ',') atComma = true;
        else if (*p == '\r') p += p + 1 != end && p[1] == '\n' ? 1 : 0;
        else if (*p != '\n') return nullptr;
        ++p;
    }
    comma = atComma;
    out = negative ? -static_cast<int>(v) : static_cast<int>(v);
    return p;
}
}  // namespace

bool FieldReader::readInts(int* out, size_t count) {
    size_t k = 0;
    if (status_.ok) {
        const char* const begin = text_.data();
        const char* const end = begin + text_.size();
        const char* const contentEnd = begin + contentEnd_;
        const char* p = begin + pos_;
        bool comma = afterComma_;
        for (; k < count; ++k) {
            if (p >= contentEnd && !comma) break;  // at the end: the general reading fails
            const char* const next = plainInt(p, end, out[k], comma);
            if (!next) break;
            p = next;
        }
        pos_ = static_cast<size_t>(p - begin);
        afterComma_ = comma;
    }
    for (; k < count; ++k)
        if (!readInt(out[k])) return false;
    return true;
}

bool FieldReader::readInt(int& out) {
    double v = 0;
    if (!readNumber(v)) return false;
    if (!(v > -32768.5 && v < 32767.5)) return failAtField(msg::kNotANumber);
    const int whole = static_cast<int>(v);
    out = static_cast<double>(whole) == v ? whole : static_cast<int>(roundToInt(v, -32768, 32767));
    return true;
}

bool FieldReader::readLong(int32_t& out) {
    double v = 0;
    if (!readNumber(v)) return false;
    if (!(v > -2147483648.5 && v < 2147483647.5)) return failAtField(msg::kNotANumber);
    out = static_cast<int32_t>(roundToInt(v, -2147483647L - 1, 2147483647L));
    return true;
}

bool FieldReader::skip(int count) {
    std::string ignored;
    for (int i = 0; i < count; ++i)
        if (!readText(ignored)) return false;
    return true;
}

void FieldWriter::separate() {
    if (lineStarted_) out_ += ',';
    lineStarted_ = true;
}

FieldWriter& FieldWriter::text(std::string_view value) {
    separate();
    if (value.find('"') != std::string_view::npos) valid_ = false;
    out_ += '"';
    out_ += value;
    out_ += '"';
    return *this;
}

FieldWriter& FieldWriter::number(float value) {
    separate();
    out_ += numberText(value);
    return *this;
}

FieldWriter& FieldWriter::integer(long value) {
    separate();
    out_ += numberText(value);
    return *this;
}

FieldWriter& FieldWriter::raw(std::string_view value) {
    separate();
    out_ += value;
    return *this;
}

FieldWriter& FieldWriter::endLine() {
    out_ += "\r\n";
    lineStarted_ = false;
    return *this;
}

}  // namespace nchi
