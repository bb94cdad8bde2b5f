/*
 * Reads and writes the settings file as key=value text and also keeps a file of pitch presets.
 * Which keys exist, how they are named and where they stand come from the field table: the head
 * keys and the sections are collected from it once, and both reading and writing go through those
 * lists. A value is stored straight into the settings or the project through the field's accessor.
 * Reading changes only fields whose keys are found, apart from a check on MaxData, so a caller
 * that wants defaults sets them first.
 */
#include "core/model/app_settings.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/base/fields.h"
#include "core/model/field_table.h"
#include "core/base/cp932.h"
#include "core/base/number_format.h"

namespace nchi {

namespace {

// A key of the file: a field of the field table and its index.
struct Key {
    const FieldInfo* field;
    int index;
    std::string name;
};

// A field with an index yields one key per index, named by keyOf: the eight recent files yield
// File1 to File8. Pointers to the rows are stored, which works because the table stays in place
// once built.
void addKeys(std::vector<Key>& keys, const FieldInfo& f) {
    for (int i = 0; i < IndexCount(f); ++i) keys.push_back({&f, i, f.ini.keyOf ? f.ini.keyOf(i) : f.name});
}

// The keys at the head of the file, in the order written.
const std::vector<Key>& headKeys() {
    static const std::vector<Key> keys = [] {
        std::vector<const FieldInfo*> rows;
        // An empty section name means the head of the file; a null one means the field is not in
        // the file at all.
        for (const FieldInfo& f : FieldTable())
            if (f.ini.section && *f.ini.section == '\0') rows.push_back(&f);
        std::stable_sort(rows.begin(), rows.end(),
                         [](const FieldInfo* a, const FieldInfo* b) { return a->ini.order < b->ini.order; });
        std::vector<Key> k;
        for (const FieldInfo* f : rows) addKeys(k, *f);
        return k;
    }();
    return keys;
}

// The sections after them, in the order of the table, each with its keys in
// the order of the table.
struct Section {
    std::string name;
    std::vector<Key> keys;
};

const std::vector<Section>& sections() {
    static const std::vector<Section> all = [] {
        std::vector<Section> v;
        for (const FieldInfo& f : FieldTable()) {
            if (!f.ini.section || *f.ini.section == '\0') continue;
            // Rows of one section are gathered under a single header even when they do not stand
            // together in the table.
            auto it = std::find_if(v.begin(), v.end(), [&](const Section& x) { return x.name == f.ini.section; });
            if (it == v.end()) it = v.insert(v.end(), Section{f.ini.section, {}});
            addKeys(it->keys, f);
        }
        return v;
    }();
    return all;
}

// A value as read: brought into what the file keeps of its type only.
void setStored(const Key& k, std::string_view text, AppSettings& s, NchiProject& p) {
    const FieldInfo& f = *k.field;
    Assign(f.ref(p, s, k.index), ConvertValue(std::string(text), f.type));
}

std::string storedText(const Key& k, const AppSettings& s, const NchiProject& p) {
    const FieldInfo& f = *k.field;
    const FieldValue v = ValueOf(f, p, s, k.index);
    if (f.ini.form == IniForm::OneDecimal) {
        // one decimal as usual (HeaderSize=10.0); a value that would not read
        // back the same in that form (3.4028234E38, 0.25) keeps all its digits
        const float x = SingleOf(v);
        std::string text = formatNumber(x, "0.0");
        if (SingleOf(text) != x) text = numberText(x);
        return text;
    }
    return TextOf(v);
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

// Adding B to A, B, C gives B, A, C. The new list is complete before the array is rewritten, so
// path may refer to an entry of recent itself; what goes past the array's size is dropped, and
// free places become empty strings.
void AddRecentFile(RecentFiles& recent, const std::string& path) {
    if (path.empty() || path.find_first_of("\r\n") != std::string::npos || !encodeCp932(path)) return;
    std::vector<std::string> list = {path};
    for (const std::string& p : recent)
        if (!p.empty() && p != path) list.push_back(p);
    for (size_t i = 0; i < recent.size(); ++i) recent[i] = i < list.size() ? list[i] : std::string();
}

void SetDefaults(AppSettings& s, NchiProject& p) { ResetFields(kResetDefaults, p, s); }

void ApplyAppSettingsText(std::string_view text, AppSettings& s, NchiProject& p) {
    static const std::map<std::string, const Key*, std::less<>> byName = [] {
        std::map<std::string, const Key*, std::less<>> m;
        for (const Key& k : headKeys()) m.emplace(k.name, &k);
        return m;
    }();
    static const std::map<std::pair<std::string, std::string>, const Key*, std::less<>> bySection = [] {
        std::map<std::pair<std::string, std::string>, const Key*, std::less<>> m;
        for (const Section& sec : sections())
            for (const Key& k : sec.keys) m.emplace(std::make_pair(sec.name, k.name), &k);
        return m;
    }();
    std::vector<std::string> lines = splitLines(text);
    size_t i = 0;
    for (; i < lines.size() && i <= 100; ++i) {
        const std::string_view line = lines[i];
        // The second loop goes on from this empty line. Without one, a section header within the
        // first 101 lines would be skipped as a line with no "=".
        if (line.empty()) break;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        // the value runs up to a second "="
        const std::string_view rest = line.substr(eq + 1);
        auto it = byName.find(line.substr(0, eq));
        if (it != byName.end()) setStored(*it->second, rest.substr(0, rest.find('=')), s, p);
    }
    // Applies also when the text has no MaxData key: 4 becomes 50, 5 stays.
    if (s.MaxData < 5) s.MaxData = 50;

    // the sections: keys count only under the header of their section
    std::string section;
    for (; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        // in a section the value is everything after the first "=" (a path may hold one)
        const size_t eq = line.find('=');
        if (section.empty() || eq == std::string_view::npos) continue;
        auto it = bySection.find(std::make_pair(section, std::string(line.substr(0, eq))));
        if (it != bySection.end()) setStored(*it->second, line.substr(eq + 1), s, p);
    }
}

Status ReadAppSettings(const std::string& path, AppSettings& s, NchiProject& p) {
    if (!fileExists(path)) return Status::success();
    std::string text;
    Status st = readTextFile(path, text);
    // The text is applied only after a successful read, so a failure leaves s and p as they were.
    if (!st) return st;
    ApplyAppSettingsText(text, s, p);
    return st;
}

std::string AppSettingsText(const AppSettings& s, const NchiProject& p) {
    std::string out;
    auto put = [&](const Key& k) { out += k.name + "=" + storedText(k, s, p) + "\r\n"; };
    // The head comes to 46 keys at most, well within the 101 lines the reader takes.
    for (const Key& k : headKeys())
        if (!k.field->ini.printer || s.PrinterSetupEnabled == 1) put(k);
    for (const Section& sec : sections()) {
        out += "\r\n[" + sec.name + "]\r\n";
        for (const Key& k : sec.keys) put(k);
    }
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
    // Cleared only once the read has succeeded; a file with fewer lists than places leaves the
    // later ones empty.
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
        // Empty presets leave no line, so the rest close up: A, empty, C is written as A, C and
        // read back in places 0 and 1.
        if (p.empty()) continue;
        any = true;
        w.text(p).endLine();
    }
    if (!any) return Status::success();
    // Tested before anything is written, so a refused text leaves the old file as it is.
    if (!w.valid()) return Status::failure(path, msg::kQuoteInText);
    return writeTextFile(path, w.str());
}

}  // namespace nchi
