/*
 * Exercises a bounds-checked little-endian reader, mostly over one fixed array of twelve bytes.
 * The tests build a cursor, move it with reads, skips or seeks, then check the values, the
 * position, the bytes left and a failure flag. That flag outlasts later reads that fit, so one
 * look at it after a series of reads covers them all.
 */
#include "core/base/ByteCursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace pelmora;

namespace {
const std::vector<std::uint8_t> kBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                                          0x07, 0x08, 0xFF, 0xFE, 0x80, 0x00};
}

TEST(TByteCursor, ReadsLittleEndianValuesInOrder) {
    TByteCursor in(kBytes);
    EXPECT_EQ(in.U8(), 0x01);
    EXPECT_EQ(in.U16(), 0x0302);
    EXPECT_EQ(in.U32(), 0x07060504u);
    // Seven bytes are gone, so this one reads 08 FF: 0xFF08, or -248 as a signed value.
    EXPECT_EQ(in.I16(), static_cast<std::int16_t>(0xFF08));
    EXPECT_EQ(in.I32(), 0) << "fewer than four bytes are left";
    EXPECT_TRUE(in.Failed());

    in = TByteCursor(kBytes);
    EXPECT_EQ(in.U64(), 0x0807060504030201u);
    EXPECT_EQ(in.I32(), static_cast<std::int32_t>(0x0080FEFF));
    EXPECT_EQ(in.Left(), 0u);
    EXPECT_FALSE(in.Failed()) << "reading exactly to the end is no failure";
}

// Each row reads past the end in its own way: the read yields zero (or nothing), the cursor
// stands at the end, and it stays failed after a read that fits again.
TEST(TByteCursor, AReadPastTheEndYieldsZeroAndTheFailureSticks) {
    struct Row {
        std::string Name;
        // Skips and seeks give back no value, so their rows return 0 and rest on the checks of
        // Failed and Left below.
        std::function<std::uint64_t(TByteCursor&)> Read;
    };
    const std::vector<Row> rows = {
        {"a U64 with 4 bytes left", [](TByteCursor& c) { return c.U64(); }},
        {"an I64 with 4 bytes left", [](TByteCursor& c) { return c.I64(); }},
        {"a skip beyond the end",
         [](TByteCursor& c) {
             c.Skip(5);
             return 0;
         }},
        {"a seek beyond the end",
         [](TByteCursor& c) {
             c.Seek(13);
             return 0;
         }},
        {"a seek a whole 64-bit range away",
         [](TByteCursor& c) {
             // A bounds test that added to this offset or narrowed it could wrap round and accept
             // it.
             c.Seek(~std::uint64_t{0});
             return 0;
         }},
        {"bytes beyond the end", [](TByteCursor& c) { return c.Bytes(5).size(); }},
        {"a record beyond the end", [](TByteCursor& c) { return c.Record(5).Left(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TByteCursor in(kBytes);
        in.Skip(8);
        EXPECT_EQ(row.Read(in), 0u);
        EXPECT_TRUE(in.Failed());
        EXPECT_EQ(in.Left(), 0u);
        in.Seek(0);
        EXPECT_EQ(in.U8(), 0x01);
        EXPECT_TRUE(in.Failed()) << "the failure sticks after a seek back";
    }
}

TEST(TByteCursor, ARecordIsReadOnItsOwnAndCarriesTheFailure) {
    TByteCursor in(kBytes);
    in.Skip(2);
    TByteCursor record = in.Record(4);
    EXPECT_EQ(in.Position(), 6u);
    EXPECT_EQ(record.U16(), 0x0403);
    // The record still holds two bytes, 05 06, while the array behind it goes on with 07 08.
    EXPECT_EQ(record.U32(), 0u) << "a record ends where it was cut, not where its bytes do";
    EXPECT_TRUE(record.Failed());
    EXPECT_FALSE(in.Failed());

    in.Seek(12);
    // The cursor stands at the end, so this read sets the flag. A record of no bytes fits
    // anywhere, so the failure checked next can only be inherited.
    in.U8();
    EXPECT_TRUE(in.Record(0).Failed()) << "a record of a failed cursor has failed too";
}

TEST(TByteCursor, AnEmptyCursorReadsNothing) {
    TByteCursor none;
    EXPECT_EQ(none.Left(), 0u);
    EXPECT_TRUE(none.Bytes(0).empty());
    EXPECT_FALSE(none.Failed());
    EXPECT_EQ(none.U16(), 0);
    EXPECT_TRUE(none.Failed());
}
