#include "compose/Export.h"
#include "codec/Bmp.h"
#include "core/base/Error.h"
#include "core/data/UOData.h"
#include "fixture/ErrorText.h"
#include "fixture/FileSizeLimit.h"
#include "fixture/GameFolder.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

TEST(ExportName, KeepsTheFolderAndDropsTheLastFourCharacters) {
    const struct {
        const char* chosen;
        std::int32_t n;
        const char* name;
    } cases[] = {
        {"/out/walk.bmp", 1, "/out/walk-1.bmp"},
        {"/out/walk.bmp", 12, "/out/walk-12.bmp"},
        {"/out/shot.jpeg", 1, "/out/shot.-1.bmp"},
        {"/out/a.b", 1, "/out/-1.bmp"},
        {"/out/abcd", 2, "/out/-2.bmp"},
        {"abcde", 3, "a-3.bmp"},
        {"rel/dir.x/walk.bmp", 1, "rel/dir.x/walk-1.bmp"},
        {"/out/", 1, "/out/-1.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportName(c.chosen, c.n), c.name) << c.chosen;
}

namespace {
struct ExportFixture {
    TGameFolder Game;
    TCatalogue Catalogue;
    std::unique_ptr<TUOData> Data;
    std::int32_t Count() {
        Game.Write();
        Data = std::make_unique<TUOData>(Game.Path());
        return ExportFrameCount(*Data->AnimEntries, Catalogue);
    }
};
} // namespace

TEST(ExportFrameCount, ReadsTheFirstAnimationsOwnEntry) {
    ExportFixture f;
    f.Catalogue.Groups.push_back({"Body", "", {{"Body", 100, 0}, {"Other", 200, 0}}, 0, {}});
    f.Game.Anims.SetEntry(100, BlockEntry(10, 2, 2, 0));
    f.Game.Anims.SetEntry(101, BlockEntry(3, 2, 2, 0));
    f.Game.Anims.SetEntry(200, BlockEntry(5, 2, 2, 0));
    EXPECT_EQ(f.Count(), 10);
}

TEST(ExportFrameCount, IsCappedAtTheFramesTheEntrysTableHasRoomFor) {
    ExportFixture f;
    f.Catalogue.Groups.push_back({"Body", "", {{"Body", 100, 0}}, 0, {}});
    std::vector<std::uint8_t> entry = BlockEntry(3, 2, 2, 0);
    const std::int32_t declared = INT32_MAX;
    std::memcpy(entry.data() + 512, &declared, 4); // a damaged count, little-endian
    f.Game.Anims.SetEntry(100, entry);
    EXPECT_EQ(f.Count(), static_cast<std::int32_t>((entry.size() - 516) / 4));
}

TEST(ExportFrameCount, IsZeroForAnAbsentOrShortEntryAndFailsWithoutAnAnimation) {
    ExportFixture f;
    f.Catalogue.Groups.push_back({"Body", "", {{"Body", 100, 0}}, 0, {}});
    f.Game.Anims.SetRaw(100, 0, -1);
    EXPECT_EQ(f.Count(), 0);
    ExportFixture shortEntry;
    shortEntry.Catalogue = f.Catalogue;
    shortEntry.Game.Anims.SetEntry(100, std::vector<std::uint8_t>(515, 0xFF));
    EXPECT_EQ(shortEntry.Count(), 0);

    for (TCatalogue catalogue : {TCatalogue{}, TCatalogue{{}, {{"Empty", "", {}, 0, {}}}}}) {
        ExportFixture none;
        none.Catalogue = catalogue;
        EXPECT_EQ(ErrorText([&] { none.Count(); }), "List index out of bounds (0)");
    }
}

TEST(ExportSeries, WritesOneFilePerFrameUnderTheDerivedNames) {
    for (std::int32_t count : {-1, 0, 1, 3}) {
        TTempDir dir;
        std::vector<std::int32_t> drawn;
        TBitmap24 picture(4, 4);
        ExportSeries(
            dir / "walk.bmp", count,
            [&](std::int32_t n) -> const TBitmap24& {
                drawn.push_back(n);
                picture.Fill(RGBColor(n, 0, 0));
                return picture;
            },
            24);
        EXPECT_EQ(static_cast<std::int32_t>(drawn.size()), std::max(count, 0));
        EXPECT_EQ(dir.Exists("walk.bmp"), count >= 1);
        EXPECT_EQ(dir.Exists("walk-1.bmp"), count >= 2);
        EXPECT_EQ(dir.Exists("walk-2.bmp"), count >= 3);
        EXPECT_FALSE(dir.Exists("walk-3.bmp"));
        if (count == 3) {
            picture.Fill(RGBColor(2, 0, 0));
            const auto expected = EncodeBmp(picture, 24);
            EXPECT_EQ(dir.ReadText("walk-2.bmp"), std::string(expected.begin(), expected.end()));
        }
    }
}

TEST(ExportSeries, AnUncreatableFileStopsTheSeriesAndKeepsTheEarlierFiles) {
    TTempDir dir;
    dir.MakeDir("walk-2.bmp"); // a folder in the way of frame 2
    TBitmap24 picture(2, 2);
    std::int32_t last = -1;
    EXPECT_EQ(ErrorText([&] {
                  ExportSeries(
                      dir / "walk.bmp", 5,
                      [&](std::int32_t n) -> const TBitmap24& {
                          last = n;
                          return picture;
                      },
                      32);
              }),
              "Cannot create file " + dir / "walk-2.bmp");
    EXPECT_EQ(last, 2);
    EXPECT_TRUE(dir.Exists("walk.bmp"));
    EXPECT_TRUE(dir.Exists("walk-1.bmp"));
    EXPECT_FALSE(dir.Exists("walk-3.bmp"));
}

TEST(ExportSeries, AFileThatFailsOnAFullDiskLeavesTheOldFileWhole) {
    TTempDir dir;
    const TBitmap24 small(2, 2);
    const auto old = EncodeBmp(small, 24);
    dir.WriteBytes("walk.bmp", old);
    const TBitmap24 picture(338, 256);
    std::string failure;
    {
        TFileSizeLimit limit(64 * 1024);
        failure = ErrorText([&] {
            ExportSeries(
                dir / "walk.bmp", 1, [&](std::int32_t) -> const TBitmap24& { return picture; }, 24);
        });
    }
    EXPECT_EQ(failure, "Stream write error");
    EXPECT_EQ(dir.ReadText("walk.bmp"), std::string(old.begin(), old.end()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(ExportSeries, NeverWritesOverAGameFile) {
    TGameFolder game;
    game.Write();
    const TUOData data(game.Path());
    const std::string target = game.Dir() / "anim.mul";
    TBitmap24 picture(2, 2);
    EXPECT_EQ(ErrorText([&] {
                  ExportSeries(
                      target, 1, [&](std::int32_t) -> const TBitmap24& { return picture; }, 24,
                      data.HeldFiles());
              }),
              "Cannot create file " + target);
    EXPECT_EQ(std::filesystem::file_size(target), 0u);
}
