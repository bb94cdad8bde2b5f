/*
 * Reads soil test lists and the index of a test folder, and works out which list belongs to which
 * boring. Bytes pass through an XML reader that gathers the texts of one sample or entry and
 * converts them when its element closes; a failed parse hands back an empty result. FindLabLists
 * ties exchange files to lists, from the index first and from the number in the file name
 * otherwise. The slot functions at the end store the list path together with the folder name,
 * which SamplesOf later needs to pick one boring's samples out of a list covering the whole
 * survey.
 */
#include "core/formats/lab_tests.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <filesystem>
#include <system_error>

#include "core/base/file_kind.h"
#include "core/base/number_format.h"
#include "core/base/strings.h"
#include "core/base/xml_reading.h"

namespace nchi {

namespace {

namespace lfs = std::filesystem;

constexpr std::string_view kListRoot = "SOILTESTLIST";
constexpr std::string_view kLabIndexRoot = "GRNDTEST";
constexpr std::string_view kSampleElement = "試験情報";
constexpr std::string_view kFolderElement = "フォルダ名";

// The values of a sample, by their element names (the same in 2.10, 3.00
// and 4.00; 2.10 keeps the number and depths in 位置情報, the later ones in
// 試料情報, which the reader does not mind).
enum SampleField : size_t {
    kNumber, kFolder, kTop, kBottom, kWetDensity, kStone, kGravel, kSand, kSilt, kClay, kMaxGrain, kD50, kD10,
    kLiquidLimit, kPlasticLimit, kIp, kClassName, kClassSymbol, kQu,
    kSampleFields
};
// Indexed by SampleField, so the order here and in the enum must change together. Too few names
// would still compile and leave empty ones at the end.
constexpr std::array<std::string_view, kSampleFields> kSampleElements{
    "試料番号", "フォルダ名", "上端深度", "下端深度", "湿潤密度", "石分", "礫分", "砂分", "シルト分", "粘土分",
    "最大粒径", "D50", "D10", "液性限界", "塑性限界", "塑性指数", "地盤材料の分類名", "分類記号", "一軸圧縮強さ",
};

// Full-width digits, point and signs as their ASCII forms (a list typed by
// hand may hold them).
std::string labAsciiNumber(std::string_view t) {
    // Two different minus characters both become '-'. The entries are multi-byte UTF-8, so they
    // are compared as prefixes, not as single characters.
    static constexpr std::array<std::pair<std::string_view, char>, 5> kWide{{
        {"．", '.'}, {"－", '-'}, {"−", '-'}, {"＋", '+'}, {"ｅ", 'e'},
    }};
    std::string out;
    for (size_t i = 0; i < t.size();) {
        // "０".."９": EF BC 90..99
        if (i + 2 < t.size() && static_cast<unsigned char>(t[i]) == 0xEF && static_cast<unsigned char>(t[i + 1]) == 0xBC &&
            static_cast<unsigned char>(t[i + 2]) >= 0x90 && static_cast<unsigned char>(t[i + 2]) <= 0x99) {
            // The last byte carries the digit: "５" is EF BC 95, and 0x95 - 0x90 = 5 gives '5'.
            out += static_cast<char>('0' + (static_cast<unsigned char>(t[i + 2]) - 0x90));
            i += 3;
            continue;
        }
        bool wide = false;
        for (const auto& [w, c] : kWide)
            if (t.substr(i).starts_with(w)) {
                out += c;
                i += w.size();
                wide = true;
                break;
            }
        // Other text is copied byte by byte. A match cannot start inside a character, because
        // UTF-8 lead and continuation bytes do not overlap.
        if (!wide) out += t[i++];
    }
    return out;
}

// A value as the file gives it: empty, not a number, not finite or
// negative (not determined) give none.
LabValue labValueOf(std::string_view text) {
    const std::string t = labAsciiNumber(xmlread::cleanText(text));
    if (t.empty()) return {};
    const std::optional<double> v = parseNumber(t);
    // Zero is a value, a negative is not. The text is returned beside the number so that its
    // written precision survives: "１２．０" gives "12.0" and 12.
    if (!v || !std::isfinite(*v) || *v < 0) return {};
    return {t, *v};
}

// Looks at the same raw text as labValueOf, but for what that function drops: a mark such as "np",
// or the value -1 in any notation parseNumber accepts, such as "-1.0".
bool labIsNonPlastic(std::string_view text) {
    const std::string t = asciiUpper(labAsciiNumber(xmlread::cleanText(text)));
    if (t == "NP" || t == "Ｎ．Ｐ．" || t == "ＮＰ" || t == "N.P." || t == "N.P") return true;
    const std::optional<double> v = t.empty() ? std::nullopt : parseNumber(t);
    return v && *v == -1.0;
}

// "ST0300.DTD" -> "3.00", "GTST0120.DTD" -> "1.20"; empty for any other name.
std::string labVersionOfDtd(std::string_view systemId, std::string_view prefix) {
    const size_t slash = systemId.find_last_of("/\\");
    if (slash != std::string_view::npos) systemId.remove_prefix(slash + 1);
    const std::string name = asciiUpper(systemId);
    // The 8 is four digits plus ".DTD". With the exact length checked first, the substr below
    // cannot run short.
    if (name.size() != prefix.size() + 8 || !name.starts_with(prefix) || !name.ends_with(".DTD")) return {};
    const std::string digits = name.substr(prefix.size(), 4);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
    // Going through a number drops the leading zero of the major part: "0210" gives 0 * 10 + 2 and
    // "10", so "2.10", while "1020" would give "10.20".
    return std::to_string((digits[0] - '0') * 10 + (digits[1] - '0')) + "." + digits.substr(2);
}

bool sameFolderName(std::string_view a, std::string_view b) { return asciiUpper(a) == asciiUpper(b); }

// The base class takes this class as its template argument and drives the handlers below while
// read() runs. Flags such as sawRoot_ are not reset by parse, so a new reader is needed for each
// list.
class ListReader : public xmlread::ElementReader<ListReader> {
public:
    using ElementReader::ElementReader;

    Status parse(std::string_view bytes, LabList& out) {
        out_ = &out;
        if (Status st = read(bytes); !st) return st;
        if (!sawRoot_) return fail(std::string(kListRoot) + "の要素がありません");
        // The DTD_version attribute of the root wins; the version in the DOCTYPE name is kept
        // aside and used when the attribute is absent or empty.
        if (out.Version.empty()) out.Version = doctypeVersion_;
        if (listFolder_) out.Folder = xmlread::cleanText(*listFolder_);
        return Status::success();
    }

    Status fail(const std::string& reason, int line = 0) const {
        return Status::failureAt(path_, std::string(kNotLabList) + "（" + reason + "）", line);
    }
    Status refusal(const std::string& reason) const { return fail(PositionText(line()) + ": " + reason, line()); }
    void doctype(std::string_view systemId) { doctypeVersion_ = labVersionOfDtd(systemId, "ST"); }

    void startElement(std::string_view name, const XML_Char** attrs) {
        if (depth() == 1) {
            if (name != kListRoot) return stop("最上位の要素が" + std::string(kListRoot) + "ではありません");
            sawRoot_ = true;
            for (const XML_Char** a = attrs; a[0] && a[1]; a += 2)
                if (std::string_view(a[0]) == "DTD_version") out_->Version = xmlread::cleanText(a[1]);
            return;
        }
        // The same element フォルダ名 means two things: outside a sample it names the folder of the
        // list, inside one it names the folder of that sample. This branch handles the outside
        // case.
        if (!inSample_) {
            if (name == kSampleElement) {
                inSample_ = true;
                // Samples are recognised at any level below the root, so the level is remembered
                // for endElement to tell the sample's own end from that of its children.
                sampleDepth_ = depth();
                // Without this, a field absent from this sample would take over the text of the
                // previous one.
                for (auto& texts : texts_) texts.clear();
            } else if (name == kFolderElement && !listFolder_) {
                collect(&listFolder_);
            }
            return;
        }
        // Fields are matched by name at any depth inside the sample. Repeated ones are all kept,
        // and the choice between them is left to text() and value().
        for (size_t f = 0; f < kSampleFields; ++f)
            if (name == kSampleElements[f]) {
                texts_[f].emplace_back();
                collect(&texts_[f].back());
                return;
            }
    }

    void endElement(std::string_view, size_t level) {
        if (inSample_ && level == sampleDepth_) {
            inSample_ = false;
            takeSample();
        }
    }

private:
    // The first text of a field that is not empty.
    std::string text(SampleField f) const {
        for (const auto& t : texts_[f])
            if (t) {
                std::string c = xmlread::cleanText(*t);
                if (!c.empty()) return c;
            }
        return {};
    }
    // The first value of a field that is determined.
    LabValue value(SampleField f) const {
        // Skips occurrences that hold no usable value instead of stopping at the first: "-1"
        // followed by "12.5" gives 12.5.
        for (const auto& t : texts_[f])
            if (t)
                if (LabValue v = labValueOf(*t); v.given()) return v;
        return {};
    }

    void takeSample() {
        LabSample s;
        s.Number = text(kNumber);
        s.Folder = text(kFolder);
        // The mere presence of the element counts, even when it is empty, and one such sample
        // marks the entire list. It is set before the depth check below, so a sample that gets
        // left out still counts.
        if (!texts_[kFolder].empty()) out_->WholeSurvey = true;
        s.Top = value(kTop);
        s.Bottom = value(kBottom);
        s.WetDensity = value(kWetDensity);
        s.Stone = value(kStone);
        s.Gravel = value(kGravel);
        s.Sand = value(kSand);
        s.Silt = value(kSilt);
        s.Clay = value(kClay);
        s.MaxGrain = value(kMaxGrain);
        s.D50 = value(kD50);
        s.D10 = value(kD10);
        s.LiquidLimit = value(kLiquidLimit);
        s.PlasticLimit = value(kPlasticLimit);
        s.Ip = value(kIp);
        // A determined index takes precedence over a non-plastic mark, so NonPlastic and a given
        // Ip do not occur together in a sample read here.
        if (!s.Ip.given())
            for (const auto& t : texts_[kIp])
                if (t && labIsNonPlastic(*t)) s.NonPlastic = true;
        s.ClassName = text(kClassName);
        s.ClassSymbol = text(kClassSymbol);
        s.Qu = value(kQu);
        // TopDepth falls back to the bottom depth, so a sample is left out when neither depth is
        // given. Its folder goes with it so that LeftOutOf can assign it to a boring.
        if (!s.TopDepth()) {
            out_->LeftOut.push_back({s.Folder, s.Number, "深度がありません"});
            return;
        }
        out_->Samples.push_back(std::move(s));
    }

    // Owned by the caller of parse, and set before read() because the handlers write through it.
    LabList* out_ = nullptr;
    std::string doctypeVersion_;
    bool sawRoot_ = false;
    bool inSample_ = false;
    size_t sampleDepth_ = 0;
    std::optional<std::string> listFolder_;
    // every occurrence of each field in the sample (a deque: a text being
    // collected keeps its place while others are added)
    std::array<std::deque<std::optional<std::string>>, kSampleFields> texts_;
};

enum LabIndexField : size_t { kLabFolder, kLabBoring, kLabList, kLabIndexFields };
// Same order as LabIndexField, which indexes both this table and fields_.
constexpr std::array<std::string_view, kLabIndexFields> kLabIndexElements{
    "フォルダ名", "ボーリング交換用データファイル名", "土質試験結果一覧表データファイル名"};

// Stricter about levels than ListReader: an entry must sit directly under the root and its fields
// directly under the entry. Like that reader, it serves for one parse.
class LabIndexReader : public xmlread::ElementReader<LabIndexReader> {
public:
    using ElementReader::ElementReader;

    Status parse(std::string_view bytes, LabIndex& out) {
        out_ = &out;
        if (Status st = read(bytes); !st) return st;
        if (!sawRoot_) return fail(std::string(kLabIndexRoot) + "の要素がありません");
        if (out.Version.empty()) out.Version = doctypeVersion_;
        return Status::success();
    }

    Status fail(const std::string& reason, int line = 0) const {
        return Status::failureAt(path_, std::string(kNotLabIndex) + "（" + reason + "）", line);
    }
    Status refusal(const std::string& reason) const { return fail(PositionText(line()) + ": " + reason, line()); }
    void doctype(std::string_view systemId) { doctypeVersion_ = labVersionOfDtd(systemId, "GTST"); }

    void startElement(std::string_view name, const XML_Char** attrs) {
        if (depth() == 1) {
            if (name != kLabIndexRoot) return stop("最上位の要素が" + std::string(kLabIndexRoot) + "ではありません");
            sawRoot_ = true;
            for (const XML_Char** a = attrs; a[0] && a[1]; a += 2)
                if (std::string_view(a[0]) == "DTD_version") out_->Version = xmlread::cleanText(a[1]);
            return;
        }
        if (depth() == 2 && name == kSampleElement) {
            inEntry_ = true;
            // Clears the names of the previous entry, which would otherwise show up in an entry
            // that omits them and tie a boring to the wrong list.
            fields_ = {};
            return;
        }
        if (!inEntry_ || depth() != 3) return;
        // The first occurrence of a field is kept; later ones are ignored.
        for (size_t f = 0; f < kLabIndexFields; ++f)
            if (name == kLabIndexElements[f] && !fields_[f]) collect(&fields_[f]);
    }

    void endElement(std::string_view, size_t level) {
        if (!inEntry_ || level != 2) return;
        inEntry_ = false;
        // An absent field and an empty one both end up as an empty string, which FindLabLists
        // treats as "not named".
        const auto text = [this](LabIndexField f) { return xmlread::cleanText(fields_[f].value_or(std::string())); };
        out_->Entries.push_back({text(kLabFolder), text(kLabBoring), text(kLabList)});
    }

private:
    LabIndex* out_ = nullptr;
    std::string doctypeVersion_;
    bool sawRoot_ = false;
    bool inEntry_ = false;
    std::array<std::optional<std::string>, kLabIndexFields> fields_;
};

// --- the folder ---------------------------------------------------------------

bool labIsFile(const lfs::path& p) {
    // The error_code form reports a missing or inaccessible path as false instead of throwing.
    std::error_code ec;
    return lfs::is_regular_file(p, ec);
}

// A folder that is absent or cannot be opened gives an empty list. Sorting makes the any-case
// match in labEntry independent of the order in which the file system returns names.
std::vector<std::string> labEntriesOf(const lfs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (lfs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The entry named `name` in any case, the same case first; empty when none.
std::string labEntry(const std::vector<std::string>& entries, std::string_view name) {
    // Where the file system tells case apart, "TEST" and "test" can exist side by side, so the
    // exact name is preferred over the first any-case match.
    if (std::find(entries.begin(), entries.end(), name) != entries.end()) return std::string(name);
    const std::string upper = asciiUpper(name);
    for (const std::string& e : entries)
        if (asciiUpper(e) == upper) return e;
    return {};
}

// The last part of a name as an index may write it ("DATA\BED0001.XML").
std::string labBaseName(const std::string& name) {
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The digits of "BED0001.XML" ("0001"); empty when the name has none.
std::string labNumberOf(const std::string& fileName) {
    // Cuts the extension, then walks back over the trailing digits: "BED0001" stops after "BED"
    // and gives "0001". Leading zeros stay because the number is later joined into names such as
    // "BRG0001", and digits further forward are ignored.
    std::string base = asciiUpper(labBaseName(fileName));
    if (const size_t dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
    size_t start = base.size();
    while (start > 0 && base[start - 1] >= '0' && base[start - 1] <= '9') --start;
    return base.substr(start);
}

std::string labAbsolute(const lfs::path& p) { return lfs::absolute(p).lexically_normal().string(); }

}  // namespace

// --- a sample ------------------------------------------------------------------

std::optional<double> LabSample::Fc() const {
    // Percentage of silt and clay. Their sum is preferred, with a missing one counted as 0;
    // otherwise it is what stone, gravel and sand leave of 100: gravel 12.5 and sand 46.1 give
    // 41.4. Stone alone gives nothing. The clamp catches rounded fractions that add up to more
    // than 100, such as 40.2 + 60.0, which would give -0.2.
    std::optional<double> fc;
    if (Silt.given() || Clay.given()) {
        fc = Silt.Value.value_or(0) + Clay.Value.value_or(0);
    } else if (Gravel.given() || Sand.given()) {
        fc = 100 - Stone.Value.value_or(0) - Gravel.Value.value_or(0) - Sand.Value.value_or(0);
    }
    if (!fc) return std::nullopt;
    // the decimal the fractions add up to (13.8 + 27.6 is 41.4)
    return std::clamp(significantDecimal(*fc), 0.0, 100.0);
}

// A sample with a single depth counts as lying at that depth: with only a bottom of 3.5, both
// functions return 3.5.
std::optional<double> LabSample::TopDepth() const { return Top.given() ? Top.Value : Bottom.Value; }
std::optional<double> LabSample::BottomDepth() const { return Bottom.given() ? Bottom.Value : Top.Value; }

std::string LabSample::IpText() const { return NonPlastic ? std::string("NP") : Ip.Text; }

// --- a list ----------------------------------------------------------------------

Status ParseLabList(std::string_view bytes, const std::string& path, LabList& out) {
    // Cleared at the start and again on failure, so the caller sees neither old samples nor those
    // read before the error.
    out = LabList{};
    if (bytes.size() > kMaxLabListBytes) return Status::failure(path, msg::kTooLarge);
    ListReader reader(path);
    Status st = reader.parse(bytes, out);
    if (!st) out = LabList{};
    return st;
}

Status ReadLabList(const std::string& path, LabList& out) {
    out = LabList{};
    std::string bytes;
    if (Status st = readBytesFile(path, bytes, kMaxLabListBytes); !st) return st;
    return ParseLabList(bytes, path, out);
}

// The folder matters only for a list covering the whole survey. There, a sample without a folder
// name matches no boring; with an empty `folder`, or a list for a single boring, all samples are
// returned.
std::vector<LabSample> SamplesOf(const LabList& list, std::string_view folder) {
    if (!list.WholeSurvey || folder.empty()) return list.Samples;
    std::vector<LabSample> out;
    for (const LabSample& s : list.Samples)
        if (sameFolderName(s.Folder, folder)) out.push_back(s);
    return out;
}

// Follows the same rule as SamplesOf, so that the samples taken and those left out refer to the
// same boring. Change both together.
std::vector<LeftOutSample> LeftOutOf(const LabList& list, std::string_view folder) {
    if (!list.WholeSurvey || folder.empty()) return list.LeftOut;
    std::vector<LeftOutSample> out;
    for (const LeftOutSample& s : list.LeftOut)
        if (sameFolderName(s.Folder, folder)) out.push_back(s);
    return out;
}

Status ParseLabIndex(std::string_view bytes, const std::string& path, LabIndex& out) {
    out = LabIndex{};
    if (bytes.size() > kMaxLabListBytes) return Status::failure(path, msg::kTooLarge);
    LabIndexReader reader(path);
    Status st = reader.parse(bytes, out);
    if (!st) out = LabIndex{};
    return st;
}

// --- a delivered folder -------------------------------------------------------------

std::string LabFolderOf(const std::string& boringFolder) {
    const lfs::path boring(boringFolder);
    const std::string test = labEntry(labEntriesOf(boring), "TEST");
    std::error_code ec;
    // A plain file named TEST is not accepted as the folder.
    if (test.empty() || !lfs::is_directory(boring / test, ec)) return {};
    return labAbsolute(boring / test);
}

// Returns one link per exchange file, in the same order, with an empty Path where no list was
// found. The list named in the index comes first, then the one with the boring's number, then the
// whole-survey list. For BED0003.XML the number is "0003", the folder BRG0003 and the list
// STB0003.XML.
std::vector<LabLink> FindLabLists(const std::string& boringFolder, const std::vector<std::string>& exchangeFiles,
                                  std::string* indexProblem) {
    std::vector<LabLink> links(exchangeFiles.size());
    if (indexProblem) indexProblem->clear();
    const std::string folder = LabFolderOf(boringFolder);
    if (folder.empty()) return links;
    const lfs::path test(folder);
    const std::vector<std::string> entries = labEntriesOf(test);
    // Drops any directory part and looks the rest up among the entries of the test folder, so a
    // name resolves to a regular file directly in it or to an empty string.
    const auto fileNamed = [&](const std::string& name) -> std::string {
        const std::string found = name.empty() ? std::string() : labEntry(entries, labBaseName(name));
        return !found.empty() && labIsFile(test / found) ? labAbsolute(test / found) : std::string();
    };
    const std::string wholeSurvey = fileNamed(kWholeSurveyListName);

    LabIndex index;
    if (const std::string indexPath = fileNamed(kLabIndexName); !indexPath.empty()) {
        std::string bytes;
        Status st = readBytesFile(indexPath, bytes, kMaxLabListBytes);
        if (st) st = ParseLabIndex(bytes, indexPath, index);
        // The search goes on after a failure: the index is then empty, and the loop below works
        // from the numbers alone.
        if (!st && indexProblem) *indexProblem = FileErrorMessage(st.error);
    }

    for (size_t i = 0; i < exchangeFiles.size(); ++i) {
        LabLink& link = links[i];
        const std::string base = labBaseName(exchangeFiles[i]);
        const std::string number = labNumberOf(base);
        // the entry naming the exchange file, else one naming no exchange file
        // whose folder is the boring's by number
        auto entry = std::find_if(index.Entries.begin(), index.Entries.end(), [&](const LabIndexEntry& e) {
            return !e.BoringFile.empty() && asciiUpper(labBaseName(e.BoringFile)) == asciiUpper(base);
        });
        // An entry that names a different exchange file is not taken here even if its folder
        // carries this boring's number; the file name in the index outranks the folder name.
        if (entry == index.Entries.end() && !number.empty())
            entry = std::find_if(index.Entries.begin(), index.Entries.end(), [&](const LabIndexEntry& e) {
                return e.BoringFile.empty() && sameFolderName(e.Folder, "BRG" + number);
            });
        if (entry != index.Entries.end()) {
            link.Folder = !entry->Folder.empty() ? entry->Folder : number.empty() ? std::string() : "BRG" + number;
            if (!entry->ListFile.empty()) {
                link.Path = fileNamed(entry->ListFile);
                // A list that is named but absent is reported, and `continue` skips the fallbacks,
                // so another list does not silently take its place. The folder stays set in this
                // case.
                if (link.Path.empty()) link.Problem = labBaseName(entry->ListFile) + " がありません";
                continue;
            }
        } else if (!number.empty()) {
            link.Folder = "BRG" + number;
        }
        // Reached without an index entry, or with one that names no list.
        if (!number.empty()) link.Path = fileNamed("STB" + number + ".XML");
        // In the shared list, link.Folder is what separates this boring's samples from the others.
        if (link.Path.empty()) link.Path = wholeSurvey;
        // A folder name selects nothing without a list, so the link is returned blank.
        if (link.Path.empty()) link.Folder.clear();
    }
    return links;
}

// Takes the parent of the file's directory as the boring folder: "X/DATA/BED0001.XML" searches
// "X/TEST". For "DATA/BED0001.XML" that parent is empty and "." stands in for it; a bare file name
// gives an empty link. An index problem is not passed on.
LabLink FindLabListOf(const std::string& exchangeFilePath) {
    const lfs::path file(exchangeFilePath);
    const lfs::path data = file.parent_path();
    if (data.empty()) return {};
    const std::vector<LabLink> links =
        FindLabLists(data.parent_path().empty() ? std::string(".") : data.parent_path().string(),
                     {file.filename().string()});
    return links.front();
}

// Tries the N-value file before the stratum file and returns true when a list was set. Path and
// folder are written together, and the slot is unchanged when the result is false.
bool FillBlankLabList(BoringSlot& slot) {
    if (!slot.LabFile.empty()) return false;
    for (const std::string* file : {&slot.NFile, &slot.ClmFile}) {
        if (file->empty() || FileKindOf(*file) != FileKind::ExchangeXml) continue;
        const LabLink link = FindLabListOf(*file);
        if (link.Path.empty()) continue;
        slot.LabFile = link.Path;
        slot.LabFolder = link.Folder;
        return true;
    }
    return false;
}

std::vector<MovedLabList> FindMovedLabLists(NchiProject& project) {
    std::vector<MovedLabList> moved;
    for (size_t f = 0; f < kSlotCount; ++f) {
        BoringSlot& slot = project.Borings[f];
        if (slot.LabFile.empty() || labIsFile(slot.LabFile)) continue;
        // Works on a copy with LabFile blanked, since FillBlankLabList refuses a slot that has
        // one. If nothing is found, the project keeps its old path.
        BoringSlot found = slot;
        found.LabFile.clear();
        if (!FillBlankLabList(found)) continue;
        // Recorded before the slot is overwritten, while the old path is still there.
        moved.push_back({static_cast<int>(f), slot.LabFile, found.LabFile});
        slot.LabFile = found.LabFile;
        slot.LabFolder = found.LabFolder;
    }
    return moved;
}

// Returns the zero-based numbers of the slots that gained a list; slots that already name one are
// left alone, even if that file no longer exists.
std::vector<int> FillBlankLabLists(NchiProject& project) {
    std::vector<int> filled;
    for (size_t f = 0; f < kSlotCount; ++f)
        if (FillBlankLabList(project.Borings[f])) filled.push_back(static_cast<int>(f));
    return filled;
}

}  // namespace nchi
