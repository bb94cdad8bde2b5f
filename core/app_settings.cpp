/*
 * Carries the application settings, and some project fields kept with them, to and from key=value
 * text, and looks after the recent files and the pitch presets. Tables pair each key with a
 * function that points at its value; reading and writing go through the same tables, so a key
 * added there works both ways. The text begins with keys under no header, ended by an empty line,
 * and goes on with bracketed sections. Unknown keys are passed over, and a missing key leaves its
 * value as it was, apart from the lower limit on MaxData.
 */
#include "core/app_settings.h"

#include <functional>
#include <map>
#include <variant>

#include "core/fields.h"
#include "core/text.h"

namespace nchi {

namespace {

// Whole numbers are read with the bounds of a 16-bit integer, although they are stored as int.
int toInt(std::string_view v) { return static_cast<int>(roundToInt(leadingNumber(v), -32768, 32767)); }
float singleOf(std::string_view v) { return toSingle(leadingNumber(v)).value_or(0.0f); }

// A setting: its key and where its value lives.
using FieldRef = std::variant<int*, float*, std::string*>;
// The function points into the objects it is given, so one table serves any settings, and the
// pointer is good only as long as those objects.
struct Key {
    std::string name;
    std::function<FieldRef(AppSettings&, NchiProject&)> field;
};

// Keys in the order they are written.
std::vector<Key> makeMainKeys() {
    std::vector<Key> keys = {
        {"MaxData", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.MaxData; }},
        {"ThinLine", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.ThinLine; }},
        {"BoldLine", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.BoldLine; }},
        {"FrameLine", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.FrameLine; }},
        {"ReduceMode", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.ReduceMode; }},
        {"StDevMode", [](AppSettings&, NchiProject& p) -> FieldRef { return &p.StDevMode; }},
        {"HeaderPos", [](AppSettings&, NchiProject& p) -> FieldRef { return &p.HeaderPos; }},
        {"FooterPos", [](AppSettings&, NchiProject& p) -> FieldRef { return &p.FooterPos; }},
        {"HeaderVtune", [](AppSettings&, NchiProject& p) -> FieldRef { return &p.HeaderVtune; }},
        {"FooterVtune", [](AppSettings&, NchiProject& p) -> FieldRef { return &p.FooterVtune; }},
        {"HeaderFont", [](AppSettings&, NchiProject& p) -> FieldRef { return &p.HeaderFont; }},
        {"FooterFont", [](AppSettings&, NchiProject& p) -> FieldRef { return &p.FooterFont; }},
        {"HeaderSize", [](AppSettings&, NchiProject& p) -> FieldRef { return &p.HeaderSize; }},
        {"FooterSize", [](AppSettings&, NchiProject& p) -> FieldRef { return &p.FooterSize; }},
        {"TxtFileHL", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.TxtFileHL; }},
        {"TFSortType", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.TFSortType; }},
        {"TFStyle", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.TFStyle; }},
        {"TFNType", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.TFNType; }},
    };
    // The id is captured by value because the function outlives the loop; it must be a valid index
    // into ListColumns.
    for (const ListColumnInfo& c : kListColumns)
        keys.push_back({c.flagKey, [c = c.id](AppSettings& s, NchiProject&) -> FieldRef {
                            return &s.ListColumns[static_cast<size_t>(c)];
                        }});
    keys.insert(keys.end(), {
        {"FigDcml", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.FigDcml; }},
        {"TabDcml", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.TabDcml; }},
        {"ExpMaxMin", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.ExpMaxMin; }},
        {"ExpVcoef", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.ExpVcoef; }},
        {"ExpSummary", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.ExpSummary; }},
    });
    for (int i = 0; i < kListColumnCount; ++i)
        keys.push_back({OrderByStratumKey(i), [i](AppSettings& s, NchiProject&) -> FieldRef {
                            return &s.OrderLayer[static_cast<size_t>(i)];
                        }});
    for (int i = 0; i < kListColumnCount; ++i)
        keys.push_back({OrderByBoringKey(i), [i](AppSettings& s, NchiProject&) -> FieldRef {
                            return &s.OrderHole[static_cast<size_t>(i)];
                        }});
    return keys;
}

// Built once and not changed afterwards: ApplyAppSettingsText keeps pointers to these entries,
// which a growing vector would invalidate.
const std::vector<Key>& mainKeys() {
    static const std::vector<Key> keys = makeMainKeys();
    return keys;
}

// Kept apart from the main keys because they are written only when PrinterSetupEnabled is 1,
// though they are read whenever present.
const std::vector<Key>& printerKeys() {
    static const std::vector<Key> keys = {
        {"ApliPrinter", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.ApliPrinter; }},
        {"ApliPSize", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.ApliPSize; }},
        {"ApliPBin", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.ApliPBin; }},
        {"ApliPOrient", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.ApliPOrient; }},
    };
    return keys;
}

// The keys of the sections after the main keys, in the order written.
struct SectionKey {
    // Entries of one section must stand together, as the writer starts a new header each time this
    // name changes.
    const char* section;
    Key key;
};

const std::vector<SectionKey>& sectionKeys() {
// The member's name becomes the key text, so renaming a DepthFigure member also changes the key
// looked for in existing settings files.
#define NCHI_DEPTH(member)                                                           \
    {                                                                                \
        "DepthFigure", {                                                             \
            #member, [](AppSettings& s, NchiProject&) -> FieldRef { return &s.DepthFigure.member; } \
        }                                                                            \
    }
    static const std::vector<SectionKey> keys = {
        NCHI_DEPTH(Unnamed),
        NCHI_DEPTH(Elevation),
        NCHI_DEPTH(Mean),
        NCHI_DEPTH(Half),
        NCHI_DEPTH(Fit),
        {"GroundConstants",
         {"DesignN", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.GroundConstants.DesignN; }}},
        {"ListExport", {"Workbook", [](AppSettings& s, NchiProject&) -> FieldRef { return &s.ListExport.Workbook; }}},
    };
    // Appends the recent files last, numbered from 1: File1 is Recent[0].
    static const std::vector<SectionKey> all = [] {
        std::vector<SectionKey> k = keys;
        for (size_t i = 0; i < kRecentFileCount; ++i)
            k.push_back({"RecentFiles", {"File" + std::to_string(i + 1), [i](AppSettings& s, NchiProject&) -> FieldRef {
                                             return &s.Recent[i];
                                         }}});
        return k;
    }();
#undef NCHI_DEPTH
    return all;
}

const Key& ownerCaptionKey() {
    static const Key key = {"OwnerCaption", [](AppSettings&, NchiProject& p) -> FieldRef { return &p.OwnerCaption; }};
    return key;
}

// Stores the text by the type the pointer has. The last branch can dereference unchecked, because
// neither of the other two types matched.
void setValue(const FieldRef& ref, std::string_view value) {
    if (auto* i = std::get_if<int*>(&ref)) **i = toInt(value);
    else if (auto* f = std::get_if<float*>(&ref)) **f = singleOf(value);
    else **std::get_if<std::string*>(&ref) = std::string(value);
}

std::string valueText(const FieldRef& ref) {
    if (auto* i = std::get_if<int*>(&ref)) return std::to_string(**i);
    if (auto* f = std::get_if<float*>(&ref)) {
        // one decimal as usual (HeaderSize=10.0); a value that would not read
        // back the same in that form (3.4028234E38, 0.25) keeps all its digits
        std::string text = formatNumber(**f, "0.0");
        // Checks with singleOf, the function that reads the value later, so the test is exactly
        // the round trip: 10 gives "10.0" and is kept, 0.25 is not.
        if (singleOf(text) != **f) text = numberText(**f);
        return text;
    }
    return **std::get_if<std::string*>(&ref);
}

}  // namespace

// The lists have the form ComputeClassBounds splits at commas. It adds the open bound itself, so
// the first list makes five classes, the last from 50 upwards.
PitchPresets DefaultPitchPresets() {
    PitchPresets p;
    p[0] = "0,4,10,30,50";
    p[1] = "0,2,4,8,15,30,50";
    p[2] = "0,10,20,30,40,50,70";
    p[3] = "0,10,30,50,100,150,200,250,300";
    return p;
}

// Puts the path in front and closes the gap it leaves: adding C to A, B, C gives C, A, B. Paths
// are compared exactly, empty entries drop out, and whatever no longer fits falls off the end.
void AddRecentFile(RecentFiles& recent, const std::string& path) {
    // Each path is stored as one line of the settings, so a line break would cut it in two; a path
    // that encodeCp932 refuses is not taken either.
    if (path.empty() || path.find_first_of("\r\n") != std::string::npos || !encodeCp932(path)) return;
    std::vector<std::string> list = {path};
    for (const std::string& p : recent)
        if (!p.empty() && p != path) list.push_back(p);
    for (size_t i = 0; i < recent.size(); ++i) recent[i] = i < list.size() ? list[i] : std::string();
}

// The two objects are reset in opposite ways. All of s goes back to its defaults, the recent files
// included, except the printer fields copied over first, so a new field that should survive must
// be copied too. Of p only the fields named here are reset, so its borings, strata names and owner
// caption stay.
void SetDefaults(AppSettings& s, NchiProject& p) {
    AppSettings d;
    d.ApliPrinter = s.ApliPrinter;
    d.ApliPSize = s.ApliPSize;
    d.ApliPBin = s.ApliPBin;
    d.ApliPOrient = s.ApliPOrient;
    d.PrintCopies = s.PrintCopies;
    d.PrinterApplyFlag = s.PrinterApplyFlag;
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
    // Filled on first use with pointers into the static key tables. The transparent comparison
    // lets a string_view be looked up without building a string.
    static const std::map<std::string, const Key*, std::less<>> byName = [] {
        std::map<std::string, const Key*, std::less<>> m;
        for (const auto& k : mainKeys()) m.emplace(k.name, &k);
        for (const auto& k : printerKeys()) m.emplace(k.name, &k);
        m.emplace(ownerCaptionKey().name, &ownerCaptionKey());
        return m;
    }();
    auto split = [](std::string_view line, std::string_view& key, std::string_view& value) {
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) return false;
        key = line.substr(0, eq);
        const std::string_view rest = line.substr(eq + 1);
        // Before the sections a value ends at a second "=": "A=b=c" gives b, while a section line
        // would give "b=c".
        value = rest.substr(0, rest.find('='));
        return true;
    };
    std::vector<std::string> lines = splitLines(text);
    size_t i = 0;
    // The first part ends at an empty line or after 101 lines, whichever comes first. The index is
    // kept, and the section loop goes on from there; the empty line itself holds no "=" and is
    // passed over.
    for (; i < lines.size() && i <= 100; ++i) {
        const std::string& line = lines[i];
        if (line.empty()) break;
        std::string_view key, value;
        if (!split(line, key, value)) continue;
        auto it = byName.find(key);
        if (it != byName.end()) setValue(it->second->field(s, p), value);
    }
    // Done after the first part, so it also catches a value too small before the text was applied.
    if (s.MaxData < 5) s.MaxData = 50;

    // the sections: keys count only under the header of their section
    std::string_view section;
    // The section name is a view into one of these lines, so they must stay unchanged while the
    // loop runs.
    for (; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        // in a section the value is everything after the first "=" (a path may hold one)
        const size_t eq = line.find('=');
        if (section.empty() || eq == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        for (const SectionKey& k : sectionKeys())
            if (section == k.section && key == k.key.name) setValue(k.key.field(s, p), value);
    }
}

Status ReadAppSettings(const std::string& path, AppSettings& s, NchiProject& p) {
    // A missing file counts as success and leaves both objects as they were.
    if (!fileExists(path)) return Status::success();
    std::string text;
    Status st = readTextFile(path, text);
    if (!st) return st;
    ApplyAppSettingsText(text, s, p);
    return st;
}

std::string AppSettingsText(const AppSettings& s, const NchiProject& p) {
    // the accessors hand out pointers for writing too: read from copies
    AppSettings sc = s;
    NchiProject pc = p;
    std::string out;
    auto put = [&](const Key& k) { out += k.name + "=" + valueText(k.field(sc, pc)) + "\r\n"; };
    for (const auto& k : mainKeys()) put(k);
    if (s.PrinterSetupEnabled == 1)
        for (const auto& k : printerKeys()) put(k);
    put(ownerCaptionKey());
    std::string_view section;
    for (const SectionKey& k : sectionKeys()) {
        // The line break before the first header makes the empty line at which the reader ends the
        // first part; without it the reader would look for section keys among the main ones.
        if (section != k.section) {
            section = k.section;
            out += "\r\n[" + std::string(section) + "]\r\n";
        }
        put(k.key);
    }
    return out;
}

Status WriteAppSettings(const std::string& path, const AppSettings& s, const NchiProject& p) {
    return writeTextFile(path, AppSettingsText(s, p));
}

// A missing file is first written with the default lists and then read like any other. If that
// write fails, the caller gets the failure and usable lists together.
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
    // Emptied only after the file was read, so a failed read keeps the caller's lists. Presets
    // that the file does not reach stay empty.
    presets.fill(std::string());
    FieldReader in(text, path);
    for (size_t i = 0; i < presets.size() && !in.atEnd(); ++i)
        if (!in.readText(presets[i])) break;
    return Status::success();
}

// Empty presets are skipped and leave no gap: a first and third preset become two lines and come
// back as the first and second.
Status WritePitchPresets(const std::string& path, const PitchPresets& presets) {
    FieldWriter w;
    bool any = false;
    for (const auto& p : presets) {
        if (p.empty()) continue;
        any = true;
        w.text(p).endLine();
    }
    // With nothing to write, an existing file is left as it is.
    if (!any) return Status::success();
    // Checked before writing, so that text with a quote mark does not replace the file.
    if (!w.valid()) return Status::failure(path, msg::kQuoteInText);
    return writeTextFile(path, w.str());
}

}  // namespace nchi
