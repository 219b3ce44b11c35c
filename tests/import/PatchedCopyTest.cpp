#include "import/PatchedCopy.h"
#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/base/LittleEndian.h"
#include "fixture/TempDir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>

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
    WritePatchedPair({dir / "a.idx", dir / "a.mul", dir / "b.idx", dir / "b.mul", std::nullopt},
                     entries, {});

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

namespace {
// The game's pair (a.idx, a.mul) and a folder of copies (out/) already patched once.
struct TPatchedFolder {
    TTempDir Dir;
    TPatchedPair Pair{Dir / "a.idx", Dir / "a.mul", Dir / "out/b.idx", Dir / "out/b.mul",
                      TPatchedPair::TBeside{Dir / "out/lines.txt", "first\n"}};
    TPatchedFolder() {
        Dir.MakeDir("out");
        WriteWholeFile(Dir / "a.mul", {9, 8, 7}, "a.mul");
        std::vector<std::uint8_t> index(12, 0);
        le::PutU32(index.data() + 4, 3);
        WriteWholeFile(Dir / "a.idx", index, "a.idx");
        WritePatchedPair(Pair, {{1, {1, 2, 3, 4}}}, {});
    }
    std::map<std::string, std::vector<std::uint8_t>> Out() const {
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const auto& e : std::filesystem::directory_iterator(Dir / "out"))
            files[e.path().filename().string()] = e.is_regular_file()
                                                      ? ReadWholeFile(e.path().string(), "")
                                                      : std::vector<std::uint8_t>{};
        return files;
    }
};
} // namespace

// A second import that fails at any step leaves the first one's pair and lines.txt byte for
// byte, and no temporary beside them.
TEST(PatchedCopy, AFailedWriteLeavesTheOldPairWhole) {
    const struct {
        const char* name;
        std::function<void(TPatchedFolder&)> spoil;
        std::function<void()> undo;
    } cases[] = {
        {"a file-size limit the data copy passes",
         [](TPatchedFolder& f) {
             IgnoreFileSizeSignal();
             const auto size = static_cast<rlim_t>(std::filesystem::file_size(f.Dir / "out/b.mul"));
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             limit.rlim_cur = size;
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         [] {
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             limit.rlim_cur = limit.rlim_max;
             setrlimit(RLIMIT_FSIZE, &limit);
         }},
        {"lines.txt that cannot be replaced",
         [](TPatchedFolder& f) {
             f.Pair.After->Path = f.Dir / "out/sub";
             f.Dir.MakeDir("out/sub");
         },
         [] {}},
        {"an index copy that is the game's index by a link",
         [](TPatchedFolder& f) {
             std::filesystem::remove(f.Dir / "out/b.idx");
             std::filesystem::create_hard_link(f.Dir / "a.idx", f.Dir / "out/b.idx");
         },
         [] {}},
    };
    for (const auto& c : cases) {
        TPatchedFolder f;
        c.spoil(f);
        const auto before = f.Out();
        EXPECT_THROW(WritePatchedPair(f.Pair, {{2, std::vector<std::uint8_t>(4096, 5)}}, {}), Error)
            << c.name;
        c.undo();
        EXPECT_EQ(f.Out(), before) << c.name;
    }
}

// A second import into the same folder starts its data copy from the first's, so the old index
// reads the new data file exactly as it read the old one: the pair is whole between the two
// renames as well.
TEST(PatchedCopy, TheNewDataCopyHoldsEverythingTheOldIndexPointsAt) {
    TPatchedFolder f;
    const auto oldData = ReadWholeFile(f.Dir / "out/b.mul", "");
    f.Pair.After->Text = "second\n";
    WritePatchedPair(f.Pair, {{2, {7, 7}}}, {});
    const auto newData = ReadWholeFile(f.Dir / "out/b.mul", "");
    ASSERT_GE(newData.size(), oldData.size());
    EXPECT_TRUE(std::equal(oldData.begin(), oldData.end(), newData.begin()));
    const auto index = ReadWholeFile(f.Dir / "out/b.idx", "");
    ASSERT_EQ(index.size(), 36u);
    EXPECT_EQ(le::I32(index.data() + 12), -1); // the first import's entry is not this one's
    EXPECT_EQ(le::U32(index.data() + 24), oldData.size());
    EXPECT_EQ(f.Dir.ReadText("out/lines.txt"), "second\n");
}
