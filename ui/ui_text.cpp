#include "ui/ui_text.h"

#include <algorithm>

#include "core/stratum_file.h"
#include "core/text.h"

namespace nchi {

double BoxValue(const QString& text) { return leadingNumber(ss(text)); }

QString Reformat(const QString& text, const char* pattern) {
    if (text.trimmed().isEmpty()) return text;
    const auto v = parseNumber(ss(text));
    if (!v) return text;
    return qs(formatNumber(*v, pattern));
}

QString Shown(float value, const char* pattern) { return qs(formatNumber(value, pattern)); }

bool PromotePreset(PitchPresets& presets, const std::string& text) {
    if (text.empty() || text == presets[0]) return false;
    int last = 9;  // entries 1..last move down one place
    for (int j = 1; j <= 8; ++j) {
        if (presets[static_cast<size_t>(j)] == text) {
            last = j;
            break;
        }
    }
    for (int i = last; i >= 1; --i) presets[static_cast<size_t>(i)] = presets[static_cast<size_t>(i - 1)];
    presets[0] = text;
    return true;
}

std::vector<std::string> CollectStratumNames(const NchiProject& p) {
    std::vector<std::string> names;
    for (const BoringSlot& slot : p.Borings) {
        if (slot.ClmFile.empty() || !fileExists(slot.ClmFile)) continue;
        LayerTable table;
        if (!ReadStratumFile(slot.ClmFile, table).ok()) continue;
        for (size_t k = 0; k < table.rows(); ++k) {
            const std::string name = standardText(table.LayerName[k]);
            if (name.empty()) break;
            if (std::find(names.begin(), names.end(), name) != names.end()) continue;
            if (static_cast<int>(names.size()) < kFoundNamesMax) names.push_back(name);
        }
    }
    return names;
}

void AutoNameStrata(NchiProject& p, const std::vector<std::string>& names) {
    if (NamedStrataCount(p) != 0) return;
    for (size_t s = 0; s < p.Strata.size() && s < names.size(); ++s) p.Strata[s].Name = names[s];
}

}  // namespace nchi
