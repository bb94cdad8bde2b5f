// The field convention of the program's data files: text fields in double
// quotes, numbers bare, fields separated by commas, lines ended by CR LF.
// Readers see a file as a stream of comma- or line-separated fields, so only
// the order of the fields counts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/fileio.h"

namespace nchi {

class FieldReader {
public:
    // `text` is the decoded file content, `path` names it in failures.
    FieldReader(std::string_view text, std::string path);

    // True when nothing but blanks and line ends is left and the last field
    // did not end at a comma.
    bool atEnd() const;

    // Reads the next field as text. A field that begins with a double quote
    // runs to the next double quote, across commas and line breaks; blanks
    // before a field are skipped. Fails at the end of the text.
    bool readText(std::string& out);
    // Reads the next field as a number (an empty field is 0); fails when the
    // field is not a number.
    bool readSingle(float& out);
    // Whether the next field is empty (nothing but blanks before its comma
    // or line end); the field is not read.
    bool nextFieldEmpty() const;
    // Reads the next field as a number or nothing: an empty field (blanks
    // or "") gives nothing; fails when the field is not a finite number.
    bool readOptionalNumber(std::optional<double>& out);
    bool readInt(int& out);    // 16-bit range, rounded
    bool readLong(int32_t& out);  // 32-bit range, rounded
    bool readInts(int* out, size_t count);  // that many readInt
    bool skip(int count);

    // Whether the last field read ended at a comma, so that another field
    // follows on its line.
    bool lineGoesOn() const { return afterComma_; }

    // Reads the first line whole (up to CR LF) and positions after it.
    std::string readLine();

    // After a failure, the first one. A field that is not a number is
    // reported at its line and field (FileError::line, ::field), counted as
    // the reading counts them: a line break inside a quoted text starts a
    // line but not a field.
    const Status& status() const { return status_; }

private:
    bool next(std::string& out, bool& quoted);
    bool next(std::string_view& out, bool& quoted);  // a view into the text
    bool fail(const char* description);
    bool failAtField(const char* description);  // at the field last begun
    bool readNumber(double& out);
    void positionOf(size_t at, int& line, int& field) const;

    std::string_view text_;
    std::string path_;
    size_t pos_ = 0;
    size_t fieldStart_ = 0;  // where the field last begun starts
    size_t origin_ = 0;      // where counting lines and fields starts: after a line read whole
    int originLine_ = 1;
    size_t contentEnd_ = 0;  // just after the last character that is not a blank or line end
    bool afterComma_ = false;  // the last field read ended at a comma
    Status status_;
};

// Builds the text of a data file, line by line.
class FieldWriter {
public:
    FieldWriter& text(std::string_view value);  // "value"
    FieldWriter& number(float value);
    FieldWriter& integer(long value);
    FieldWriter& raw(std::string_view value);  // unquoted, as is
    FieldWriter& endLine();                    // CR LF
    const std::string& str() const { return out_; }
    // False when a text field held a double quote: the format has no escape
    // for it, so such a file would not read back and must not be written.
    bool valid() const { return valid_; }

private:
    void separate();
    std::string out_;
    bool lineStarted_ = false;
    bool valid_ = true;
};

}  // namespace nchi
