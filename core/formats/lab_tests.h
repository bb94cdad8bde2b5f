// The laboratory results of a delivered survey: the lists of the soil tests
// made on a boring's samples (TEST/STBnnnn.XML, one list per boring, or
// TEST/STLIST.XML, one list for the whole survey whose samples carry their
// boring's folder name), and the index of the test folder (TEST/GRNDTST.XML)
// that names each boring's list.
//
// Every layout the lists have been delivered in is read by the element
// names alone, wherever they stand inside a sample's 試験情報: a version
// not known here is read as the nearest known one would be. Values are
// often empty; −1 (any negative value) marks a value not determined, and
// −1 as 塑性指数 a non-plastic soil (NP).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/fileio.h"
#include "core/model/project.h"

namespace nchi {

// The largest list read (real ones are a few tens of kilobytes; an index
// with every data sheet a few hundred).
inline constexpr size_t kMaxLabListBytes = 16u * 1024u * 1024u;

// The failure texts of a list and of an index that cannot be read; the
// reason follows in brackets.
inline constexpr const char* kNotLabList = "土質試験結果一覧表として読めません";
inline constexpr const char* kNotLabIndex = "GRNDTST.XML として読めません";

// The file names of a test folder.
inline constexpr const char* kLabIndexName = "GRNDTST.XML";
inline constexpr const char* kWholeSurveyListName = "STLIST.XML";

// One value of a sample: the text as the file gives it (white space
// trimmed) and its number; both empty when the file gives none, or gives
// one that is not a number or not determined (negative).
struct LabValue {
    std::string Text;
    std::optional<double> Value;

    bool given() const { return Value.has_value(); }
    bool operator==(const LabValue&) const = default;
};

struct LabSample {
    std::string Number;  // 試料番号
    // フォルダ名 of the boring the sample is of, where the sample names it
    // (a whole-survey list); empty otherwise
    std::string Folder;
    LabValue Top, Bottom;                      // 上端深度, 下端深度 (m)
    LabValue WetDensity;                       // 湿潤密度 ρt (g/cm3)
    LabValue Stone, Gravel, Sand, Silt, Clay;  // 石分, 礫分, 砂分, シルト分, 粘土分 (%)
    LabValue MaxGrain, D50, D10;               // 最大粒径, D50, D10 (mm)
    LabValue LiquidLimit, PlasticLimit, Ip;    // 液性限界, 塑性限界, 塑性指数
    bool NonPlastic = false;                   // 塑性指数 −1 (or NP): Ip stays empty
    std::string ClassName, ClassSymbol;        // 地盤材料の分類名, 分類記号
    LabValue Qu;  // 一軸圧縮強さ (kN/m2); of several specimens the first determined

    // The fines content (%): シルト分 + 粘土分 where either is given (the
    // other counting 0); else 100 − 石分 − 礫分 − 砂分 where 礫分 or 砂分 is
    // given (a sieve analysis alone); else none. Kept within 0..100.
    std::optional<double> Fc() const;
    // The depths the sample is placed by: both ends, or the one given for
    // both; none without a depth.
    std::optional<double> TopDepth() const;
    std::optional<double> BottomDepth() const;
    // "NP" for a non-plastic soil, else Ip's text.
    std::string IpText() const;

    bool operator==(const LabSample&) const = default;
};

// A sample the reader did not take, and why.
struct LeftOutSample {
    std::string Folder;  // as LabSample::Folder
    std::string Number;
    std::string Reason;
};

struct LabList {
    std::string Version;  // DTD_version ("3.00"), else from the DTD's name
    // フォルダ名 of the list's heading (a list of one boring); empty when none
    std::string Folder;
    // The samples carry their boring's folder name (STLIST.XML).
    bool WholeSurvey = false;
    std::vector<LabSample> Samples;  // in the file's order
    std::vector<LeftOutSample> LeftOut;
};

// Reads a list from its bytes (the encodings of the boring exchange data;
// no DTD or entity is loaded, entity declarations are refused, nesting and
// size are bounded). A sample without any depth is left out with its
// reason. A failure says the reason and the line and leaves no sample.
Status ParseLabList(std::string_view bytes, const std::string& path, LabList& out);
Status ReadLabList(const std::string& path, LabList& out);

// The samples of one boring in a list: of a whole-survey list those whose
// folder name is `folder` (in any case; every sample when `folder` is
// empty), of a boring's own list all of them. The same of the left-out ones.
std::vector<LabSample> SamplesOf(const LabList& list, std::string_view folder);
std::vector<LeftOutSample> LeftOutOf(const LabList& list, std::string_view folder);

// --- the index ------------------------------------------------------------------

struct LabIndexEntry {
    std::string Folder;      // フォルダ名 (BRGnnnn)
    std::string BoringFile;  // ボーリング交換用データファイル名 (BEDnnnn.XML)
    std::string ListFile;    // 土質試験結果一覧表データファイル名 (STBnnnn.XML, from 2.00)
};
struct LabIndex {
    std::string Version;  // "1.20", "2.00"
    std::vector<LabIndexEntry> Entries;  // one per 試験情報, in order
};
Status ParseLabIndex(std::string_view bytes, const std::string& path, LabIndex& out);

// --- a boring's list in a delivered folder ------------------------------------------

// Where the laboratory results of one boring are: the list file and the
// folder name selecting its samples there. A boring for which the folder
// has no list has neither; `Problem` says why when a list was named but
// cannot be found ("STB0009.XML がありません").
struct LabLink {
    std::string Path;
    std::string Folder;
    std::string Problem;
};

// The TEST folder beside a BORING folder's DATA, found in any case; empty
// when there is none.
std::string LabFolderOf(const std::string& boringFolder);

// The list of each exchange file (by its name, BEDnnnn.XML) in a BORING
// folder. With the index: the list it names for the boring (its entry
// naming the exchange file, else an entry naming none whose folder is
// BRGnnnn), or, where it names no list (1.20), STLIST.XML with the
// boring's folder name. Without it
// (or for a boring it does not list): STBnnnn.XML of BEDnnnn.XML, else
// STLIST.XML with the folder name BRGnnnn. `indexProblem` receives why an
// index there could not be read (its borings are then matched by number).
std::vector<LabLink> FindLabLists(const std::string& boringFolder, const std::vector<std::string>& exchangeFiles,
                                  std::string* indexProblem = nullptr);

// The same for one exchange file named by its path (…/BORING/DATA/BEDnnnn.XML):
// its folder's TEST list, when there is one.
LabLink FindLabListOf(const std::string& exchangeFilePath);

// The laboratory list of a boring slot without one, found beside its
// exchange file (its N-value file, else its stratum file); false when the
// slot has a list already or none is found.
bool FillBlankLabList(BoringSlot& slot);
// The same for every slot; the slots filled (0..19).
std::vector<int> FillBlankLabLists(NchiProject& project);

// A laboratory list a project names that is not on disk (a project folder
// moved with its delivered folder) replaced by the list beside the slot's
// exchange file, where there is one: the slots' lists, as named and as found.
struct MovedLabList {
    int Slot = 0;
    std::string Named, Found;
};
std::vector<MovedLabList> FindMovedLabLists(NchiProject& project);

}  // namespace nchi
