/*
 * Checks how an export names its numbered files and how many frames it finds in an animation
 * entry. For the counts, a test fills the fixture's catalogue and entries first and then calls
 * Count, which writes the folder, opens it and asks for the first group's first animation.
 */
#include "compose/Export.h"
#include "core/base/Error.h"
#include "core/data/UOData.h"
#include "fixture/ErrorText.h"
#include "fixture/GameFolder.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

TEST(ExportName, KeepsTheFolderAndDropsTheLastFourCharacters) {
    // The four characters go whatever they are: shot.jpeg keeps its dot, and a name of four or
    // fewer, such as a.b, leaves nothing but does not eat into the folder.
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
    // The three counts differ, so reading entry 101 or the second animation's 200 would show.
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
    // The count sits at 512 and the table starts at 516, with 4 bytes a frame.
    EXPECT_EQ(f.Count(), static_cast<std::int32_t>((entry.size() - 516) / 4));
}

TEST(ExportFrameCount, IsZeroForAnAbsentOrShortEntryAndFailsWithoutAnAnimation) {
    ExportFixture f;
    f.Catalogue.Groups.push_back({"Body", "", {{"Body", 100, 0}}, 0, {}});
    f.Game.Anims.SetRaw(100, 0, -1);
    EXPECT_EQ(f.Count(), 0);
    ExportFixture shortEntry;
    shortEntry.Catalogue = f.Catalogue;
    // One byte short of the count's end at 516; the 0xFF filling would not read as 0.
    shortEntry.Game.Anims.SetEntry(100, std::vector<std::uint8_t>(515, 0xFF));
    EXPECT_EQ(shortEntry.Count(), 0);

    // No group at all, then a group without animations: both fail on index 0.
    for (TCatalogue catalogue : {TCatalogue{}, TCatalogue{{}, {{"Empty", "", {}, 0, {}}}}}) {
        ExportFixture none;
        none.Catalogue = catalogue;
        EXPECT_EQ(ErrorText([&] { none.Count(); }), "List index out of bounds (0)");
    }
}
