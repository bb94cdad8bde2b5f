// The kind of soil read from layer names as delivered boring logs write
// them, from stratum symbols used as names, and from the exchange data's
// soil symbols.
#include "core/analysis/soil_kind.h"

#include <gtest/gtest.h>

#include <string>

using namespace nchi;

namespace {

constexpr MainSoil G = MainSoil::Gravel, S = MainSoil::Sand, C = MainSoil::Cohesive, R = MainSoil::Rock,
                   N = MainSoil::None;

struct NameCase {
    const char* name;
    MainSoil main;
    bool fill;
};

void expectNames(std::initializer_list<NameCase> cases) {
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SoilReading r = ReadSoilName(c.name);
        EXPECT_EQ(r.Main, c.main);
        EXPECT_EQ(r.Kind, KindOfMainSoil(c.main));
        EXPECT_EQ(r.Fill, c.fill);
    }
}

}  // namespace

// Names of the delivered files: the last soil word decides, whatever is
// mixed in before it (the names that were misread as clay or sand before).
TEST(SoilName, TheLastSoilWordIsTheMainSoil) {
    expectNames({
        {"シルト質砂礫", G, false},      {"粘土質砂礫", G, false},        {"粘土混じり砂礫", G, false},
        {"玉石混じりシルト質砂礫", G, false}, {"シルト混り砂礫", G, false},  {"転石混じり砂礫", G, false},
        {"玉石混じり砂礫", G, false},    {"シルト質礫", G, false},        {"砂利", G, false},
        {"礫質土", G, false},            {"粘土混り礫質土", G, false},    {"礫混じり砂", S, false},
        {"シルト混じり細砂", S, false},  {"粘土質砂", S, false},          {"礫混じりシルト質砂", S, false},
        {"礫混じり砂質粘土", C, false},  {"砂質シルト", C, false},        {"礫混じり粘土質シルト", C, false},
        {"礫混じり粘性土", C, false},    {"有機質シルト", C, false},      {"有機質土", C, false},
        {"関東ローム", C, false},        {"腐植土", C, false},            {"粘土", C, false},
        // words before the main soil joined by ・ are still words before it
        {"砂利・礫混り砂", S, false},    {"砂礫層", G, false},            {"粘土2", C, false},
        {"砂①", S, false},             {"ｼﾙﾄ質砂", S, false},            {"礫混りｼﾙﾄ", C, false},
    });
}

// Fill and unit markers and brackets around the main soil leave it as it is.
TEST(SoilName, FillUnitsAndBracketsAroundTheMainSoil) {
    expectNames({
        {"盛土、礫混じり砂質粘土", C, true}, {"盛土、シルト質砂礫", G, true}, {"盛土、砕石", G, true},
        {"盛土(粘土質砂礫)", G, true},      {"盛土（礫混り粘土）", C, true}, {"礫混り砂・盛土", S, true},
        {"埋土　シルト", C, true},          {"埋土砂礫", G, true},            {"崖錐堆積物　礫混じり砂", S, false},
        {"高有機質土（腐植土）", C, false},  {"砂礫（締まり良）", G, false},  {"盛土", N, true},
        {"埋土", N, true},
    });
}

// Rock words make rock, whatever precedes them; a gravel of rock is gravel.
TEST(SoilName, RockAndWhatTellsNothing) {
    expectNames({
        {"風化岩、チャート", R, false}, {"風化岩、泥質砂岩", R, false}, {"風化帯、砂質泥岩", R, false},
        {"マサ状風化岩", R, false},     {"強風化帯・頁岩", R, false},   {"凝灰角礫岩風化帯", R, false},
        {"チャート", R, false},         {"軟岩", R, false},             {"岩盤", R, false},
        {"砂岩泥岩互層", R, false},     {"チャート礫混じり砂礫", G, false},
        // nothing to tell the kind by
        {"表土", N, false}, {"礫混り土", N, false}, {"崩積土", N, false}, {"崖錐堆積物", N, false},
        {"コンクリート", N, false}, {"砂・シルト互層", N, false}, {"", N, false}, {"　", N, false},
    });
}

// A stratum symbol: an age letter and a soil letter, numbers after.
TEST(SoilName, StratumSymbols) {
    expectNames({
        {"Ac1", C, false}, {"ac", C, false},  {"AP", C, false},  {"Ao", C, false},   {"Dc2", C, false},
        {"Am", C, false},  {"lm2", C, false}, {"Lm", C, false},  {"Ａｃ", C, false}, {"Tc", C, false},
        {"As1", S, false}, {"Ds", S, false},  {"Dg", G, false},  {"Tg", G, false},   {"Ag-2", G, false},
        {"Bc", C, true},   {"Bs", S, true},   {"B", N, true},
        // not symbols
        {"A", N, false},   {"Dtc", N, false}, {"Xc", N, false},  {"Asphalt", N, false},
    });
    EXPECT_TRUE(ReadSoilName("Ac1").Symbol);
    EXPECT_TRUE(ReadSoilName("B").Symbol);
    EXPECT_FALSE(ReadSoilName("粘土").Symbol);
}

// The exchange data's soil symbols as the delivered files give them.
TEST(SoilSymbol, ExchangeDataSymbols) {
    struct Case {
        const char* symbol;
        MainSoil main;
        bool fill;
    };
    for (const Case& c : {Case{"GS", G, false},     Case{"GS-M", G, false},   Case{"GSC", G, false},
                          Case{"GF", G, false},     Case{"S-M", S, false},    Case{"SM", S, false},
                          Case{"SF", S, false},     Case{"CH-G", C, false},   Case{"MS", C, false},
                          Case{"MO", C, false},     Case{"O", C, false},      Case{"CM-G", C, false},
                          Case{"Cs-G", C, false},   Case{"Pt", C, false},     Case{"BS_GS", G, true},
                          Case{"BS_MS-G", C, true}, Case{"BS", N, true},      Case{"WR", R, false},
                          Case{"WR_Cht", R, false}, Case{"Cht", R, false},    Case{"Ms", R, false},
                          Case{"Ss", R, false},     Case{"Sh", R, false},     Case{"Mx", R, false},
                          Case{"Po", R, false},     Case{"Tl", N, false},     Case{"Co", N, false},
                          Case{"dt1", N, false},    Case{"vwI", N, false},    Case{"", N, false}}) {
        SCOPED_TRACE(c.symbol);
        const SoilReading r = ReadSoilSymbol(c.symbol);
        EXPECT_EQ(r.Main, c.main);
        EXPECT_EQ(r.Kind, KindOfMainSoil(c.main));
        EXPECT_EQ(r.Fill, c.fill);
    }
}

// Silt apart from the other cohesive soils, by the main word or the letter.
TEST(SoilName, SiltIsToldApart) {
    struct Case {
        const char* name;
        const char* symbol;
        bool silt;
    };
    for (const Case& c : {Case{"砂質シルト", "", true}, Case{"有機質シルト", "", true}, Case{"ｼﾙﾄ", "", true},
                          Case{"シルト質粘土", "", false}, Case{"シルト質砂", "", false}, Case{"盛土（シルト）", "", true},
                          Case{"Am1", "", true}, Case{"Ac1", "", false}, Case{"表土", "MS", true},
                          Case{"表土", "CH", false}, Case{"粘土", "MS", false}}) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.symbol);
        EXPECT_EQ(ReadLayerSoil(c.name, c.symbol).Silt, c.silt);
    }
}

// The symbol decides only what the name does not tell.
TEST(SoilSymbol, OnlyWhereTheNameTellsNothing) {
    const SoilReading topsoil = ReadLayerSoil("表土", "SF");
    EXPECT_EQ(topsoil.Kind, SoilKind::Sandy);
    EXPECT_TRUE(topsoil.BySymbol);
    // the delivered 玉石混じりシルト質砂礫 carries SM (silty sand): the name's gravel stands
    const SoilReading gravel = ReadLayerSoil("玉石混じりシルト質砂礫", "SM");
    EXPECT_EQ(gravel.Main, MainSoil::Gravel);
    EXPECT_FALSE(gravel.BySymbol);
    EXPECT_EQ(ReadLayerSoil("崖錐堆積物", "Tl").Kind, SoilKind::Unknown);
    const SoilReading fill = ReadLayerSoil("", "BS_CH-G");
    EXPECT_EQ(fill.Kind, SoilKind::Cohesive);
    EXPECT_TRUE(fill.Fill);
    EXPECT_STREQ(SoilKindText(SoilKind::Rock), "岩");
    EXPECT_STREQ(SoilKindText(SoilKind::Unknown), "不明");
}
