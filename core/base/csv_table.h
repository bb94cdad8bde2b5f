// Tables the user gives as CSV files (a grouping of layer names, soil
// values per stratum, groundwater per boring): read in either encoding a
// spreadsheet or editor saves, written as the program writes every file.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/fileio.h"

namespace nchi {

struct CsvTable {
    std::vector<std::string> header;             // the first line's fields (UTF-8)
    std::vector<std::vector<std::string>> rows;  // the further lines; rows of empty fields left out
    std::vector<int> rowLines;                   // each row's line in the file, from 1
};

// The largest table read.
inline constexpr size_t kMaxCsvBytes = 16u * 1024u * 1024u;

// CP932 or UTF-8, with or without a byte order mark (UTF-8 when the bytes
// are valid UTF-8, else CP932); lines end CR LF, LF or CR; fields are
// separated by commas; a field in double quotes may hold commas, line
// breaks and "" for a quote; blanks (spaces, tabs, full-width spaces) around
// a field are dropped. Fails, naming the line and field, on a quote left
// open or text after a closing quote; also on a file without a header line
// or larger than kMaxCsvBytes.
Status ReadCsvTable(const std::string& path, CsvTable& table);
Status ParseCsvTable(std::string_view bytes, const std::string& path, CsvTable& table);

// Fails unless the header is exactly these names; the message names them.
Status ExpectCsvHeader(const CsvTable& table, const std::string& path, std::initializer_list<std::string_view> names);
Status ExpectCsvHeader(const CsvTable& table, const std::string& path, const std::vector<std::string>& names);

// One field as written: quoted when it holds a comma, a quote, a line break
// or blanks at either end (a quote doubled inside).
std::string CsvField(std::string_view utf8);
// A line of fields so written, separated by commas and ended CR LF: the
// one way every CSV file of the program writes a line.
std::string CsvLine(const std::vector<std::string>& utf8Fields);

}  // namespace nchi
