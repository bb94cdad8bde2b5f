// Reading SPT results and layers from boring exchange data (ボーリング交換用データ):
// one XML file per boring, as delivered for public works, versions 2.10,
// 3.00, 4.00 and 5.00. Such files are read only, never written.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/fileio.h"

namespace nchi {

struct BoringLog;
struct LayerTable;

// The failure text of every file that cannot be read as exchange data; the
// reason follows in brackets.
inline constexpr const char* kNotBoringXml = "ボーリング交換用データとして読めません";

// The largest exchange data file read: delivered files are a few hundred
// kilobytes at most.
inline constexpr size_t kMaxBoringXmlBytes = 16u * 1024u * 1024u;

// An angle as delivered files write it: degrees, minutes and seconds
// (seconds may have decimals).
struct DmsAngle {
    int Degrees = 0;
    int Minutes = 0;
    double Seconds = 0;
    double decimal() const { return Degrees + Minutes / 60.0 + Seconds / 3600.0; }
};

// An angle from the texts of its three elements (blanks around them
// trimmed): whole degrees up to maxDegrees, whole minutes below 60, seconds
// below 60. Nothing when a part is absent, not a number or out of range.
std::optional<DmsAngle> DmsFromText(std::string_view degrees, std::string_view minutes, std::string_view seconds,
                                    int maxDegrees);

// What a file holds, as far as the program uses it. Absent header elements
// stay unset.
struct BoringXml {
    std::string Version;  // declared ("3.00"), from the root or the DOCTYPE; may be empty
    std::optional<std::string> SurveyName;  // 調査名
    std::string BoringName;                 // ボーリング名 (empty when absent)
    std::optional<std::string> Tester;      // the boring's foreman, else the chief engineer
    std::array<std::optional<std::string>, 2> Dates;  // survey start and end, "YYYY/MM/DD"
    std::optional<float> GroundHeight;      // 孔口標高
    // 経度緯度情報: the position (unset when absent or not readable) and the
    // geodetic datum as written
    std::optional<DmsAngle> Latitude, Longitude;
    std::string Datum;

    struct Test {
        float Depth = 0;               // start depth, m
        std::array<int, 3> Blows{};    // three increments
        std::array<int, 3> Pen{};      // their penetration, whole cm
    };
    std::vector<Test> Tests;  // in file order, tests without a start depth left out

    struct Layer {
        float Bottom = 0;  // m
        std::string Name;  // trimmed; may be empty
        std::string Symbol;  // the soil symbol ("GS-M", "BS_CH-G"), trimmed; empty when not given
    };
    std::vector<Layer> Layers;  // in file order

    // 孔内水位: the groundwater measured in the hole
    struct WaterLevel {
        std::string Date;             // "YYYY/MM/DD" as written; may be empty
        std::string State;            // 掘削状況 (削孔状況 from 4.00), else its code's text
        std::optional<double> Depth;  // GL-m; none when absent or not a number
    };
    std::vector<WaterLevel> WaterLevels;  // in file order
};

// The shallowest level, a level above the surface (negative) taken as the
// surface (0); a level of -99 m or less is a mark of a missing value
// (-99.99) and not taken. None when there is no level.
std::optional<double> ShallowestWaterLevel(const std::vector<BoringXml::WaterLevel>& levels);

// True when a file is to be read as exchange data: its name is of
// FileKind::ExchangeXml, or
// its bytes start with an XML declaration (after a byte order mark).
bool IsBoringXmlCandidate(const std::string& path, std::string_view bytes);

// Parses the bytes of a whole file. The encoding is the declared one; a
// file declared Shift_JIS is read as CP932 unless its bytes are valid UTF-8
// with multi-byte characters, and a file without a declaration is UTF-8.
// No DTD or external entity is ever read; a file that declares entities is
// refused. On failure `out` is unspecified and the status names the path
// and the reason.
Status ParseBoringXml(std::string_view bytes, const std::string& path, BoringXml& out);

// What makes two exchange files one boring: the boring name the file
// gives, its position (degrees, minutes and seconds as read; the datum's
// name is not compared) and its SPT rows in order (start depth, blows and
// penetration of each increment). Nothing else: an index's name or position
// for the file, the file's name, folder and encoding, its layers and
// notes may differ. Kept as a 128-bit digest (FNV-1a) of those values, so
// that a region of many thousand borings compares them without keeping
// their rows; two different borings of one region share a digest with odds
// far below one in 10^20.
struct BoringIdentity {
    std::uint64_t High = 0, Low = 0;
    auto operator<=>(const BoringIdentity&) const = default;
};
BoringIdentity IdentityOf(const BoringXml& xml);

// Puts the header and the tests into the log (rows beyond its maxData are
// not taken). Header fields the file does not have keep their values.
void BoringXmlToLog(const BoringXml& xml, BoringLog& log);

// Replaces the table by the layers, growing it beyond 20 rows as needed.
void BoringXmlToLayers(const BoringXml& xml, LayerTable& table);

}  // namespace nchi
