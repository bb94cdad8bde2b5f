#include "core/settings_file.h"

#include <algorithm>

#include "core/fields.h"
#include "core/text.h"

namespace nchi {

namespace {

void clampChoices(NchiProject& p) {
    p.FigNamePos = std::clamp(p.FigNamePos, 0, 5);
    p.DrawDir = std::clamp(p.DrawDir, 0, 1);
    p.YAxisMode = std::clamp(p.YAxisMode, 0, 2);
    p.StDevMode = std::clamp(p.StDevMode, 0, 1);
    p.TypicalN = std::clamp(p.TypicalN, 0, 1);
    p.HeaderPos = std::clamp(p.HeaderPos, 0, 2);
    p.FooterPos = std::clamp(p.FooterPos, 0, 2);
    for (auto& s : p.Strata) {
        s.PitchMode = std::clamp(s.PitchMode, 0, 1);
        s.BarWidthMode = std::clamp(s.BarWidthMode, 0, 1);
        s.IgnoreZeroPen = std::clamp(s.IgnoreZeroPen, 0, 1);
        s.RelDensityScale = std::clamp(s.RelDensityScale, 0, 1);
        s.ConsistencyScale = std::clamp(s.ConsistencyScale, 0, 1);
        s.BarColor &= 0xFFFFFF;
    }
}

bool readBody(FieldReader& in, int version, NchiProject& p) {
    if (!in.readText(p.FigName)) return false;
    if (!in.readInt(p.FigNamePos) || !in.readInt(p.DrawDir) || !in.readSingle(p.HistPitch[0]) ||
        !in.readSingle(p.HistPitch[1]))
        return false;
    if (!in.readSingle(p.PageMargin[0]) || !in.readSingle(p.PageMargin[1]) || !in.readInt(p.FigReserved))
        return false;
    if (version >= 4 && !in.readInt(p.YAxisMode)) return false;
    if (version == 5 && (!in.readInt(p.StDevMode) || !in.readInt(p.TypicalN))) return false;
    if (version >= 2) {
        if (!in.readText(p.HeaderText) || !in.readInt(p.HeaderPos) || !in.readText(p.HeaderFont) ||
            !in.readSingle(p.HeaderSize))
            return false;
        if (!in.readText(p.FooterText) || !in.readInt(p.FooterPos) || !in.readText(p.FooterFont) ||
            !in.readSingle(p.FooterSize))
            return false;
    }
    for (auto& b : p.Borings)
        if (!in.readText(b.NFile) || !in.readText(b.ClmFile)) return false;
    for (auto& s : p.Strata) {
        if (!in.readText(s.Name) || !in.readInt(s.PitchMode) || !in.readSingle(s.ClassWidth) ||
            !in.readSingle(s.ClassMax))
            return false;
        if (!in.readText(s.FreePitch) || !in.readInt(s.BarWidthMode) || !in.readSingle(s.NMaxConv) ||
            !in.readInt(s.IgnoreZeroPen) || !in.readLong(s.BarColor))
            return false;
        if (version >= 3 && (!in.readInt(s.RelDensityScale) || !in.readInt(s.ConsistencyScale))) return false;
    }
    if (version <= 2) {
        for (auto& s : p.Strata) s.RelDensityScale = s.ConsistencyScale = 0;
    }
    if (version == 4 && !in.atEnd()) {
        if (!in.readInt(p.StDevMode) || !in.readInt(p.TypicalN)) return false;
    }
    return true;
}

}  // namespace

bool HasSettingsExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos) return false;
    return asciiUpper(path.substr(dot + 1, 2)) == "TV";
}

Status ReadSettingsFile(const std::string& path, NchiProject& p, int* versionOut) {
    std::string text;
    Status st = readTextFile(path, text);
    int version = 0;
    if (st) {
        FieldReader in(text, path);
        std::string head;
        if (in.readText(head)) {
            static const char* kVersions[] = {"TVG001", "TVG002", "TVG003", "TVG004", "TVG005"};
            for (int v = 0; v < 5; ++v)
                if (head == kVersions[v]) version = v + 1;
            if (version > 0 && !readBody(in, version, p)) st = in.status();
        } else {
            st = in.status();  // an empty file has not even a first field
        }
        clampChoices(p);
    }
    if (versionOut) *versionOut = version;
    p.ProjectDirty = 0;
    return st;
}

std::string SettingsFileText(const NchiProject& p) {
    FieldWriter w;
    w.text("TVG004").endLine();
    w.text(p.FigName).endLine();
    w.integer(p.FigNamePos).integer(p.DrawDir).number(p.HistPitch[0]).number(p.HistPitch[1]).endLine();
    w.number(p.PageMargin[0]).number(p.PageMargin[1]).integer(p.FigReserved).integer(p.YAxisMode).endLine();
    w.text(p.HeaderText).integer(p.HeaderPos).text(p.HeaderFont).number(p.HeaderSize).endLine();
    w.text(p.FooterText).integer(p.FooterPos).text(p.FooterFont).number(p.FooterSize).endLine();
    for (const auto& b : p.Borings) w.text(b.NFile).text(b.ClmFile).endLine();
    for (const auto& s : p.Strata) {
        w.text(s.Name).integer(s.PitchMode).number(s.ClassWidth).number(s.ClassMax).endLine();
        w.text(s.FreePitch).integer(s.BarWidthMode).number(s.NMaxConv).integer(s.IgnoreZeroPen).integer(s.BarColor);
        w.endLine();
        w.integer(s.RelDensityScale).integer(s.ConsistencyScale).endLine();
    }
    w.integer(p.StDevMode).integer(p.TypicalN).endLine();
    return w.valid() ? w.str() : std::string();
}

Status WriteSettingsFile(const std::string& path, NchiProject& p) {
    std::string text = SettingsFileText(p);
    if (text.empty()) return Status::failure(path, msg::kQuoteInText);
    Status st = writeTextFile(path, text);
    if (st) p.ProjectDirty = 0;
    return st;
}

}  // namespace nchi
