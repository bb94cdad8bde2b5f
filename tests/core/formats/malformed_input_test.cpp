// Every reader turns any input into its data or an error: never a crash or
// a hang. Mutations of valid fixtures reach deeper than plain noise.
#include <gtest/gtest.h>

#include <random>

#include "core/model/app_settings.h"
#include "core/formats/nvalue_file.h"
#include "core/formats/settings_file.h"
#include "core/analysis/statistics.h"
#include "core/formats/stratum_file.h"
#include "tests/core/test_util.h"

using namespace nchi;

namespace {

std::string mutate(std::string s, std::mt19937& rng) {
    static const char kPieces[] = {'"', ',', '\r', '\n', '-', '.', 'E', '9', ' ', '\x82', '\0'};
    std::uniform_int_distribution<int> op(0, 3);
    int edits = 1 + static_cast<int>(rng() % 6);
    for (int i = 0; i < edits && !s.empty(); ++i) {
        size_t at = rng() % s.size();
        switch (op(rng)) {
            case 0: s[at] = kPieces[rng() % sizeof kPieces]; break;
            case 1: s.insert(at, 1, kPieces[rng() % sizeof kPieces]); break;
            case 2: s.erase(at, 1 + rng() % 20); break;
            default: s.resize(at); break;
        }
    }
    return s;
}

}  // namespace

TEST(MalformedInput, ReadersNeverCrash) {
    test::TempDir dir;
    const std::vector<std::string> seeds = {
        test::readBytes(test::dataPath("basic/A.NCH")), test::readBytes(test::dataPath("basic/A.CLM")),
        test::readBytes(test::dataPath("import/C.BOR")), test::readBytes(test::dataPath("import/D.GAN")),
        std::string("\"TVG005\"\r\n\"t\"\r\n1,0,5,10\r\n30,10,0,0,1,0\r\n"),
        std::string("MaxData=20\r\nOrder(Layer)0=99\r\n"),
    };
    std::mt19937 rng(12345);
    const std::string nch = dir.file("f.nch"), clm = dir.file("f.clm"), bor = dir.file("f.bor"),
                      tvg = dir.file("f.tvg"), ini = dir.file("f.ini");
    for (int round = 0; round < 200; ++round) {
        const std::string bytes = mutate(seeds[static_cast<size_t>(round) % seeds.size()], rng);
        for (const auto& path : {nch, clm, bor, tvg, ini}) test::writeBytes(path, bytes);
        BoringLog log(30);
        ReadResult a = ReadNValueFile(nch, log);
        EXPECT_LE(log.RowCount, 30);
        if (a.kind == ReadKind::Failed) {
            EXPECT_EQ(a.status.error.path, nch);
        }
        LayerTable t;
        (void)ReadStratumFile(clm, t);
        (void)ReadStratumFile(bor, t);
        NchiProject p;
        (void)ReadSettingsFile(tvg, p);
        // whatever was read is saved so that it opens again the same
        if (WriteSettingsFile(tvg, p)) {
            NchiProject q;
            EXPECT_TRUE(ReadSettingsFile(tvg, q));
            EXPECT_EQ(SettingsFileText(q), SettingsFileText(p));
        }
        AppSettings s;
        (void)ReadAppSettings(ini, s, p);
        EXPECT_GE(s.MaxData, 5);
        p.Borings[0] = {nch, clm};
        p.Borings[1] = {bor, bor};
        p.Strata[0].Name = "砂質土";
        (void)RunStatistics(p, 30);
    }
}

TEST(MalformedInput, MillionsOfBlankLinesAreReadInOnePass) {
    // every field used to look ahead through all the remaining blank lines,
    // which made such a file take minutes
    test::TempDir dir;
    std::string text = "SPT001\r\n\"t\"\r\n\"p\",0\r\n\"\",\"\"\r\n\"\",50\r\n\"\"\r\n"
                       "\"r\",\"e\",\"s\",\"e\",\"r\",\"v\",\"e\"\r\n";
    text += std::string(8u << 20, '\n');
    text += "7\r\n";
    test::writeBytes(dir.file("blank.nch"), text);
    BoringLog log;
    ReadResult r = ReadNValueFile(dir.file("blank.nch"), log);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(log.RowCount, log.maxData());  // the blank lines are rows of empty fields
}
