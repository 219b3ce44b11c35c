/*
 * Checks that BwtDecode gives back what BwtEncode was handed, from no bytes at all up to 20000,
 * and that it returns false when the input is too short for its table or its counts. The round
 * trips use the project's own encoder, while the refused inputs are either cut from an encoded
 * text or laid out by hand.
 */
#include "core/packed/Bwt.h"
#include "core/base/LittleEndian.h"
#include "writers/BwtWriter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace pelmora;

namespace {

std::vector<std::uint8_t> Text(const std::string& s) {
    return {s.begin(), s.end()};
}

// The fixed seed gives the same bytes on every run. Results lie in 0 to values - 1, so 4 gives 0
// to 3 and 256 the full byte range; `values` must not be 0, being a divisor.
std::vector<std::uint8_t> Random(std::size_t n, unsigned seed, int values) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> b(n);
    for (auto& v : b)
        v = static_cast<std::uint8_t>(random() % static_cast<unsigned>(values));
    return b;
}

// Gives 512 bytes in which every value occurs twice, so all 256 counts tie and only the value
// itself can settle their order.
std::vector<std::uint8_t> AllValuesTwice() {
    std::vector<std::uint8_t> b;
    for (int round = 0; round < 2; ++round)
        for (int v = 255; v >= 0; --v)
            b.push_back(static_cast<std::uint8_t>(v));
    return b;
}

} // namespace

TEST(Bwt, DecodingGivesBackWhatTheEncoderTook) {
    const struct {
        const char* Name;
        std::vector<std::uint8_t> Data;
    } rows[] = {
        {"empty", {}},
        {"one byte", {7}},
        {"one value repeated", std::vector<std::uint8_t>(500, 0xAB)},
        {"text with ties in the counts", Text("abracadabra, said the banana bandana")},
        {"every value, the highest first", AllValuesTwice()},
        {"few values, long", Random(20000, 1, 4)},
        {"every value, long", Random(20000, 2, 256)},
    };
    for (const auto& row : rows) {
        const auto encoded = BwtEncode(row.Data);
        // Starts with leftover bytes so that a decoder appending to its output, or leaving it
        // alone for empty data, would fail.
        std::vector<std::uint8_t> decoded = {1, 2, 3};
        ASSERT_TRUE(BwtDecode(encoded.data(), encoded.size(), decoded)) << row.Name;
        EXPECT_EQ(decoded, row.Data) << row.Name;
    }
}

TEST(Bwt, TheLastByteIsNeverDecoded) {
    auto encoded = BwtEncode(Text("hello"));
    encoded.back() = 0x99;
    std::vector<std::uint8_t> decoded;
    ASSERT_TRUE(BwtDecode(encoded.data(), encoded.size(), decoded));
    EXPECT_EQ(decoded, Text("hello"));
}

TEST(Bwt, RefusesInputThatCannotHoldWhatItCounts) {
    const auto good = BwtEncode(Text("some data to count"));
    // With the move-to-front list untouched, a code of 0 decodes to 0 and the first code
    // to itself, so the count of value 0 can be set through the first code alone.
    std::vector<std::uint8_t> negative(4 + 1024 + 1, 0);
    // Counts are four bytes each, low byte first, so index 3 of the table is the sign byte of the
    // count of value 0.
    negative[4 + 3] = 0x80; // value 0 counted 0x80000000 times: negative
    // Four bytes follow the 4-byte header and the 1024 bytes of counts; the last is never decoded,
    // which leaves 3 for the runs.
    std::vector<std::uint8_t> tooMany(4 + 1024 + 4, 0);
    tooMany[4] = 9; // value 0 counted 9 times, 3 bytes of runs
    const struct {
        const char* Name;
        std::vector<std::uint8_t> Data;
    } rows[] = {
        {"shorter than the header and a code", {1, 2, 3, 4}},
        {"no room for the count table",
         std::vector<std::uint8_t>(good.begin(), good.begin() + 900)},
        {"a negative count", negative},
        {"more counted than the runs hold", tooMany},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 10)},
    };
    for (const auto& row : rows) {
        std::vector<std::uint8_t> decoded;
        EXPECT_FALSE(BwtDecode(row.Data.data(), row.Data.size(), decoded)) << row.Name;
    }
}
