#include "import/PatchedCopy.h"
#include "core/base/Files.h"
#include "core/base/LittleEndian.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

// More new entries than one gathered write takes (1024 pieces): the copy holds the original's
// bytes, then every entry in number order, each index record pointing at its own; the records
// past the original index's end that no entry takes are absent, and the originals are unchanged.
TEST(PatchedCopy, AppendsEveryEntryAfterTheCopyAndPointsTheIndexAtIt) {
    TTempDir dir;
    const std::vector<std::uint8_t> data = {9, 8, 7, 6, 5};
    std::vector<std::uint8_t> index(12 * 3, 0);
    le::PutU32(index.data(), 0);
    le::PutU32(index.data() + 4, 5);
    WriteWholeFile(dir / "a.mul", data, "a.mul");
    WriteWholeFile(dir / "a.idx", index, "a.idx");

    TNewEntries entries;
    for (std::int64_t n = 2; n < 2 + 1100; ++n)
        entries[n] = std::vector<std::uint8_t>(static_cast<std::size_t>(n % 7 + 1),
                                               static_cast<std::uint8_t>(n));
    entries[1200] = {}; // past the index's end, with records between left absent
    WritePatchedPair({dir / "a.idx", dir / "a.mul", dir / "b.idx", dir / "b.mul"}, entries, {});

    const auto copy = ReadWholeFile(dir / "b.mul", "b.mul");
    const auto records = ReadWholeFile(dir / "b.idx", "b.idx");
    ASSERT_EQ(records.size(), 12u * 1201);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), copy.begin()));
    EXPECT_TRUE(std::equal(records.begin(), records.begin() + 24, index.begin()));
    std::size_t at = data.size();
    for (const auto& [n, bytes] : entries) {
        const std::uint8_t* record = records.data() + 12 * n;
        EXPECT_EQ(le::U32(record), at) << n;
        ASSERT_EQ(le::U32(record + 4), bytes.size()) << n;
        ASSERT_LE(at + bytes.size(), copy.size());
        EXPECT_TRUE(
            std::equal(bytes.begin(), bytes.end(), copy.begin() + static_cast<std::ptrdiff_t>(at)))
            << n;
        at += bytes.size();
    }
    EXPECT_EQ(copy.size(), at);
    EXPECT_EQ(le::I32(records.data() + 12 * 1150), -1);
    EXPECT_EQ(ReadWholeFile(dir / "a.mul", "a.mul"), data);
    EXPECT_EQ(ReadWholeFile(dir / "a.idx", "a.idx"), index);
}
