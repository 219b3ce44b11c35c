#include "core/data/Resource.h"
#include "core/base/Error.h"
#include "fixture/ErrorText.h"
#include "fixture/TempDir.h"
#include "writers/AnimWriter.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using namespace pelmora;
using pelmora::fixture::ErrorText;
using pelmora::fixture::TTempDir;

namespace {
std::vector<std::uint8_t> Bytes(std::size_t n, std::uint8_t first) {
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(first + i);
    return b;
}

struct ResourceFiles {
    TTempDir dir;
    TIndexedFileBuilder files;
    std::unique_ptr<TResource> Open() {
        files.Write(dir / "t.idx", dir / "t.mul");
        return std::make_unique<TResource>("t.mul", "t.idx", dir.Path());
    }
};

// A buffer already holding a 5000-byte entry, read position in the middle.
TMemoryStream HeldEntry() {
    TMemoryStream buffer;
    buffer.SetSize(5000);
    buffer.Data()[0] = 0xAB;
    buffer.SetPosition(4000);
    return buffer;
}
} // namespace

TEST(TResource, CountsWhole12ByteEntriesOnly) {
    TTempDir dir;
    dir.WriteBytes("d.mul", {});
    for (auto [size, count] : {std::pair{0, 0}, {11, 0}, {12, 1}, {25, 2}}) {
        dir.WriteBytes("i.idx", std::vector<std::uint8_t>(static_cast<std::size_t>(size), 0));
        EXPECT_EQ(TResource("d.mul", "i.idx", dir.Path()).Count(), count) << size;
    }
}

TEST(TResource, OpeningFailsNamingTheDataFileFirst) {
    TTempDir dir;
    const auto messageOf = [&](const char* data, const char* index) -> std::string {
        return ErrorText([&] { TResource r(data, index, dir.Path()); }, "opened");
    };
    EXPECT_EQ(messageOf("d.mul", "i.idx"), "Cannot open file d.mul");
    dir.WriteBytes("d.mul", {1});
    EXPECT_EQ(messageOf("d.mul", "i.idx"), "Cannot open file i.idx");
    dir.MakeDir("i.idx");
    EXPECT_EQ(messageOf("d.mul", "i.idx"), "Cannot open file i.idx");
}

TEST(ReadEntry, CopiesThePresentEntryAndResizesTheBuffer) {
    ResourceFiles f;
    f.files.SetEntry(0, Bytes(3000, 7));
    f.files.SetEntry(1, Bytes(5000, 1));
    const auto res = f.Open();
    TMemoryStream buffer = HeldEntry();
    ReadEntry(buffer, *res, 0);
    ASSERT_EQ(buffer.Size(), 3000u);
    EXPECT_EQ(buffer.Data()[0], 7);
    EXPECT_EQ(buffer.Data()[2999], static_cast<std::uint8_t>(7 + 2999));
    EXPECT_EQ(buffer.Position(), 3000u) << "a position past the new end moves to the end";
    ReadEntry(buffer, *res, 1);
    EXPECT_EQ(buffer.Size(), 5000u);
    EXPECT_EQ(buffer.Data()[4999], static_cast<std::uint8_t>(1 + 4999));
}

TEST(ReadEntry, LeavesTheBufferAloneWhenItReadsNothing) {
    ResourceFiles f;
    f.files.SetEntry(0, Bytes(100, 0));
    f.files.SetRaw(1, 0, -1);
    f.files.SetRaw(2, 0, 0);
    f.files.SetRaw(3, 0, INT32_MAX, 12345); // a damaged index: far beyond the data file
    f.files.SetRaw(4, 50, 101);             // one byte more than the data file holds
    const auto res = f.Open();
    for (std::int32_t index : {-1, 1, 2, 3, 4, 5, INT32_MIN}) {
        TMemoryStream buffer = HeldEntry();
        ReadEntry(buffer, *res, index);
        EXPECT_EQ(buffer.Size(), 5000u) << index;
        EXPECT_EQ(buffer.Data()[0], 0xAB) << index;
        EXPECT_EQ(buffer.Position(), 4000u) << index;
    }
    TMemoryStream empty;
    ReadEntry(empty, *res, 1);
    EXPECT_EQ(empty.Size(), 0u);
}

TEST(ReadEntry, ALengthNoEntryCouldNeedReadsNothingEvenWhereTheDataFileHoldsIt) {
    ResourceFiles f;
    f.files.SetRaw(0, 0, kMaxEntryLength + 1);
    f.files.SetRaw(1, 1, kMaxEntryLength);
    f.files.Write(f.dir / "t.idx", f.dir / "t.mul");
    std::filesystem::resize_file(f.dir / "t.mul", kMaxEntryLength + 1); // sparse
    const TResource res("t.mul", "t.idx", f.dir.Path());
    TMemoryStream buffer = HeldEntry();
    ReadEntry(buffer, res, 0);
    EXPECT_EQ(buffer.Size(), 5000u);
    EXPECT_EQ(buffer.Data()[0], 0xAB);
    ReadEntry(buffer, res, 1);
    EXPECT_EQ(buffer.Size(), static_cast<std::size_t>(kMaxEntryLength));
}

TEST(ReadEntry, AnEntryReachingPastATruncatedDataFileStillGetsItsLength) {
    ResourceFiles f;
    f.files.SetEntry(0, Bytes(10, 1));
    f.files.SetRaw(1, 8, 10);     // starts inside, ends past the end
    f.files.SetRaw(2, -5, 4, 99); // a position before the file's start
    const auto res = f.Open();
    for (std::int32_t index : {1, 2}) {
        TMemoryStream buffer;
        ReadEntry(buffer, *res, index);
        EXPECT_EQ(buffer.Size(), index == 1 ? 10u : 4u);
    }
}

TEST(TResource, EmptyIndexGivesNoEntries) {
    ResourceFiles f;
    const auto res = f.Open();
    EXPECT_EQ(res->Count(), 0);
    TMemoryStream buffer;
    ReadEntry(buffer, *res, 0);
    EXPECT_EQ(buffer.Size(), 0u);
}

// The index is read in pieces of 4096 entries, for Reach and again for the entries asked for:
// the farthest entry counts wherever it lies, absent and negative-start entries never do, a
// trailing part of fewer than 12 bytes is no entry, and each entry reads back from its piece.
TEST(TResource, ReachIsTheFarthestPresentEntryWhereverItLies) {
    constexpr std::int32_t kPiece = 4096;
    struct TCase {
        const char* Name;
        std::int32_t Entries;
        std::int32_t Far; // the entry that reaches farthest; -1: none
        std::int32_t Start, Length;
        std::size_t Tail; // stray bytes after the last entry
        std::int64_t Reach;
    };
    const TCase cases[] = {
        {"first entry", 3 * kPiece, 0, 900000, 100, 0, 900100},
        {"last of the first piece", 3 * kPiece, kPiece - 1, 900000, 100, 0, 900100},
        {"first of the second piece", 3 * kPiece, kPiece, 900000, 100, 0, 900100},
        {"last entry", 2 * kPiece + 7, 2 * kPiece + 6, 900000, 100, 0, 900100},
        {"absent far entry", 2 * kPiece, kPiece, 900000, 0, 0, 2 * kPiece * 10},
        {"negative start", 2 * kPiece, kPiece, -5, 1000000, 0, 2 * kPiece * 10},
        {"stray tail", kPiece + 1, -1, 0, 0, 11, (kPiece + 1) * 10},
    };
    for (const TCase& c : cases) {
        // Entry i holds 10 bytes at 10 * i, so the index reaches 10 * count without the far one.
        std::vector<std::uint8_t> index(12 * static_cast<std::size_t>(c.Entries) + c.Tail, 0xFF);
        for (std::int32_t i = 0; i < c.Entries; ++i) {
            const bool far = i == c.Far;
            const std::int32_t fields[3] = {far ? c.Start : 10 * i, far ? c.Length : 10, 0};
            std::memcpy(index.data() + 12 * static_cast<std::size_t>(i), fields, 12);
        }
        TTempDir dir;
        dir.WriteBytes("d.mul", {});
        dir.WriteBytes("i.idx", index);
        const TResource resource("d.mul", "i.idx", dir.Path());
        EXPECT_EQ(resource.Count(), c.Entries) << c.Name;
        EXPECT_EQ(resource.Reach(), c.Reach) << c.Name;
        for (std::int32_t i : {0, kPiece - 1, kPiece, c.Far, c.Entries - 1}) {
            if (i < 0 || i >= c.Entries) continue;
            const bool far = i == c.Far;
            const TIndexEntry e = resource.Entry(i);
            EXPECT_EQ(e.Start, far ? c.Start : 10 * i) << c.Name << " entry " << i;
            EXPECT_EQ(e.Length, far ? c.Length : 10) << c.Name << " entry " << i;
        }
    }
}

// The index stays open and is read as its entries are asked for: one cut short meanwhile gives
// absent entries where it no longer reaches, never old or random bytes, and threads asking for
// the same pieces at once all get them whole.
TEST(TResource, EntriesComeFromTheIndexAsItIsWhenFirstAskedFor) {
    constexpr std::int32_t kEntries = 3 * 4096;
    std::vector<std::uint8_t> index(12 * static_cast<std::size_t>(kEntries));
    for (std::int32_t i = 0; i < kEntries; ++i) {
        const std::int32_t fields[3] = {10 * i, 10, i};
        std::memcpy(index.data() + 12 * static_cast<std::size_t>(i), fields, 12);
    }
    TTempDir dir;
    dir.WriteBytes("d.mul", {});
    dir.WriteBytes("i.idx", index);
    const TResource resource("d.mul", "i.idx", dir.Path());
    EXPECT_EQ(resource.Entry(5).Info, 5); // the first piece is read now
    std::filesystem::resize_file(dir / "i.idx", 12 * 4096 + 12 * 100 + 6);
    std::vector<std::thread> threads;
    std::vector<std::int32_t> wrong(4, 0);
    for (std::size_t t = 0; t < wrong.size(); ++t)
        threads.emplace_back([&, t] {
            for (std::int32_t i = 0; i < kEntries; ++i) {
                const TIndexEntry e = resource.Entry(i);
                const bool kept = i < 4096 + 100;
                if (kept ? e.Start != 10 * i || e.Length != 10 || e.Info != i
                         : e.Start != -1 || e.Length != -1 || e.Info != -1)
                    ++wrong[t];
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<std::int32_t>(4, 0));
    EXPECT_EQ(resource.Count(), kEntries) << "counted when opened";
}
