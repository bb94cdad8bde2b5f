#include "core/app_settings.h"

#include <functional>
#include <map>

#include "core/fields.h"
#include "core/text.h"

namespace nchi {

namespace {

int toInt(std::string_view v) { return static_cast<int>(roundToInt(leadingNumber(v), -32768, 32767)); }
float toSingle(std::string_view v) {
    double d = leadingNumber(v);
    if (!(d > -3.4e38 && d < 3.4e38)) return 0.0f;
    return static_cast<float>(d);
}

struct Key {
    const char* name;
    std::function<void(AppSettings&, NchiProject&, std::string_view)> set;
    std::function<std::string(const AppSettings&, const NchiProject&)> get;
};

#define INT_KEY(NAME, FIELD)                                                                        \
    Key {                                                                                           \
        NAME, [](AppSettings& s, NchiProject& p, std::string_view v) { (void)s; (void)p; FIELD = toInt(v); }, \
            [](const AppSettings& s, const NchiProject& p) { (void)s; (void)p; return std::to_string(FIELD); } \
    }
#define SINGLE_KEY(NAME, FIELD)                                                                        \
    Key {                                                                                              \
        NAME, [](AppSettings& s, NchiProject& p, std::string_view v) { (void)s; (void)p; FIELD = toSingle(v); }, \
            [](const AppSettings& s, const NchiProject& p) { (void)s; (void)p; return formatNumber(FIELD, "0.0"); } \
    }
#define TEXT_KEY(NAME, FIELD)                                                                              \
    Key {                                                                                                  \
        NAME, [](AppSettings& s, NchiProject& p, std::string_view v) { (void)s; (void)p; FIELD = std::string(v); }, \
            [](const AppSettings& s, const NchiProject& p) { (void)s; (void)p; return std::string(FIELD); }   \
    }

// Keys in the order they are written.
const std::vector<Key>& mainKeys() {
    static const std::vector<Key> keys = {
        INT_KEY("MaxData", s.MaxData),
        INT_KEY("ThinLine", s.ThinLine),
        INT_KEY("BoldLine", s.BoldLine),
        INT_KEY("FrameLine", s.FrameLine),
        INT_KEY("ReduceMode", s.ReduceMode),
        INT_KEY("StDevMode", p.StDevMode),
        INT_KEY("HeaderPos", p.HeaderPos),
        INT_KEY("FooterPos", p.FooterPos),
        SINGLE_KEY("HeaderVtune", p.HeaderVtune),
        SINGLE_KEY("FooterVtune", p.FooterVtune),
        TEXT_KEY("HeaderFont", p.HeaderFont),
        TEXT_KEY("FooterFont", p.FooterFont),
        SINGLE_KEY("HeaderSize", p.HeaderSize),
        SINGLE_KEY("FooterSize", p.FooterSize),
        TEXT_KEY("TxtFileHL", s.TxtFileHL),
        INT_KEY("TFSortType", s.TFSortType),
        INT_KEY("TFStyle", s.TFStyle),
        INT_KEY("TFNType", s.TFNType),
        INT_KEY("TFWDBName", s.TFWDBName),
        INT_KEY("TFWDUpDep", s.TFWDUpDep),
        INT_KEY("TFWDLoDep", s.TFWDLoDep),
        INT_KEY("TFWDCnDep", s.TFWDCnDep),
        INT_KEY("TFWDLyName", s.TFWDLyName),
        INT_KEY("TFWDNValue", s.TFWDNValue),
        INT_KEY("FigDcml", s.FigDcml),
        INT_KEY("TabDcml", s.TabDcml),
        INT_KEY("ExpMaxMin", s.ExpMaxMin),
        INT_KEY("ExpVcoef", s.ExpVcoef),
        INT_KEY("ExpSummary", s.ExpSummary),
        INT_KEY("Order(Layer)0", s.OrderLayer[0]),
        INT_KEY("Order(Layer)1", s.OrderLayer[1]),
        INT_KEY("Order(Layer)2", s.OrderLayer[2]),
        INT_KEY("Order(Layer)3", s.OrderLayer[3]),
        INT_KEY("Order(Layer)4", s.OrderLayer[4]),
        INT_KEY("Order(Layer)5", s.OrderLayer[5]),
        INT_KEY("Order(Hole)0", s.OrderHole[0]),
        INT_KEY("Order(Hole)1", s.OrderHole[1]),
        INT_KEY("Order(Hole)2", s.OrderHole[2]),
        INT_KEY("Order(Hole)3", s.OrderHole[3]),
        INT_KEY("Order(Hole)4", s.OrderHole[4]),
        INT_KEY("Order(Hole)5", s.OrderHole[5]),
    };
    return keys;
}

const std::vector<Key>& printerKeys() {
    static const std::vector<Key> keys = {
        TEXT_KEY("ApliPrinter", s.ApliPrinter),
        INT_KEY("ApliPSize", s.ApliPSize),
        INT_KEY("ApliPBin", s.ApliPBin),
        INT_KEY("ApliPOrient", s.ApliPOrient),
    };
    return keys;
}

const Key& ownerCaptionKey() {
    static const Key key = TEXT_KEY("OwnerCaption", p.OwnerCaption);
    return key;
}

}  // namespace

PitchPresets DefaultPitchPresets() {
    PitchPresets p;
    p[0] = "0,4,10,30,50";
    p[1] = "0,2,4,8,15,30,50";
    p[2] = "0,10,20,30,40,50,70";
    p[3] = "0,10,30,50,100,150,200,250,300";
    return p;
}

void SetDefaults(AppSettings& s, NchiProject& p) {
    AppSettings d;
    d.ApliPrinter = s.ApliPrinter;
    d.ApliPSize = s.ApliPSize;
    d.ApliPBin = s.ApliPBin;
    d.ApliPOrient = s.ApliPOrient;
    d.Copies = s.Copies;
    d.FallbackPrinter = s.FallbackPrinter;
    d.FallbackBin = s.FallbackBin;
    d.PrinterSetupEnabled = s.PrinterSetupEnabled;
    s = d;
    const NchiProject dp;
    p.StDevMode = dp.StDevMode;
    p.HeaderPos = dp.HeaderPos;
    p.FooterPos = dp.FooterPos;
    p.HeaderVtune = dp.HeaderVtune;
    p.FooterVtune = dp.FooterVtune;
    p.HeaderFont = dp.HeaderFont;
    p.FooterFont = dp.FooterFont;
    p.HeaderSize = dp.HeaderSize;
    p.FooterSize = dp.FooterSize;
    p.HeaderText.clear();
    p.FooterText.clear();
    p.TypicalN = 0;
    for (auto& st : p.Strata) st.RelDensityScale = st.ConsistencyScale = 0;
}

void ApplyAppSettingsText(std::string_view text, AppSettings& s, NchiProject& p) {
    static const std::map<std::string, const Key*, std::less<>> byName = [] {
        std::map<std::string, const Key*, std::less<>> m;
        for (const auto& k : mainKeys()) m.emplace(k.name, &k);
        for (const auto& k : printerKeys()) m.emplace(k.name, &k);
        m.emplace(ownerCaptionKey().name, &ownerCaptionKey());
        return m;
    }();
    std::vector<std::string> lines = splitLines(text);
    for (size_t i = 0; i < lines.size() && i <= 100; ++i) {
        const std::string& line = lines[i];
        if (line.empty()) break;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string_view key = std::string_view(line).substr(0, eq);
        std::string_view rest = std::string_view(line).substr(eq + 1);
        std::string_view value = rest.substr(0, rest.find('='));
        auto it = byName.find(key);
        if (it != byName.end()) it->second->set(s, p, value);
    }
    if (s.MaxData < 5) s.MaxData = 50;
}

Status ReadAppSettings(const std::string& path, AppSettings& s, NchiProject& p) {
    if (!fileExists(path)) return Status::success();
    std::string text;
    Status st = readTextFile(path, text);
    if (!st) return st;
    ApplyAppSettingsText(text, s, p);
    return st;
}

std::string AppSettingsText(const AppSettings& s, const NchiProject& p) {
    std::string out;
    auto put = [&](const Key& k) { out += std::string(k.name) + "=" + k.get(s, p) + "\r\n"; };
    for (const auto& k : mainKeys()) put(k);
    if (s.PrinterSetupEnabled == 1)
        for (const auto& k : printerKeys()) put(k);
    put(ownerCaptionKey());
    return out;
}

Status WriteAppSettings(const std::string& path, const AppSettings& s, const NchiProject& p) {
    return writeTextFile(path, AppSettingsText(s, p));
}

Status ReadPitchPresets(const std::string& path, PitchPresets& presets) {
    if (!fileExists(path)) {
        PitchPresets defaults = DefaultPitchPresets();
        Status w = WritePitchPresets(path, defaults);
        if (!w) {
            presets = defaults;  // the folder is not writable: use the lists anyway
            return w;
        }
    }
    std::string text;
    Status st = readTextFile(path, text);
    if (!st) return st;
    presets.fill(std::string());
    FieldReader in(text, path);
    for (size_t i = 0; i < presets.size() && !in.atEnd(); ++i)
        if (!in.readText(presets[i])) break;
    return Status::success();
}

Status WritePitchPresets(const std::string& path, const PitchPresets& presets) {
    FieldWriter w;
    bool any = false;
    for (const auto& p : presets) {
        if (p.empty()) continue;
        any = true;
        w.text(p).endLine();
    }
    if (!any) return Status::success();
    if (!w.valid()) return Status::failure(path, msg::kQuoteInText);
    return writeTextFile(path, w.str());
}

}  // namespace nchi
