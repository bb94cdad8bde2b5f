// Tables the user gives as CSV files. What is read, written again field by
// field with CsvField, must read back as the same table.
#include "core/base/csv_table.h"
#include "fuzz_util.h"

namespace {

fuzz::Dump dumpTable(const nchi::CsvTable& t) {
    fuzz::Dump d;
    auto row = [&](const std::string& name, const std::vector<std::string>& fields) {
        for (size_t k = 0; k < fields.size(); ++k) d.text(name + " field " + std::to_string(k), fields[k]);
    };
    row("header", t.header);
    for (size_t r = 0; r < t.rows.size(); ++r) row("row " + std::to_string(r), t.rows[r]);
    return d;
}

std::string lineOf(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t k = 0; k < fields.size(); ++k) line += (k ? "," : "") + nchi::CsvField(fields[k]);
    return line + "\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = fuzz::putFile("table.csv", data, size);
    nchi::CsvTable first;
    if (!nchi::ReadCsvTable(in, first)) return 0;
    // written as UTF-8 with a byte order mark: every text read is UTF-8
    std::string text = "\xEF\xBB\xBF" + lineOf(first.header);
    for (const auto& r : first.rows) text += lineOf(r);
    nchi::CsvTable second;
    fuzz::requireRead("table.csv", nchi::ParseCsvTable(text, "again.csv", second));
    fuzz::requireSame("table.csv", dumpTable(first), dumpTable(second));
    return 0;
}
