// A delivered boring folder (BORING/ with the index BORING.XML and
// DATA/BEDnnnn.XML, one exchange data file per boring) taken in as a whole:
// the borings it lists, where they are, which of their files can be read,
// and the project made of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/boring_xml.h"  // DmsAngle
#include "core/base/fileio.h"
#include "core/base/progress.h"
#include "core/model/project.h"

namespace nchi {

// The largest index file read (real ones are a few kilobytes).
inline constexpr size_t kMaxDeliveryIndexBytes = 4u * 1024u * 1024u;

// The failure text of an index that cannot be read; the reason follows in
// brackets.
inline constexpr const char* kNotDeliveryIndex = "BORING.XML として読めません";
// The failure text of a path that names no delivery folder.
inline constexpr const char* kNoDelivery = "ボーリング交換用データのフォルダが見つかりません";

struct DeliveryBoring {
    enum class State { Readable, Missing, Unreadable };

    std::string Name;    // ボーリング名
    std::string Serial;  // ボーリング連番
    std::optional<DmsAngle> Latitude, Longitude;  // from the index, else from the file
    std::string Datum;                            // 測地系 as read
    std::optional<double> GroundHeight;           // 孔口標高, m
    std::optional<double> Length;                 // 掘進長 (1.50) or 総削孔長 (2.00), m
    std::string FileName;  // the exchange file as the index names it (or as found)
    std::string Path;      // the file found in DATA/ (matched in any case); empty when absent
    std::string DataVersion;  // the exchange data's version ("3.00"); empty when not read
    State state = State::Missing;
    std::string Problem;  // why the file cannot be read (Unreadable): "3行目: …"
    // 孔内水位 of the file, and the shallowest level as the boring's groundwater depth
    std::vector<BoringXml::WaterLevel> WaterLevels;
    std::optional<double> WaterDepth;
    // A readable file that holds the same boring (IdentityOf) as the file of
    // an earlier boring of the list: that boring's index. Not taken.
    std::optional<size_t> SameAs;
    // The laboratory list of the boring in TEST/ (empty when the folder has
    // none for it), the folder name that selects its samples there, how
    // many samples it gives the boring and what of it could not be taken
    // ("STB0009.XML がありません", "試料 B-1-3: 深度がありません", "読めません（…）").
    std::string LabPath, LabFolder;
    int LabSamples = 0;
    std::vector<std::string> LabLeftOut;

    bool usable() const { return state == State::Readable && !SameAs; }
};

struct Delivery {
    std::string BoringFolder;  // the BORING folder (or the folder holding DATA/)
    std::string DataFolder;    // its DATA folder
    std::string IndexPath;     // BORING.XML; empty when the folder has none
    std::string IndexVersion;  // "1.50", "2.00"
    // Why the index could not be read; the borings are then those of DATA/.
    std::string IndexProblem;
    std::vector<DeliveryBoring> Borings;  // in the index's order (else by file name)
    // Why the laboratory index TEST/GRNDTST.XML could not be read (the
    // lists are then found by the borings' numbers); empty otherwise.
    std::string LabIndexProblem;
};

// Reads the index text alone (no file is looked at): every ボーリング情報 in
// order. Refuses entity declarations, DTDs are never loaded, nesting depth
// and size are bounded; a failure says the reason and the line and leaves
// no boring. The encoding is read as the exchange data's (Shift_JIS as
// CP932, UTF-8 bytes under a Shift_JIS declaration as UTF-8). A value that
// is not a number, or a position out of range, is left unset.
Status ParseDeliveryIndex(std::string_view bytes, const std::string& path, Delivery& out);

// Finds and reads a delivery from a path: the BORING folder, the folder
// holding it, its DATA folder, or BORING.XML itself. Each boring's file is
// looked for in DATA/ and read to tell its state, version and (when the
// index has none) its position and ground height. Without an index, or
// with one that cannot be read (IndexProblem), every BED*.XML of DATA/ is
// listed. A file that holds the same boring as an earlier one's is marked
// SameAs it. Each boring's laboratory list is found in TEST/ (FindLabLists)
// and read to count its samples. Fails only when no delivery is found at the
// path, or as cancelled when the progress (optional) stops the reading.
Status ReadDelivery(const std::string& path, Delivery& out, Progress* progress = nullptr);

// Why a boring cannot be taken ("ファイルがありません", "読めません（…）",
// "重複（BED0001.XML と同じボーリング）"); empty when it is usable.
std::string UnusableReason(const Delivery& d, size_t index);

// Which borings a project takes: the first `limit` usable ones in order.
// The others are left out with the reason (UnusableReason, "21本目以降").
struct DeliveryChoice {
    std::vector<size_t> Taken;                               // indices into Borings
    std::vector<std::pair<size_t, std::string>> LeftOut;     // index and reason
};
DeliveryChoice ChooseBorings(const Delivery& d, size_t limit = kSlotCount);

// One message naming every boring left out and why; empty when none.
std::string LeftOutText(const Delivery& d, const std::vector<std::pair<size_t, std::string>>& leftOut);

// One message naming what the laboratory lists of the taken borings left
// out (a list named but absent, one that cannot be read, a sample without
// depths) and why the test folder's index could not be read; empty when
// nothing was.
std::string LabLeftOutText(const Delivery& d, const std::vector<size_t>& taken);

// A position on the plan: metres east and north of the set's centre (the
// mean of the positions), on a local plane tangent to the earth.
struct PlanPoint {
    double East = 0, North = 0;
};
// One entry per boring; none for a boring without a position.
std::vector<std::optional<PlanPoint>> PlanPositions(const Delivery& d);
// The same of positions in decimal degrees (latitude, longitude).
struct LatLon {
    double Latitude = 0, Longitude = 0;
};
std::vector<std::optional<PlanPoint>> PlanPositions(const std::vector<std::optional<LatLon>>& positions);

}  // namespace nchi
