/*
 * Compares HashLittle2 with known results for several seeds, then uses it to check how
 * PackedNameHash lower-cases a name and packs the two 32-bit results into one 64-bit value.
 */
#include "core/packed/Lookup3.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace pelmora;

namespace {
struct TVector {
    const char* Name;
    const char* Text;
    std::uint32_t Primary, Secondary; // seeds
    std::uint32_t ResultPrimary, ResultSecondary;
};

// The published self-test values of lookup3's hashlittle2.
const TVector kVectors[] = {
    {"EmptyZeroSeeds", "", 0, 0, 0xDEADBEEF, 0xDEADBEEF},
    {"EmptySecondarySeed", "", 0, 0xDEADBEEF, 0xBD5B7DDE, 0xDEADBEEF},
    {"EmptyBothSeeds", "", 0xDEADBEEF, 0xDEADBEEF, 0x9C093CCD, 0xBD5B7DDE},
    {"SentenceZeroSeeds", "Four score and seven years ago", 0, 0, 0x17770551, 0xCE7226E6},
    {"SentenceSecondarySeed", "Four score and seven years ago", 0, 1, 0xE3607CAE, 0xBD371DE4},
    {"SentencePrimarySeed", "Four score and seven years ago", 1, 0, 0xCD628161, 0x6CBEA4B3},
};
} // namespace

TEST(HashLittle2, GivesThePublishedValues) {
    for (const auto& v : kVectors) {
        // HashLittle2 takes the seeds and returns the results through the same two variables, so
        // the row's constants are copied first.
        std::uint32_t primary = v.Primary, secondary = v.Secondary;
        HashLittle2(v.Text, std::strlen(v.Text), primary, secondary);
        EXPECT_EQ(primary, v.ResultPrimary) << v.Name;
        EXPECT_EQ(secondary, v.ResultSecondary) << v.Name;
    }
}

// The empty name hashes to 0xDEADBEEF in both halves and so cannot show which half goes where. The
// second name can: the secondary result must be the high 32 bits and the primary the low ones.
TEST(PackedNameHash, JoinsBothHalvesOfTheZeroSeededHashOfTheLowerCaseName) {
    EXPECT_EQ(PackedNameHash(""), 0xDEADBEEFDEADBEEFu);
    const std::string name = "build/artlegacymul/00000000.tga";
    std::uint32_t primary = 0, secondary = 0;
    HashLittle2(name.data(), name.size(), primary, secondary);
    const std::uint64_t expected = (std::uint64_t{secondary} << 32) | primary;
    EXPECT_EQ(PackedNameHash(name), expected);
    EXPECT_EQ(PackedNameHash("Build/ArtLegacyMUL/00000000.TGA"), expected);
}
