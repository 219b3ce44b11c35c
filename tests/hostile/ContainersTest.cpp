#include "core/base/Error.h"
#include "core/base/LittleEndian.h"
#include "core/data/PackedAnimEntries.h"
#include "core/data/Resource.h"
#include "core/packed/PackedFile.h"
#include "fixture/ErrorText.h"
#include "fixture/TempDir.h"
#include "writers/PackedWriter.h"

#include <gtest/gtest.h>

using namespace pelmora;
using pelmora::fixture::ErrorText;
using pelmora::fixture::TTempDir;

namespace {

// A container assembled by hand from the format's facts, its blocks placed by the test:
//
//   0   "MYP\0"  uint32 version 5  uint32 signature 0xFD23EC43  int64 first block
//   20  uint32 block capacity  int32 file count (0)
//   block: int32 slot count, int64 next block (0: last), then 34-byte slots; all slots here
//          are empty (data offset 0)
struct TBlockAt {
    std::int64_t Offset;
    std::int32_t Slots;
};
std::vector<std::uint8_t> Chain(std::size_t size, const std::vector<TBlockAt>& blocks) {
    std::vector<std::uint8_t> b(size, 0);
    const std::uint8_t magic[4] = {'M', 'Y', 'P', 0};
    std::copy(magic, magic + 4, b.begin());
    le::PutU32(b.data() + 4, 5);
    le::PutU32(b.data() + 8, 0xFD23EC43u);
    le::PutU64(b.data() + 12, static_cast<std::uint64_t>(blocks.front().Offset));
    le::PutU32(b.data() + 20, 100);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto at = static_cast<std::size_t>(blocks[i].Offset);
        le::PutU32(b.data() + at, static_cast<std::uint32_t>(blocks[i].Slots));
        const std::int64_t next = i + 1 < blocks.size() ? blocks[i + 1].Offset : 0;
        le::PutU64(b.data() + at + 4, static_cast<std::uint64_t>(next));
    }
    return b;
}

} // namespace

// Blocks that share bytes would have their slots read once per block: a chain stepping one
// slot at a time through a file of 8 MB costs hours of reads. Such a container is damaged;
// blocks that merely touch are not.
TEST(Containers, BlocksThatShareBytesAreRefusedBeforeTheirSlotsAreRead) {
    const struct {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        std::string Message; // empty: opens
    } rows[] = {
        {"touching", Chain(28 + 12 + 34 + 12 + 68, {{28, 1}, {74, 2}}), ""},
        {"a slot apart", Chain(34 * 40, {{28, 38}, {62, 37}, {96, 36}}),
         "f.uop is damaged (block at 62 overlaps the block at 28)"},
        {"an earlier block inside a later one", Chain(400, {{200, 1}, {180, 2}}),
         "f.uop is damaged (block at 180 overlaps the block at 200)"},
        {"back into the middle", Chain(400, {{100, 3}, {300, 1}, {120, 0}}),
         "f.uop is damaged (block at 120 overlaps the block at 100)"},
    };
    for (const auto& row : rows) {
        TTempDir dir;
        dir.WriteBytes("f.uop", row.Bytes);
        EXPECT_EQ(ErrorText([&] { TPackedFile(dir / "f.uop", "f.uop"); }), row.Message) << row.Name;
    }
}

// An action is cut as a Length of an index is: an entry that would inflate beyond it is
// declined before anything is allocated, and the reason, naming the container, is kept to be
// told; the figure goes on without that layer.
TEST(Containers, AnActionInflatingBeyondWhatAnActionHoldsIsDeclinedWithItsReason) {
    TTempDir dir;
    TPackedFileBuilder builder;
    builder.Add(PackedActionName(400, 0),
                std::vector<std::uint8_t>(static_cast<std::size_t>(kMaxEntryLength) + 1, 0),
                TPackedStore::Zlib);
    builder.Add(PackedActionName(401, 0), std::vector<std::uint8_t>(1000, 0), TPackedStore::Zlib);
    builder.Write(dir / "AnimationFrame1.uop");
    const TPackedFile file(dir / "AnimationFrame1.uop", "AnimationFrame1.uop");
    const TPackedAnimEntries entries({&file}, nullptr);
    TMemoryStream buffer;
    entries.Read(std::int64_t{400} * kPackedBlock, buffer);
    EXPECT_EQ(buffer.Size(), 0u);
    ASSERT_EQ(entries.Problems().size(), 1u);
    const std::string& told = entries.Problems()[0];
    EXPECT_EQ(told.rfind("AnimationFrame1.uop entry ", 0), 0u) << told;
    EXPECT_NE(told.find(" holds 16777217 bytes, more than the 16777216 an entry here may take"),
              std::string::npos)
        << told;
    entries.Read(std::int64_t{400} * kPackedBlock + 1, buffer);
    EXPECT_EQ(entries.Problems().size(), 1u) << "told once";

    // The limit is the largest size read, stored or inflated.
    const TPackedEntry& small = *file.FindName(PackedActionName(401, 0));
    EXPECT_EQ(ErrorText([&] { file.Read(small, buffer, 1000); }), "");
    EXPECT_EQ(buffer.Size(), 1000u);
    EXPECT_NE(ErrorText([&] { file.Read(small, buffer, 999); }), "");
    EXPECT_EQ(buffer.Size(), 0u);
}
