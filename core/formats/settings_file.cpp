#include "core/formats/settings_file.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "core/base/fields.h"
#include "core/base/file_kind.h"
#include "core/model/field_table.h"
#include "core/base/cp932.h"

namespace nchi {

namespace {

// The line after the TVG004 fields that starts the extension.
constexpr const char* kExtensionMarker = "NCHIEXT1";
// TVG005 holds the tail's fields at the end of the head's third line.
constexpr int kTvg5TailAfterLine = 3;

// The rows of each part of the file, in the order of their fields (the
// extension's in the order of the table).
const std::vector<const FieldInfo*>& rowsOf(TvgPart part) {
    static const auto parts = [] {
        std::array<std::vector<const FieldInfo*>, static_cast<size_t>(TvgPart::Extension) + 1> a;
        for (const FieldInfo& f : FieldTable()) a[static_cast<size_t>(f.tvg.part)].push_back(&f);
        for (auto& rows : a)
            std::stable_sort(rows.begin(), rows.end(), [](const FieldInfo* x, const FieldInfo* y) {
                return x->tvg.line != y->tvg.line ? x->tvg.line < y->tvg.line : x->tvg.field < y->tvg.field;
            });
        return a;
    }();
    return parts[static_cast<size_t>(part)];
}

// Every field of a TVG004 file and its extension with its index, in the
// order written.
struct Stored {
    const FieldInfo* field;
    int index;
};

const std::vector<Stored>& writeOrder() {
    static const std::vector<Stored> order = [] {
        std::vector<Stored> v;
        auto add = [&](TvgPart part, int index) {
            for (const FieldInfo* f : rowsOf(part)) v.push_back({f, index});
        };
        add(TvgPart::Head, 0);
        for (int i = 0; i < kSlotCount; ++i) add(TvgPart::Boring, i);
        for (int i = 0; i < kSlotCount; ++i) add(TvgPart::Stratum, i);
        add(TvgPart::Tail, 0);
        for (const FieldInfo* f : rowsOf(TvgPart::Extension))
            for (int i = 0; i < IndexCount(*f); ++i) v.push_back({f, i});
        return v;
    }();
    return order;
}

// The project a file is read into. The fields of the file are all the
// project's: the settings are only there for the table's accessors.
struct Target {
    NchiProject& p;
    AppSettings unused;
    FieldRef ref(const FieldInfo& f, int index) { return f.ref(p, unused, index); }
};

bool readField(FieldReader& in, const FieldInfo& f, int index, Target& t) {
    FieldValue v;
    if (!ReadStoredField(in, f.type, v)) return false;
    Assign(t.ref(f, index), v);
    return true;
}

// The extension's fields take their defaults: a file holds those that
// differ.
void resetExtension(Target& t) {
    for (const FieldInfo* f : rowsOf(TvgPart::Extension))
        for (int i = 0; i < IndexCount(*f); ++i) Assign(t.ref(*f, i), DefaultOf(*f, i));
}

// The records of the extension up to the end of the file. A record of an
// unknown key or slot is skipped, and so are fields after the value.
bool readExtension(FieldReader& in, Target& t) {
    static const std::map<std::string, const FieldInfo*, std::less<>> byKey = [] {
        std::map<std::string, const FieldInfo*, std::less<>> m;
        for (const FieldInfo* f : rowsOf(TvgPart::Extension)) m.emplace(f->name, f);
        return m;
    }();
    while (!in.atEnd()) {
        std::string key;
        if (!in.readText(key)) return false;
        const auto it = byKey.find(key);
        const FieldInfo* f = it == byKey.end() ? nullptr : it->second;
        int index = 0;
        if (f && IndexCount(*f) > 1) {
            int slotNumber = 0;  // none: the record is skipped
            if (in.lineGoesOn() && !in.readInt(slotNumber)) return false;
            index = slotNumber - 1;
            if (index < 0 || index >= IndexCount(*f)) f = nullptr;
        }
        if (f && (in.lineGoesOn() || f->type == ValueType::TextList) && !readField(in, *f, index, t)) return false;
        std::string ignored;
        while (in.lineGoesOn())
            if (!in.readText(ignored)) return false;
    }
    return true;
}

bool readBody(FieldReader& in, int version, Target& t) {
    const auto readRows = [&](TvgPart part, int index) {
        for (const FieldInfo* f : rowsOf(part)) {
            if (f->tvg.since <= version) {
                if (!readField(in, *f, index, t)) return false;
            } else if (part == TvgPart::Stratum) {
                // the stratum settings of older versions had none of it
                Assign(t.ref(*f, index), DefaultOf(*f, index));
            }
        }
        return true;
    };
    bool tailRead = false;
    for (const FieldInfo* f : rowsOf(TvgPart::Head)) {
        if (version == 5 && !tailRead && f->tvg.line > kTvg5TailAfterLine) {
            if (!readRows(TvgPart::Tail, 0)) return false;
            tailRead = true;
        }
        if (f->tvg.since <= version && !readField(in, *f, 0, t)) return false;
    }
    for (int i = 0; i < kSlotCount; ++i)
        if (!readRows(TvgPart::Boring, i)) return false;
    for (int i = 0; i < kSlotCount; ++i)
        if (!readRows(TvgPart::Stratum, i)) return false;
    if (version == 4 && !in.atEnd() && !readRows(TvgPart::Tail, 0)) return false;
    if (in.atEnd()) return true;
    std::string marker;
    if (!in.readText(marker)) return false;
    return marker == kExtensionMarker ? readExtension(in, t) : true;
}

// The version named by the first field: 1 to 5, 0 for none of them.
int versionOf(const std::string& head) {
    static const char* kVersions[] = {"TVG001", "TVG002", "TVG003", "TVG004", "TVG005"};
    for (int v = 0; v < 5; ++v)
        if (head == kVersions[v]) return v + 1;
    return 0;
}

}  // namespace

bool HasSettingsExtension(const std::string& path) { return FileKindOf(path) == FileKind::Settings; }

Status ReadSettingsFile(const std::string& path, NchiProject& p, int* versionOut) {
    std::string text;
    Status st = readTextFile(path, text);
    int version = 0;
    if (st) {
        FieldReader in(text, path);
        std::string head;
        if (in.readText(head)) {
            version = versionOf(head);
            if (version > 0) {
                Target t{p, {}};
                resetExtension(t);
                if (!readBody(in, version, t)) st = in.status();
            }
        } else {
            st = in.status();  // an empty file has not even a first field
        }
    }
    if (versionOut) *versionOut = version;
    p.ProjectDirty = 0;
    return st;
}

std::string SettingsFileText(const NchiProject& p) {
    FieldWriter w;
    const AppSettings unused;
    w.text("TVG004").endLine();
    const auto writeRows = [&](TvgPart part, int index) {
        const auto& rows = rowsOf(part);
        for (size_t k = 0; k < rows.size(); ++k) {
            if (k > 0 && rows[k]->tvg.line != rows[k - 1]->tvg.line) w.endLine();
            WriteStoredField(w, rows[k]->type, ValueOf(*rows[k], p, unused, index));
        }
        w.endLine();
    };
    writeRows(TvgPart::Head, 0);
    for (int i = 0; i < kSlotCount; ++i) writeRows(TvgPart::Boring, i);
    for (int i = 0; i < kSlotCount; ++i) writeRows(TvgPart::Stratum, i);
    writeRows(TvgPart::Tail, 0);

    // the extension, when a field of it differs from its default
    std::vector<Stored> records;
    for (const FieldInfo* f : rowsOf(TvgPart::Extension))
        for (int i = 0; i < IndexCount(*f); ++i)
            if (!(ValueOf(*f, p, unused, i) == DefaultOf(*f, i))) records.push_back({f, i});
    if (!records.empty()) {
        w.text(kExtensionMarker).endLine();
        for (const Stored& r : records) {
            w.text(r.field->name);
            if (IndexCount(*r.field) > 1) w.integer(r.index + 1);
            WriteStoredField(w, r.field->type, ValueOf(*r.field, p, unused, r.index));
            w.endLine();
        }
    }
    return w.valid() ? w.str() : std::string();
}

namespace {

// A text of the project that the file's character set cannot hold: the
// failure names the text and the character. For the file names of the
// borings the user is told to move the files.
Status checkStorable(const std::string& path, const NchiProject& p) {
    const AppSettings unused;
    for (const Stored& s : writeOrder()) {
        if (s.field->type != ValueType::Path) continue;
        const std::string file = TextOf(ValueOf(*s.field, p, unused, s.index));
        if (auto ch = firstUnencodable(file))
            return Status::failure(path + "\n\n" + file + "\n\nこのファイル名の「" + *ch +
                                       "」は設定ファイルに保存できない文字です。"
                                       "この文字を含まないフォルダにファイルを移し、"
                                       "調査孔のファイルを指定し直してから保存してください。",
                                   msg::kPathNotStorable);
    }
    for (const Stored& s : writeOrder()) {
        if (s.field->type != ValueType::Text && s.field->type != ValueType::TextList) continue;
        const FieldValue v = ValueOf(*s.field, p, unused, s.index);
        const TextList texts = s.field->type == ValueType::Text ? TextList{TextOf(v)} : std::get<TextList>(v);
        for (const std::string& t : texts) {
            if (auto ch = firstUnencodable(t))
                return Status::failure(path + "\n\n「" + t + "」の「" + *ch + "」は設定ファイルに保存できない文字です。",
                                       msg::kCannotEncode);
        }
    }
    return Status::success();
}

// Reads a file text as written back into a copy of the project and tells
// whether every field the file keeps came back the same.
bool readsBackTheSame(const std::string& text, const NchiProject& p) {
    NchiProject q = p;
    FieldReader in(text, std::string());
    std::string head;
    if (!in.readText(head) || versionOf(head) != 4) return false;
    Target t{q, {}};
    resetExtension(t);
    if (!readBody(in, 4, t)) return false;
    const AppSettings unused;
    for (const Stored& s : writeOrder())
        if (!(ValueOf(*s.field, q, unused, s.index) == ValueOf(*s.field, p, unused, s.index))) return false;
    return true;
}

}  // namespace

Status WriteSettingsFile(const std::string& path, NchiProject& p) {
    if (Status st = checkStorable(path, p); !st) return st;
    std::string text = SettingsFileText(p);
    if (text.empty()) return Status::failure(path, msg::kQuoteInText);
    // what is saved must open again with the same values
    if (!readsBackTheSame(text, p)) return Status::failure(path, msg::kWouldNotReadBack);
    Status st = writeTextFile(path, text);
    if (st) p.ProjectDirty = 0;
    return st;
}

}  // namespace nchi
