/*
 * Finds the folder of a boring delivery and gathers its borings, each with its exchange file, its
 * repeats and its laboratory samples. ReadDelivery settles the folder, lists the borings from the
 * index or, failing that, from the file names, then reads each file and last the laboratory lists.
 * The functions after it only use that result: they choose what to take, word what was left out
 * and place the borings on a plan. Borings are referred to by their position in Delivery::Borings,
 * so that list must not be reordered once SameAs is set.
 */
#include "core/formats/delivery.h"

#include <algorithm>
#include <map>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/base/number_format.h"
#include "core/base/strings.h"
#include "core/base/xml_reading.h"
#include "core/formats/lab_tests.h"

namespace nchi {

namespace {

namespace fs = std::filesystem;
using xmlread::cleanText;

constexpr std::string_view kIndexRootElement = "BORING";
constexpr std::string_view kBoringElement = "ボーリング情報";

// The elements of one boring the index gives, each a child of the element
// named first ("" for ボーリング情報 itself).
enum IndexField : size_t {
    // These values index both kIndexElements and fields_, so the table below must list its rows in
    // this order.
    kName, kSerial, kLonDeg, kLonMin, kLonSec, kLatDeg, kLatMin, kLatSec, kDatum, kHeight,
    kLength150, kLength200, kFile,
    kIndexFields
};
struct IndexElement {
    std::string_view parent, name;
};
constexpr std::array<IndexElement, kIndexFields> kIndexElements{{
    {"", "ボーリング名"},
    {"", "ボーリング連番"},
    {"経度", "経度_度"},
    {"経度", "経度_分"},
    {"経度", "経度_秒"},
    {"緯度", "緯度_度"},
    {"緯度", "緯度_分"},
    {"緯度", "緯度_秒"},
    {"", "測地系"},
    {"", "孔口標高"},
    {"", "掘進長"},    // 1.50
    {"", "総削孔長"},  // 2.00
    {"ボーリング交換用データ", "ボーリング交換用データファイル名"},
}};

// "BRG0150.DTD" -> "1.50"; empty for any other name.
std::string versionOfIndexDtd(std::string_view systemId) {
    const size_t slash = systemId.find_last_of("/\\");
    if (slash != std::string_view::npos) systemId.remove_prefix(slash + 1);
    // Upper case is used for the comparison, so "brg0200.dtd" is recognised as well.
    const std::string name = asciiUpper(systemId);
    if (name.size() != 11 || !name.starts_with("BRG") || !name.ends_with(".DTD")) return {};
    const std::string digits = name.substr(3, 4);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
    // The first two digits are read as one number, which drops a leading zero: "0150" gives 0 * 10
    // + 1 and then ".50".
    return std::to_string((digits[0] - '0') * 10 + (digits[1] - '0')) + "." + digits.substr(2);
}

// Blank text, text that is no number and infinite values all come out unset, so a caller cannot
// tell them apart.
std::optional<double> optionalNumberOf(const std::string& text) {
    const std::string t = cleanText(text);
    if (t.empty()) return std::nullopt;
    const auto v = parseNumber(t);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

// Reads the index with the same element reader as the exchange files, but keeps less state: one
// set of raw texts that is emptied when a boring opens and turned into a DeliveryBoring when it
// closes.
class IndexReader : public xmlread::ElementReader<IndexReader> {
public:
    using ElementReader::ElementReader;

    Status parse(std::string_view bytes, Delivery& out) {
        out_ = &out;
        if (Status st = read(bytes); !st) return st;
        if (!sawRoot_) return fail(std::string(kIndexRootElement) + "の要素がありません");
        // The version in the root's attribute wins. This relies on ParseDeliveryIndex having
        // cleared the field, or an earlier index's version would stay.
        if (out.IndexVersion.empty()) out.IndexVersion = doctypeVersion_;
        return Status::success();
    }

    Status fail(const std::string& reason, int line = 0) const {
        return Status::failureAt(path_, std::string(kNotDeliveryIndex) + "（" + reason + "）", line);
    }
    Status refusal(const std::string& reason) const { return fail(PositionText(line()) + ": " + reason, line()); }
    void doctype(std::string_view systemId) { doctypeVersion_ = versionOfIndexDtd(systemId); }

    void startElement(std::string_view name, const XML_Char** attrs) {
        if (depth() == 1) {
            if (name != kIndexRootElement) return stop("最上位の要素が" + std::string(kIndexRootElement) + "ではありません");
            sawRoot_ = true;
            for (const XML_Char** a = attrs; a[0] && a[1]; a += 2)
                if (std::string_view(a[0]) == "DTD_version") out_->IndexVersion = cleanText(a[1]);
            return;
        }
        // Only a ボーリング情報 directly under the root opens a boring. The texts are emptied here so
        // that an element missing in this boring does not show the previous one's value.
        if (depth() == 2 && name == kBoringElement) {
            inBoring_ = true;
            fields_ = {};
            return;
        }
        if (!inBoring_) return;
        // the depth below ボーリング情報: 1 for its children, 2 for theirs
        const size_t below = depth() - 2;
        // With the boring at depth 2, 経度_度 lies at depth 4, so below is 2 and its parent must be
        // 経度, while 測地系 lies at depth 3, so below is 1. The same name at any other place is
        // ignored.
        for (size_t f = 0; f < kIndexFields; ++f) {
            const IndexElement& e = kIndexElements[f];
            if (name != e.name) continue;
            if ((e.parent.empty() && below == 1) || (!e.parent.empty() && below == 2 && parent(1) == e.parent))
                collect(&fields_[f]);
        }
    }

    void endElement(std::string_view, size_t level) {
        // The level counts the root as 1, so only the end of the boring itself matches, not that
        // of its children.
        if (inBoring_ && level == 2) {
            inBoring_ = false;
            takeBoring();
        }
    }

private:
    // A value that is not a number (or a position out of range) is left
    // unset: the index only tells about the borings, their files hold the data.
    void takeBoring() {
        const auto text = [this](IndexField f) { return fields_[f].value_or(std::string()); };
        DeliveryBoring b;
        b.Name = cleanText(text(kName));
        b.Serial = cleanText(text(kSerial));
        // The three parts stand or fall together: one bad part leaves the whole angle unset.
        b.Longitude = DmsFromText(text(kLonDeg), text(kLonMin), text(kLonSec), 180);
        b.Latitude = DmsFromText(text(kLatDeg), text(kLatMin), text(kLatSec), 90);
        b.Datum = cleanText(text(kDatum));
        b.GroundHeight = optionalNumberOf(text(kHeight));
        // The element of 2.00 is tried first and that of 1.50 only when it gives no number, so the
        // index version need not be known here.
        b.Length = optionalNumberOf(text(kLength200));
        if (!b.Length) b.Length = optionalNumberOf(text(kLength150));
        b.FileName = cleanText(text(kFile));
        // Added even when the fields are blank. An entry without a file name is later marked as
        // Missing, so it is reported and not lost.
        out_->Borings.push_back(std::move(b));
    }

    Delivery* out_ = nullptr;
    std::string doctypeVersion_;
    bool sawRoot_ = false;
    bool inBoring_ = false;
    // Raw texts of the boring being read; unset means its element did not occur.
    std::array<std::optional<std::string>, kIndexFields> fields_;
};

// --- the folder ---------------------------------------------------------------

bool isDirectory(const fs::path& p) {
    // The form with an error code does not throw on file system errors: a path that cannot be
    // examined simply counts as no folder.
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The names in a folder, in byte order.
std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, and an error on the way ends the loop
    // with the names found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // The file system gives no fixed order; sorting makes the choice in findEntry the same on each
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

// The entry of a folder named `name` in any case, the same case first;
// empty when there is none.
std::string findEntry(const std::vector<std::string>& entries, std::string_view name) {
    // Where case matters, a folder may hold both spellings, so the exact one goes first. Otherwise
    // the first in the list wins: with "Data" and "data", asking for "DATA" finds "Data".
    if (std::find(entries.begin(), entries.end(), name) != entries.end()) return std::string(name);
    const std::string upper = asciiUpper(name);
    for (const std::string& e : entries)
        if (asciiUpper(e) == upper) return e;
    return {};
}

fs::path childFolder(const fs::path& folder, std::string_view name) {
    const std::string found = findEntry(entriesOf(folder), name);
    // An entry of the right name that is a plain file gives an empty path, just like a missing
    // one.
    if (found.empty() || !isDirectory(folder / found)) return {};
    return folder / found;
}

bool looksLikeBoringFolder(const fs::path& folder) {
    const std::vector<std::string> entries = entriesOf(folder);
    const std::string index = findEntry(entries, "BORING.XML");
    // Either sign is enough: the index alone, or a DATA folder without an index, which
    // ReadDelivery can still list by file names.
    if (!index.empty() && isRegularFile(folder / index)) return true;
    const std::string data = findEntry(entries, "DATA");
    return !data.empty() && isDirectory(folder / data);
}

// The BORING folder of a path given by the user; empty when it names none.
fs::path boringFolderOf(const fs::path& given) {
    if (isRegularFile(given)) {
        // Of single files only the index names a delivery; an exchange file given directly is
        // refused.
        if (asciiUpper(given.filename().string()) != "BORING.XML") return {};
        // A bare "BORING.XML" has no parent part, and an empty path would mean that nothing was
        // found, so the current folder is named instead.
        return given.parent_path().empty() ? fs::path(".") : given.parent_path();
    }
    if (!isDirectory(given)) return {};
    // The given folder is tried before its BORING subfolder, and the name DATA last, so a folder
    // called DATA that itself holds an index is used as it is.
    if (looksLikeBoringFolder(given)) return given;
    if (const fs::path b = childFolder(given, "BORING"); !b.empty() && looksLikeBoringFolder(b)) return b;
    if (asciiUpper(given.filename().string()) == "DATA") return given.parent_path();
    return {};
}

bool isExchangeFileName(const std::string& name) {
    const std::string upper = asciiUpper(name);
    // "BED" and ".XML" make seven characters, so more than seven asks for something between them:
    // "BED.XML" is refused and "BED0001.XML" accepted.
    return upper.size() > 7 && upper.starts_with("BED") && upper.ends_with(".XML");
}

// The last part of a file name as an index may write it ("DATA\BED0001.XML").
std::string baseName(const std::string& name) {
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The reason inside the exchange reader's failure text, without its
// heading: "3行目: not well-formed (invalid token)".
std::string problemOf(const FileError& e) {
    std::string text = FileErrorMessage(e);
    const std::string head = std::string(kNotBoringXml) + "（";
    // Failures without this heading, such as a file that is too large, are returned whole. The
    // closing bracket takes several bytes in UTF-8, which is why its length is computed and not
    // written as 1.
    if (text.starts_with(head) && text.ends_with("）"))
        text = text.substr(head.size(), text.size() - head.size() - std::string_view("）").size());
    return text;
}

// Reads the file of a boring; the identity of the boring it holds when it is readable.
std::optional<BoringIdentity> readFileOf(DeliveryBoring& b, const fs::path& dataFolder,
                                         const std::vector<std::string>& entries) {
    // Set first so that the early return leaves the right state. A file that yields no identity
    // takes no part in the search for repeats.
    b.state = DeliveryBoring::State::Missing;
    // Any folder the index writes before the name is ignored; the search goes only through the
    // entries of the DATA folder.
    const std::string found = b.FileName.empty() ? std::string() : findEntry(entries, baseName(b.FileName));
    if (found.empty() || !isRegularFile(dataFolder / found)) return std::nullopt;
    b.Path = fs::absolute(dataFolder / found).lexically_normal().string();
    std::string bytes;
    BoringXml xml;
    Status st = readBytesFile(b.Path, bytes, kMaxBoringXmlBytes);
    if (st) st = ParseBoringXml(bytes, b.Path, xml);
    if (!st) {
        b.state = DeliveryBoring::State::Unreadable;
        b.Problem = problemOf(st.error);
        return std::nullopt;
    }
    b.state = DeliveryBoring::State::Readable;
    b.DataVersion = xml.Version;
    // What the index says has priority, and the file only fills the gaps.
    if (b.Name.empty()) b.Name = xml.BoringName;
    // The position is replaced as a whole and with its datum, even when just one angle is missing,
    // so the two angles do not come from different sources.
    if ((!b.Latitude || !b.Longitude) && xml.Latitude && xml.Longitude) {
        b.Latitude = xml.Latitude;
        b.Longitude = xml.Longitude;
        b.Datum = xml.Datum;
    }
    if (!b.GroundHeight && xml.GroundHeight) b.GroundHeight = *xml.GroundHeight;
    b.WaterDepth = ShallowestWaterLevel(xml.WaterLevels);
    // Moved out only after the shallowest level was taken. IdentityOf below does not look at the
    // water levels, so the emptied list does not change the digest.
    b.WaterLevels = std::move(xml.WaterLevels);
    return IdentityOf(xml);
}

// The laboratory list of every boring, each file read once (a whole-survey
// list serves every boring).
void readLabListsOf(Delivery& out) {
    std::vector<std::string> names;
    // Names are added for unreadable borings and blank names too, because the links are matched to
    // the borings by position.
    for (const DeliveryBoring& b : out.Borings) names.push_back(b.FileName);
    const std::vector<LabLink> links = FindLabLists(out.BoringFolder, names, &out.LabIndexProblem);
    std::vector<std::pair<std::string, std::pair<Status, LabList>>> read;
    for (size_t i = 0; i < out.Borings.size() && i < links.size(); ++i) {
        DeliveryBoring& b = out.Borings[i];
        const LabLink& link = links[i];
        // Recorded before the path is looked at, so a problem is kept whether or not a list was
        // found.
        if (!link.Problem.empty()) b.LabLeftOut.push_back(link.Problem);
        if (link.Path.empty()) continue;
        // Failed reads are kept here as well: a broken list shared by ten borings is opened once
        // but reported for each of them.
        auto it = std::find_if(read.begin(), read.end(), [&](const auto& r) { return r.first == link.Path; });
        if (it == read.end()) {
            LabList list;
            Status st = ReadLabList(link.Path, list);
            read.emplace_back(link.Path, std::make_pair(std::move(st), std::move(list)));
            // Looked up again because adding an element may move the whole vector and make older
            // iterators invalid.
            it = read.end() - 1;
        }
        const auto& [st, list] = it->second;
        if (!st) {
            // The boring keeps an empty LabPath in this case, since the path is only filled in
            // after a successful read.
            b.LabLeftOut.push_back(baseName(link.Path) + ": " + FileErrorMessage(st.error));
            continue;
        }
        b.LabPath = link.Path;
        b.LabFolder = link.Folder;
        b.LabSamples = static_cast<int>(SamplesOf(list, link.Folder).size());
        for (const LeftOutSample& s : LeftOutOf(list, link.Folder))
            b.LabLeftOut.push_back("試料 " + (s.Number.empty() ? std::string("（番号なし）") : s.Number) + ": " + s.Reason);
    }
}

}  // namespace

Status ParseDeliveryIndex(std::string_view bytes, const std::string& path, Delivery& out) {
    // Only the version and the borings are reset; the folder and path fields that ReadDelivery has
    // already filled stay as they are.
    out.IndexVersion.clear();
    out.Borings.clear();
    if (bytes.size() > kMaxDeliveryIndexBytes) return Status::failure(path, msg::kTooLarge);
    IndexReader reader(path);
    Status st = reader.parse(bytes, out);
    // Borings read before the error are dropped, so the list is either that of the whole index or
    // empty.
    if (!st) out.Borings.clear();
    return st;
}

Status ReadDelivery(const std::string& path, Delivery& out, Progress* progress) {
    out = Delivery{};
    const fs::path boring = boringFolderOf(fs::path(path));
    if (boring.empty()) return Status::failure(path, kNoDelivery);
    out.BoringFolder = fs::absolute(boring).lexically_normal().string();
    const std::vector<std::string> top = entriesOf(boring);
    const fs::path data = childFolder(boring, "DATA");
    if (!data.empty()) out.DataFolder = fs::absolute(data).lexically_normal().string();
    // Listed once and passed on to each file lookup, which saves reading the folder again for
    // every boring.
    const std::vector<std::string> dataEntries = data.empty() ? std::vector<std::string>() : entriesOf(data);

    if (const std::string index = findEntry(top, "BORING.XML"); !index.empty() && isRegularFile(boring / index)) {
        out.IndexPath = fs::absolute(boring / index).lexically_normal().string();
        std::string bytes;
        Status st = readBytesFile(out.IndexPath, bytes, kMaxDeliveryIndexBytes);
        if (st) st = ParseDeliveryIndex(bytes, out.IndexPath, out);
        if (!st) {
            out.IndexProblem = FileErrorMessage(st.error);
            out.Borings.clear();
        }
    }
    // The file names are used when there is no index or it could not be read. An index that reads
    // well but lists no boring does not lead here.
    if (out.IndexPath.empty() || !out.IndexProblem.empty()) {
        // by file name, in any case
        std::vector<std::string> names = dataEntries;
        // Plain byte order would put "bed0002.xml" after "BED0010.XML"; comparing in upper case
        // puts it before. Names that differ only in case keep their byte order.
        std::stable_sort(names.begin(), names.end(),
                         [](const std::string& a, const std::string& b) { return asciiUpper(a) < asciiUpper(b); });
        for (const std::string& name : names)
            if (isExchangeFileName(name) && isRegularFile(data / name)) {
                DeliveryBoring b;
                b.FileName = name;
                out.Borings.push_back(std::move(b));
            }
        // With neither an index nor an exchange file the folder is no delivery. If there was an
        // index that could not be read, the call still succeeds and IndexProblem tells why the
        // list is empty.
        if (out.IndexPath.empty() && out.Borings.empty()) return Status::failure(path, kNoDelivery);
    }
    std::map<BoringIdentity, size_t> first;  // each boring's first file in the list
    for (size_t i = 0; i < out.Borings.size(); ++i) {
        // Asked before each file, with the number already done. A stop empties the result, so a
        // half-read delivery does not reach the caller.
        if (!GoOn(progress, "読み込み " + out.Borings[i].FileName, static_cast<std::int64_t>(i),
                  static_cast<std::int64_t>(out.Borings.size()))) {
            out = Delivery{};
            return Status::failure(path, msg::kCancelled);
        }
        // Nothing is inserted when the identity is already there, so each repeat points to the
        // first file and not to another repeat: if files 0, 2 and 5 hold one boring, both 2 and 5
        // get SameAs = 0.
        if (const std::optional<BoringIdentity> id = readFileOf(out.Borings[i], data, dataEntries))
            if (const auto [at, added] = first.try_emplace(*id, i); !added) out.Borings[i].SameAs = at->second;
    }
    readLabListsOf(out);
    return Status::success();
}

std::string UnusableReason(const Delivery& d, size_t index) {
    // An empty text otherwise means usable, so callers have to pass a valid index; ChooseBorings
    // does so through its loop.
    if (index >= d.Borings.size()) return {};
    const DeliveryBoring& b = d.Borings[index];
    switch (b.state) {
    case DeliveryBoring::State::Missing: return "ファイルがありません";
    case DeliveryBoring::State::Unreadable: return "読めません（" + b.Problem + "）";
    case DeliveryBoring::State::Readable: break;
    }
    // Checked after the state, so this is reached only for files that could be read.
    if (b.SameAs && *b.SameAs < d.Borings.size())
        return "重複（" + baseName(d.Borings[*b.SameAs].FileName) + " と同じボーリング）";
    return {};
}

DeliveryChoice ChooseBorings(const Delivery& d, size_t limit) {
    DeliveryChoice c;
    for (size_t i = 0; i < d.Borings.size(); ++i) {
        // Unusable borings do not use up the limit. With a limit of 2 and borings A, a missing
        // file, B and C, the indices 0 and 2 are taken, 1 is left out for its missing file and 3
        // with "3本目以降".
        if (std::string why = UnusableReason(d, i); !why.empty())
            c.LeftOut.emplace_back(i, std::move(why));
        else if (c.Taken.size() < limit)
            c.Taken.push_back(i);
        else
            c.LeftOut.emplace_back(i, std::to_string(limit + 1) + "本目以降");
    }
    return c;
}

std::string LeftOutText(const Delivery& d, const std::vector<std::pair<size_t, std::string>>& leftOut) {
    if (leftOut.empty()) return {};
    std::string text = "次のボーリングは取り込みませんでした。";
    for (const auto& [index, reason] : leftOut) {
        if (index >= d.Borings.size()) continue;
        const DeliveryBoring& b = d.Borings[index];
        // The boring's name comes first with the file name in brackets; without a name the file
        // name stands alone.
        std::string who = b.Name.empty() ? b.FileName : b.Name;
        if (!b.Name.empty() && !b.FileName.empty()) who += "（" + b.FileName + "）";
        text += "\n" + who + ": " + reason;
    }
    return text;
}

std::string LabLeftOutText(const Delivery& d, const std::vector<size_t>& taken) {
    std::string text;
    // This comes before the list of samples, as it explains how the lists were looked for.
    if (!d.LabIndexProblem.empty()) text = "土質試験の索引を読めないため、一覧表をボーリングの番号で探しました: " + d.LabIndexProblem;
    std::string lines;
    for (size_t index : taken) {
        if (index >= d.Borings.size()) continue;
        const DeliveryBoring& b = d.Borings[index];
        std::string who = b.Name.empty() ? b.FileName : b.Name;
        if (!b.Name.empty() && !b.FileName.empty()) who += "（" + b.FileName + "）";
        // Each entry brings its own line break in front, so the heading is added without one.
        for (const std::string& why : b.LabLeftOut) lines += "\n" + who + ": " + why;
    }
    // The break before the heading is needed only when the index text stands above it. With
    // nothing to report the result is empty.
    if (!lines.empty()) text += (text.empty() ? "" : "\n") + std::string("土質試験で取り込まなかったもの:") + lines;
    return text;
}

std::vector<std::optional<PlanPoint>> PlanPositions(const Delivery& d) {
    // A boring lacking either angle stays unset, but keeps its place, so the result can be indexed
    // like Borings.
    std::vector<std::optional<LatLon>> positions(d.Borings.size());
    for (size_t i = 0; i < d.Borings.size(); ++i)
        if (const DeliveryBoring& b = d.Borings[i]; b.Latitude && b.Longitude)
            positions[i] = LatLon{b.Latitude->decimal(), b.Longitude->decimal()};
    return PlanPositions(positions);
}

std::vector<std::optional<PlanPoint>> PlanPositions(const std::vector<std::optional<LatLon>>& positions) {
    // A plane tangent to a sphere of the mean earth radius at the mean
    // position (equirectangular): east = R·Δλ·cos φ0, north = R·Δφ. Over a
    // site of a few kilometres this differs from the ellipsoid by well under
    // one percent, far below what a plan of the borings shows.
    constexpr double kEarthRadius = 6371000.0;  // m
    constexpr double kRadian = 3.14159265358979323846 / 180.0;
    double sumLat = 0, sumLon = 0;
    size_t count = 0;
    for (const std::optional<LatLon>& p : positions)
        if (p) {
            sumLat += p->Latitude;
            sumLon += p->Longitude;
            ++count;
        }
    std::vector<std::optional<PlanPoint>> out(positions.size());
    // Without any position there is no mean, and the division below would be by zero.
    if (count == 0) return out;
    // Using the mean as origin puts the borings around (0, 0); a single boring lands exactly
    // there.
    const double lat0 = sumLat / static_cast<double>(count), lon0 = sumLon / static_cast<double>(count);
    const double cosLat0 = std::cos(lat0 * kRadian);
    for (size_t i = 0; i < positions.size(); ++i) {
        const std::optional<LatLon>& p = positions[i];
        if (!p) continue;
        // A difference of 0.001 degrees gives about 111.2 m to the north; to the east, at latitude
        // 35, it shrinks by cos 35° = 0.819 to about 91.1 m.
        out[i] = PlanPoint{kEarthRadius * (p->Longitude - lon0) * kRadian * cosLat0,
                           kEarthRadius * (p->Latitude - lat0) * kRadian};
    }
    return out;
}

}  // namespace nchi
