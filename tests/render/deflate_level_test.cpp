// The deflate level of a thread's zip streams under FastDeflate.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <thread>

#include "render/deflate_level.h"

using nchi::FastDeflate;

namespace {

// `text` deflated in one go by a stream opened at `level`.
std::string deflated(const std::string& text, int level) {
    z_stream s{};
    if (deflateInit2(&s, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return "(no stream)";
    std::string out(deflateBound(&s, text.size()), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    const int end = deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return end == Z_STREAM_END ? out : "(not finished)";
}

}  // namespace

// Rows as a sheet has them: level 9 packs them tighter than level 1, so the
// two outputs tell the level apart. Under a FastDeflate a stream of this
// thread asking for 9 gets 1; one asking for no compression keeps it;
// another thread meanwhile, and this one afterwards, keep what they ask.
TEST(FastDeflate, StreamsOfItsThreadDeflateAtLevelOne) {
    std::string rows;
    for (int r = 1; r <= 3000; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"C" + std::to_string(r) + "\" s=\"2\"><v>" +
                std::to_string(r % 37) + ".15</v></c><c r=\"F" + std::to_string(r) + "\"><v>" +
                std::to_string(r * 7 % 50) + "</v></c></row>";
    const std::string one = deflated(rows, 1), nine = deflated(rows, 9), stored = deflated(rows, 0);
    ASSERT_LT(nine.size(), one.size());
    ASSERT_GT(stored.size(), rows.size());

    const long before = FastDeflate::streamsMadeFast();
    {
        const FastDeflate fast;
        EXPECT_EQ(deflated(rows, 9), one);
        EXPECT_EQ(deflated(rows, Z_DEFAULT_COMPRESSION), one);
        EXPECT_EQ(deflated(rows, 0), stored);
        std::string other;
        std::thread([&] { other = deflated(rows, 9); }).join();
        EXPECT_EQ(other, nine);
        {
            const FastDeflate inner;
        }
        EXPECT_EQ(deflated(rows, 9), one) << "an inner scope's end keeps the outer one's level";
    }
    EXPECT_EQ(deflated(rows, 9), nine);
    EXPECT_EQ(FastDeflate::streamsMadeFast() - before, 3);
}
