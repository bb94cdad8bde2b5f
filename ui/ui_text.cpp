#include "ui/ui_text.h"

#include "core/base/number_format.h"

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

}  // namespace nchi
