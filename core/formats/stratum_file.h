// The stratum classification file (.CLM): up to 20 layers of a boring, each
// the depth of its bottom and its stratum name.
#pragma once

#include <string>
#include <vector>

#include "core/formats/nvalue_file.h"

namespace nchi {

inline constexpr int kLayerRows = 20;

struct LayerTable {
    // rows 0..rows()-1 from the top down; the last index is the editor's
    // spare row and is neither read nor written. A stratum classification
    // file holds kLayerRows rows; a boring's exchange data may hold more,
    // and the table then grows to hold them all.
    std::vector<float> LayerBottom = std::vector<float>(kLayerRows + 1, 0.0f);  // 0 = row not in use
    std::vector<std::string> LayerName = std::vector<std::string>(kLayerRows + 1);
    // The soil symbol of each row where a boring's exchange data gives one
    // (as LayerName); empty for tables of other files. Only read, never
    // written, and not kept when rows are moved.
    std::vector<std::string> LayerSymbol;

    size_t rows() const { return LayerBottom.size() - 1; }
    // The soil symbol of a row; empty when none is known.
    const std::string& symbolOf(size_t row) const {
        static const std::string none;
        return row < LayerSymbol.size() ? LayerSymbol[row] : none;
    }
    // Back to kLayerRows empty rows.
    void clear() { resize(kLayerRows); }
    // Empties the table and sizes it to `rows` rows (at least kLayerRows).
    void resize(size_t rows) {
        if (rows < kLayerRows) rows = kLayerRows;
        LayerBottom.assign(rows + 1, 0.0f);
        LayerName.assign(rows + 1, std::string());
        LayerSymbol.clear();
    }
    // The number of rows in use: the last row with a depth or a name.
    size_t usedRows() const {
        size_t n = rows();
        while (n > 0 && LayerBottom[n - 1] == 0.0f && LayerName[n - 1].empty()) --n;
        return n;
    }
};

// Reads a stratum classification file, the layers of a boring log (judged
// by the first line when the path is no FileKind::Stratum) or those of a boring's
// exchange data (XML; the table grows to hold all its layers). An unrecognised file
// leaves the table untouched (an empty one is a failure, unless it is a
// .CLM file); a failure leaves it partly filled.
ReadResult ReadStratumFile(const std::string& path, LayerTable& table);
// What is reported of a file the reader does not recognise.
inline constexpr const char* kUnrecognisedStratumFile = "地層区分ファイルとして読めません";

// Writes the first 20 rows; rows beyond them are left out (see usedRows).
Status WriteStratumFile(const std::string& path, const LayerTable& table);
std::string StratumFileText(const LayerTable& table);

}  // namespace nchi
