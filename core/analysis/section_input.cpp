/*
 * Turns a project's boring files into the columns a cross-section is drawn from, and keeps the
 * project's list of named sections. SectionSources reads one source per boring slot that has a
 * file, each carrying either everything a section needs or a Problem text. ChooseSection then
 * matches the names asked for against those sources and sets distances along the line, refusing
 * the whole choice if one name fails. MakeProjectSection runs this chain for the current section
 * and hands the borings to ComputeSection. A stored section is a list of strings, its own name
 * first and its borings after.
 */
#include "core/analysis/section_input.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "core/analysis/geodesy.h"
#include "core/analysis/grouping.h"
#include "core/analysis/spt_rules.h"
#include "core/base/cp932.h"
#include "core/base/fileio.h"
#include "core/formats/boring_xml.h"

namespace nchi {

namespace {

namespace fs = std::filesystem;

// A float of the file (a collar elevation of two decimals) as the decimal
// it was written as: to the millimetre.
double toMillimetre(double v) { return std::round(v * 1000.0) / 1000.0; }

// How the page writes a test's N: the N of 30 cm, or blows/penetration
// when it stopped short of 30 cm.
std::string nText(int blows, int pen) {
    if (pen < 30) return std::to_string(blows) + "/" + std::to_string(pen);
    // Scales to 30 cm and rounds halves up: 17 blows over 31 cm give 16.45, shown as "16".
    const double n = blows * 30.0 / pen;
    return std::to_string(static_cast<long>(std::floor(n + 0.5)));
}

// Builds the column in depths below the collar; the collar, water level and final name are filled
// in by sourceOf. The depth is the greatest layer bottom rather than the last one, so it does not
// depend on the file's layer order.
SectionBoring sectionColumnOf(const BoringXml& xml, const NchiProject& project) {
    SectionBoring b;
    b.Name = xml.BoringName;
    for (const BoringXml::Layer& layer : xml.Layers) {
        const std::string shown = standardText(layer.Name);
        b.Layers.push_back(SectionLayer{toMillimetre(layer.Bottom), StratumOfLayer(project, shown), shown,
                                        layer.Symbol});
        b.Depth = std::max(b.Depth, toMillimetre(layer.Bottom));
    }
    double deepestTest = 0;
    for (const BoringXml::Test& t : xml.Tests) {
        const int blows = t.Blows[0] + t.Blows[1] + t.Blows[2];
        const int pen = t.Pen[0] + t.Pen[1] + t.Pen[2];
        const double top = toMillimetre(t.Depth);
        // Penetration is in cm and depths in m: a test from 1.15 m with 30 cm ends at 1.45 m and
        // is drawn at 1.30 m. The N stored for the bar is scaled even when the text is not, so 50
        // blows over 10 cm read "50/10" but give 150.
        const double bottom = top + pen / 100.0;
        b.Tests.push_back(SectionTest{(top + bottom) / 2, nText(blows, pen), pen > 0 ? blows * 30.0 / pen : 0});
        deepestTest = std::max(deepestTest, bottom);
    }
    // without layers the column goes down to the drilled length, else to the deepest test
    if (b.Layers.empty()) b.Depth = xml.TotalLength && *xml.TotalLength > 0 ? *xml.TotalLength : deepestTest;
    return b;
}

// The index entries of a delivered folder holding the file, by the file's
// name in upper case; read once per folder.
class IndexCache {
public:
    // Looks for the index two levels above the file, in the folder that holds the data folder. The
    // pointer returned points into folders_, whose map nodes stay put when other folders are
    // added, so it is valid as long as the cache lives. Null when no entry has the file's name.
    const DeliveryBoring* entryOf(const std::string& path) {
        std::error_code ec;
        const fs::path file(path);
        const fs::path boringFolder = file.parent_path().parent_path();
        const std::string key = boringFolder.string();
        auto it = folders_.find(key);
        if (it == folders_.end()) {
            Delivery d;
            if (!fs::exists(boringFolder / "BORING.XML", ec) || !ReadDelivery(key, d) || !d.IndexProblem.empty())
                d.Borings.clear();
            // A folder without a usable index is stored too, with no borings, so that later files
            // of the same folder do not try to read it again.
            it = folders_.emplace(key, std::move(d)).first;
        }
        const std::string name = upper(file.filename().string());
        for (const DeliveryBoring& b : it->second.Borings)
            if (upper(fs::path(b.FileName).filename().string()) == name) return &b;
        return nullptr;
    }

private:
    static std::string upper(std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return s;
    }
    std::map<std::string, Delivery> folders_;
};

// Reads one file into a source. The first problem met is the one kept, and an empty Problem means
// that position, collar and a positive depth are all present; ChooseSection dereferences Position
// on the strength of that.
SectionSource sourceOf(int slot, const std::string& path, const NchiProject& project, IndexCache& index) {
    SectionSource s;
    s.Slot = slot;
    s.Name = fs::path(path).stem().string();
    std::string bytes;
    BoringXml xml;
    if (!readBytesFile(path, bytes, kMaxBoringXmlBytes) || !IsBoringXmlCandidate(path, bytes)) {
        s.Problem = "ボーリング交換用データではありません（位置と孔口標高がありません）";
        return s;
    }
    if (!ParseBoringXml(bytes, path, xml)) {
        s.Problem = kNotBoringXml;
        return s;
    }
    if (!xml.BoringName.empty()) s.Name = standardText(xml.BoringName);
    s.Boring = sectionColumnOf(xml, project);
    s.Boring.Name = s.Name;
    // A level typed in the project goes before the one in the file.
    if (project.Borings[static_cast<size_t>(slot)].WaterDepth)
        s.Boring.WaterDepth = project.Borings[static_cast<size_t>(slot)].WaterDepth;
    else
        s.Boring.WaterDepth = ShallowestWaterLevel(xml.WaterLevels);

    std::optional<DmsAngle> lat = xml.Latitude, lon = xml.Longitude;
    std::string datum = xml.Datum;
    std::optional<double> collar;
    if (xml.GroundHeight) collar = toMillimetre(*xml.GroundHeight);
    // The index only fills gaps: what the file itself gives is kept.
    if (!(lat && lon) || !collar || xml.BoringName.empty()) {
        if (const DeliveryBoring* entry = index.entryOf(path)) {
            if (xml.BoringName.empty() && !entry->Name.empty()) s.Name = s.Boring.Name = standardText(entry->Name);
            // Latitude, longitude and datum are replaced together, since coordinates converted
            // under the other source's datum would land in the wrong place.
            if (!(lat && lon) && entry->Latitude && entry->Longitude) {
                lat = entry->Latitude;
                lon = entry->Longitude;
                datum = entry->Datum;
            }
            if (!collar && entry->GroundHeight) collar = toMillimetre(*entry->GroundHeight);
        }
    }
    // The optional keeps a missing collar apart from one at 0 m, which Boring.Collar alone cannot
    // show.
    s.Collar = collar;
    if (collar) s.Boring.Collar = *collar;
    if (lat && lon) {
        const std::optional<GeoDatum> d = DatumOfCode(datum);
        std::string why;
        if (!d)
            s.Problem = "測地系が不明です（" + datum + "）";
        else if (auto p = ToJgd2011(LatLon{lat->decimal(), lon->decimal()}, *d, &why)) {
            s.Position = *p;
            s.Boring.TokyoDatum = *d == GeoDatum::Tokyo;
        }
        else
            s.Problem = why;
    }
    if (s.Problem.empty() && !s.Position) s.Problem = "位置（緯度経度）がありません";
    if (s.Problem.empty() && !s.Collar) s.Problem = "孔口標高がありません";
    if (s.Problem.empty() && !(s.Boring.Depth > 0)) s.Problem = "地層も試験もありません";
    return s;
}

std::string sectionNameTrimmed(std::string_view t) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    return std::string(t);
}

}  // namespace

// Slots without a file are skipped, so an index into the result is not a slot number; Slot holds
// that. One index cache serves all the files.
std::vector<SectionSource> SectionSources(const NchiProject& project) {
    std::vector<SectionSource> out;
    IndexCache index;
    for (int i = 0; i < kSlotCount; ++i) {
        const BoringSlot& slot = project.Borings[static_cast<size_t>(i)];
        const std::string& path = !slot.NFile.empty() ? slot.NFile : slot.ClmFile;
        if (path.empty()) continue;
        out.push_back(sourceOf(i, path, project, index));
    }
    return out;
}

std::string RefusalText(const std::vector<SectionRefusal>& refused) {
    std::string text;
    for (const SectionRefusal& r : refused) {
        if (!text.empty()) text += "\n";
        text += r.Name.empty() ? r.Reason : r.Name + ": " + r.Reason;
    }
    return text;
}

// Goes through every name before giving up, so the user sees all refusals at once. Borings is
// filled only when there are none.
ChosenSection ChooseSection(const std::vector<SectionSource>& sources, const std::vector<std::string>& names) {
    ChosenSection out;
    std::vector<const SectionSource*> chosen;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string name = standardText(names[i]);
        // Searches only the names before this one: in B-1, B-2, B-1 the third is refused and the
        // first stands.
        if (std::find_if(names.begin(), names.begin() + static_cast<long>(i), [&](const std::string& n) {
                return standardText(n) == name;
            }) != names.begin() + static_cast<long>(i)) {
            out.Refused.push_back({names[i], "2回指定されています"});
            continue;
        }
        std::vector<const SectionSource*> found;
        for (const SectionSource& s : sources)
            if (standardText(s.Name) == name) found.push_back(&s);
        if (found.empty()) {
            out.Refused.push_back({names[i], "このボーリングはありません"});
        } else if (found.size() > 1) {
            out.Refused.push_back({names[i], "この名前のボーリングが" + std::to_string(found.size()) + "本あります"});
        } else if (!found.front()->Problem.empty()) {
            out.Refused.push_back({names[i], found.front()->Problem});
        } else {
            chosen.push_back(found.front());
        }
    }
    if (names.size() < 2) out.Refused.push_back({"", "断面には2本以上のボーリングを指定してください"});
    // Past this point each name has added exactly one boring, so at least two are chosen.
    if (!out.Refused.empty()) return out;
    double along = 0;
    for (size_t i = 0; i < chosen.size(); ++i) {
        // Distances add up from boring to boring, following the bends of the line: steps of 40 m
        // and 30 m give 0, 40 and 70.
        if (i > 0) along += GroundDistance(*chosen[i - 1]->Position, *chosen[i]->Position);
        SectionBoring b = chosen[i]->Boring;
        b.Distance = along;
        out.Borings.push_back(std::move(b));
    }
    return out;
}

std::vector<std::string> SectionNamesOf(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    // The bound includes the end of the text, so a trailing comma yields one last empty piece,
    // dropped like other blanks: "B-1, B-2,," gives two names.
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const size_t end = comma == std::string::npos ? list.size() : comma;
        std::string name = sectionNameTrimmed(std::string_view(list).substr(start, end - start));
        if (!name.empty()) names.push_back(std::move(name));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

// Empty places are left out, so positions here can differ from the index in CurrentSection.
std::vector<NamedSection> SectionsOf(const NchiProject& project) {
    std::vector<NamedSection> out;
    for (const std::vector<std::string>& s : project.Sections) {
        if (s.empty()) continue;
        out.push_back(NamedSection{s.front(), std::vector<std::string>(s.begin() + 1, s.end())});
    }
    return out;
}

std::optional<NamedSection> CurrentSectionOf(const NchiProject& project) {
    const int i = std::clamp(project.CurrentSection, 0, kSectionCount - 1);
    const std::vector<std::string>& s = project.Sections[static_cast<size_t>(i)];
    if (s.empty()) return std::nullopt;
    return NamedSection{s.front(), std::vector<std::string>(s.begin() + 1, s.end())};
}

}  // namespace nchi

namespace nchi {

ProjectSection MakeProjectSection(const NchiProject& project) {
    // Without a current section the result is only a message, so the boring files are not read for
    // it.
    if (!CurrentSectionOf(project)) return MakeProjectSection(project, {});
    return MakeProjectSection(project, SectionSources(project));
}

ProjectSection MakeProjectSection(const NchiProject& project, const std::vector<SectionSource>& sources) {
    ProjectSection out;
    const std::optional<NamedSection> current = CurrentSectionOf(project);
    if (!current) {
        out.Problem = kNoSectionText;
        return out;
    }
    out.Name = current->Name;
    ChosenSection chosen = ChooseSection(sources, current->Borings);
    if (!chosen.ok()) {
        out.Problem = RefusalText(chosen.Refused);
        return out;
    }
    out.Drawn = ComputeSection(std::move(chosen.Borings));
    return out;
}

}  // namespace nchi

namespace nchi {

std::string SectionNameOf(const std::vector<std::string>& borings) {
    if (borings.empty()) return "断面";
    return borings.front() + "～" + borings.back();
}

// Makes the section current and returns its place. The same borings in the same order reuse their
// existing place and keep its name, ignoring the one passed; otherwise the first empty place is
// taken. With none free it returns -1 and leaves the project unchanged.
int PutSection(NchiProject& project, const std::vector<std::string>& borings, std::string name) {
    for (int i = 0; i < kSectionCount; ++i) {
        const std::vector<std::string>& s = project.Sections[static_cast<size_t>(i)];
        // The first string is the section's name, hence the offset, which needs the check for
        // empty before it. Lengths are compared too, so a shorter list does not match a longer one
        // that begins alike.
        if (!s.empty() && std::equal(s.begin() + 1, s.end(), borings.begin(), borings.end())) {
            project.CurrentSection = i;
            return i;
        }
    }
    for (int i = 0; i < kSectionCount; ++i) {
        std::vector<std::string>& s = project.Sections[static_cast<size_t>(i)];
        if (!s.empty()) continue;
        s.push_back(name.empty() ? SectionNameOf(borings) : std::move(name));
        s.insert(s.end(), borings.begin(), borings.end());
        project.CurrentSection = i;
        return i;
    }
    return -1;
}

}  // namespace nchi
