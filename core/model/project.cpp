/*
 * Derives the shared labels, symbols and number patterns from the project's stored choices,
 * forcing each index into range before use.
 */
#include "core/model/project.h"

#include <algorithm>

namespace nchi {

// ResetFigure and ResetStrata follow from the field table (core/project_document.cpp).

int NamedStrataCount(const NchiProject& p) {
    return static_cast<int>(std::count_if(p.Strata.begin(), p.Strata.end(),
                                          [](const StratumSetting& s) { return !s.Name.empty(); }));
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const FixedTables& fixedTables() {
    static const FixedTables tables;
    return tables;
}

std::string SdSymbolOf(int stDevMode) { return ChoiceOf(stDevMode, 1) == 0 ? "σ" : "ｓ"; }

std::array<std::string, 19> SummaryLabels(int stDevMode) {
    std::string sym = SdSymbolOf(stDevMode);
    // Places 8 to 11 are blank, which keeps the short labels at 12 to 18.
    return {"地層別Ｎ値のまとめ", "地層名", "標本数", "最小Ｎ値", "最大Ｎ値", "平均Ｎ値", "標準偏差", "変動係数",
            "", "", "", "", "ｎ", "Ｎmin", "Ｎmax", "Ｎ", sym, sym + "/Ｎ", "Ｎ-" + sym + "/2"};
}

std::string DecimalFormatOf(int index) {
    return fixedTables().DecimalFormats[static_cast<size_t>(std::clamp(index, 0, 11))];
}

}  // namespace nchi
