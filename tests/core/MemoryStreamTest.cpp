/*
 * Checks a byte stream whose reads stop at its end, whose position may be set past that end, and
 * which moves such a position back when it shrinks.
 */
#include "core/base/MemoryStream.h"

#include <gtest/gtest.h>

using namespace pelmora;

TEST(TMemoryStream, ReadsAtMostWhatIsLeftAndResizingPullsThePositionBack) {
    TMemoryStream s;
    EXPECT_EQ(s.Size(), 0u);
    s.SetSize(4);
    for (int i = 0; i < 4; ++i)
        s.Data()[i] = static_cast<std::uint8_t>(i + 1);
    std::uint8_t out[8] = {};
    s.SetPosition(1);
    EXPECT_EQ(s.Read(out, 8), 3u);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(s.Position(), 4u);
    EXPECT_EQ(s.Read(out, 1), 0u);

    s.SetPosition(100); // positioning is free
    EXPECT_EQ(s.Read(out, 1), 0u);
    s.SetSize(2);
    EXPECT_EQ(s.Position(), 2u);
    s.SetSize(6);
    EXPECT_EQ(s.Position(), 2u);
    EXPECT_EQ(s.Data()[1], 2) << "bytes up to the smaller size are kept";

    std::uint16_t w = 0;
    s.SetPosition(5);
    EXPECT_FALSE(s.ReadWord(w)) << "one byte left is not a word";
    EXPECT_EQ(s.Position(), 5u);
    s.SetPosition(0);
    EXPECT_TRUE(s.ReadWord(w));
    // Bytes 1 and 2 are taken low byte first: 0x01 | 0x02 << 8 gives 0x0201.
    EXPECT_EQ(w, 0x0201);
}
