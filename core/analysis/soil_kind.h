// The kind of soil read the way an engineer reads a boring log: from a
// Japanese soil name (its main soil, the last soil word), from a stratum
// symbol used as a name (Ac1, Dg), or from the soil symbol the exchange data
// gives a layer (GS-M, CH-G, BS_GS, WR_Cht). The one place of these rules:
// ground constants, the grouping proposal and the windows all ask here.
#pragma once

#include <string>
#include <string_view>

namespace nchi {

// The kinds the ground constants tell apart: sand and gravel, clay, silt
// and organic soils, rock, and what a name does not tell.
enum class SoilKind { Sandy, Cohesive, Rock, Unknown };

// The main soil of a name: its kind, with gravel and sand apart.
enum class MainSoil { None, Gravel, Sand, Cohesive, Rock };

struct SoilReading {
    MainSoil Main = MainSoil::None;
    SoilKind Kind = SoilKind::Unknown;
    bool Fill = false;      // marked as fill (盛土, 埋土; B in a symbol)
    bool BySymbol = false;  // the exchange data's symbol told what the name did not
    bool Symbol = false;    // the name is a stratum symbol (Ac1, Dg, Lm)
    bool Silt = false;      // the cohesive main soil is silt (シルト; m in a stratum symbol, M in a soil symbol)

    bool operator==(const SoilReading&) const = default;
};

// The kind a main soil belongs to (None: Unknown).
SoilKind KindOfMainSoil(MainSoil main);

// Reads a layer or stratum name.
//  - The main soil is the last soil word: シルト質砂礫 and 粘土混じり砂礫 are
//    gravel, 礫混じり砂質粘土 clay, 砂質シルト silt. Words before it (…質,
//    …混じり, 砂利・礫混り) do not change it, nor does a trailing 層, a
//    number or a mark after it (砂礫層, 粘土2, 砂①).
//  - Fill and unit markers around it do not change it: "盛土、砂礫",
//    "砂礫・盛土", "盛土(砂礫)", "埋土　粘土", "崖錐堆積物　礫混じり砂"; the name
//    is marked as fill. Brackets after the main soil do not change it
//    ("高有機質土（腐植土）"); a bracket is read only when the rest tells nothing.
//  - A rock word (…岩, チャート, 岩盤, 風化帯, 破砕帯) as the main word is rock;
//    a 互層 (alternation) is rock when it names a rock, otherwise unknown.
//  - A stratum symbol: an age letter (A, D, T; B for fill) and c, m, p or o
//    is cohesive, s sand, g gravel, digits or marks may follow (Ac1, Dg-2,
//    Bs); Lm (loam) is cohesive; any case, full-width letters too.
//  - Unknown: 盛土, 表土, 埋土 alone, a name whose last word is only 土
//    (礫混り土, 崩積土), コンクリート, an empty name.
// Half-width katakana and full-width Latin letters read as their usual forms.
// Silt is marked where the main soil word is シルト (砂質シルト, not
// シルト質粘土) or the symbol's soil letter is m (Am, Dm2).
SoilReading ReadSoilName(std::string_view name);

// Reads an exchange data soil symbol: the part after a fill marker "BS_",
// before an admixture "-G". Upper-case soil symbols by their first letter
// (G gravel, S sand; C, M, O, V cohesive; M marked as silt), Pt, Cs and Mk cohesive, WR and
// rock symbols (a capital and small letters: Ss, Ms, Cht) rock; anything
// else (Co, Wa, unit symbols in small letters) unknown.
SoilReading ReadSoilSymbol(std::string_view symbol);

// A layer as the exchange data gives it: its name, and where the name tells
// no main soil, the symbol's (BySymbol set).
SoilReading ReadLayerSoil(std::string_view name, std::string_view symbol);

// "砂質土", "粘性土", "岩", "不明".
const char* SoilKindText(SoilKind kind);

}  // namespace nchi
