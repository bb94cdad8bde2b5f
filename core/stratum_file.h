// The stratum classification file (.CLM): up to 20 layers of a boring, each
// the depth of its bottom and its stratum name.
#pragma once

#include <array>
#include <string>

#include "core/nvalue_file.h"

namespace nchi {

inline constexpr int kLayerRows = 20;

struct LayerTable {
    // rows 0..19 from the top down; index 20 is the editor's spare row and
    // is neither read nor written
    std::array<float, kLayerRows + 1> LayerBottom{};  // 0 = row not in use
    std::array<std::string, kLayerRows + 1> LayerName;

    void clear() {
        LayerBottom.fill(0.0f);
        LayerName.fill(std::string());
    }
};

// True when the first three characters of the path's last extension are
// "CLM" in any case.
bool HasClmExtension(const std::string& path);

// Reads a stratum classification file, or the layers of a boring log (judged
// by the first line when the extension is not CLM). An unrecognised file
// leaves the table untouched (an empty one is a failure, unless it is a
// .CLM file); a failure leaves it partly filled.
ReadResult ReadStratumFile(const std::string& path, LayerTable& table);

// Writes all 20 rows.
Status WriteStratumFile(const std::string& path, const LayerTable& table);
std::string StratumFileText(const LayerTable& table);

}  // namespace nchi
