#include "demo/DemoGame.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CharacterFile.h"
#include "catalogue/ColorLists.h"
#include "core/base/Error.h"
#include "core/base/LittleEndian.h"
#include "core/data/AnimFrame.h"
#include "core/data/UOData.h"
#include "fixture/ErrorText.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace pelmora {
namespace {

constexpr int kMountBlock = 23690;
constexpr int kSteps = 5; // stored directions; the other three are mirrors

// One demo folder for the whole suite, read through the viewer's own readers.
class DemoGameTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Folder = std::make_unique<fixture::TTempDir>();
        WriteDemoGame(Folder->Path());
        Data = std::make_unique<TUOData>(Folder->Path());
        Catalogue = std::make_unique<TCatalogue>();
        LoadCatalogue(*Catalogue, Folder->Path());
    }
    static void TearDownTestSuite() {
        Catalogue.reset();
        Data.reset();
        Folder.reset();
    }

    static TMemoryStream Entry(int index) {
        TMemoryStream buffer;
        Data->ReadEntry(buffer, *Data->Anims, index);
        return buffer;
    }
    static std::int32_t FrameCount(int index) {
        std::int32_t count = -1;
        return ReadFrameCount(Entry(index), count) ? count : -1;
    }

    // Every layer entry an action shows, with the group it belongs to (-1: the mount).
    struct TShown {
        int Group, Entry;
    };
    static std::vector<TShown> ShownEntries(const TAnimationAction& action, int step) {
        std::vector<TShown> shown;
        if (action.MountOffset != -1)
            shown.push_back({-1, kMountBlock + action.MountOffset + step});
        for (std::size_t g = 0; g < Catalogue->Groups.size(); ++g)
            for (const TAnimation& anim : Catalogue->Groups[g].Animations)
                shown.push_back({static_cast<int>(g), anim.BaseIndex + action.Offset + step});
        return shown;
    }

    static std::unique_ptr<fixture::TTempDir> Folder;
    static std::unique_ptr<TUOData> Data;
    static std::unique_ptr<TCatalogue> Catalogue;
};

std::unique_ptr<fixture::TTempDir> DemoGameTest::Folder;
std::unique_ptr<TUOData> DemoGameTest::Data;
std::unique_ptr<TCatalogue> DemoGameTest::Catalogue;

// Runs of frame f, counted from the entry's bytes: the viewer stops drawing after 500.
int RunCount(const TMemoryStream& entry, int frame) {
    const std::uint8_t* bytes = entry.Data();
    std::size_t at = 512 + le::U32(bytes + 516 + 4 * static_cast<std::size_t>(frame)) + 8;
    int runs = 0;
    while (at + 4 <= entry.Size()) {
        const std::uint16_t first = le::U16(bytes + at), second = le::U16(bytes + at + 2);
        if (first == 0x7FFF || second == 0x7FFF) break;
        at += 4 + (first & 0x0FFF);
        ++runs;
    }
    return runs;
}

TEST_F(DemoGameTest, CatalogueOffersABodyLayersAndMountedActions) {
    const auto& actions = Catalogue->Actions;
    ASSERT_GE(actions.size(), 7u);
    const auto mounted = std::count_if(actions.begin(), actions.end(),
                                       [](const auto& a) { return a.MountOffset != -1; });
    EXPECT_GE(mounted, 2);
    ASSERT_GE(Catalogue->Groups.size(), 5u);
    EXPECT_EQ(Catalogue->Groups[0].Name, "Body");
    bool defaults = false;
    for (std::size_t g = 1; g < Catalogue->Groups.size(); ++g) {
        const TAnimationGroup& group = Catalogue->Groups[g];
        SCOPED_TRACE(group.Name);
        EXPECT_GE(group.Animations.size(), 2u);
        EXPECT_LE(group.Animations.size(), 4u);
        for (const TAnimation& anim : group.Animations)
            EXPECT_EQ((anim.BaseIndex - 35000) % 175, 0) << anim.Name;
        if (group.ColorFile.empty()) {
            defaults = true;
            EXPECT_EQ(group.Colors, DefaultColors());
        } else {
            // A colour file named but not written would silently fall back to the defaults.
            EXPECT_TRUE(Folder->Exists(group.ColorFile));
            EXPECT_GE(group.Colors.size(), 4u);
        }
    }
    EXPECT_TRUE(defaults) << "one group shows the default colours";
}

TEST_F(DemoGameTest, EveryActionHasAnEntryOfEveryLayerInEveryDirection) {
    for (const TAnimationAction& action : Catalogue->Actions)
        for (int step = 0; step < kSteps; ++step) {
            SCOPED_TRACE(action.Name + " step " + std::to_string(step));
            int frames = -1;
            for (const TShown& shown : ShownEntries(action, step)) {
                const std::int32_t count = FrameCount(shown.Entry);
                EXPECT_GE(count, 6) << "entry " << shown.Entry;
                EXPECT_LE(count, 10) << "entry " << shown.Entry;
                // Layers of different lengths would drift apart as the frame counter runs.
                if (frames < 0) frames = count;
                EXPECT_EQ(count, frames) << "entry " << shown.Entry;
            }
        }
}

// Every frame of every layer drawn alone at the view's anchor on a canvas with a margin round
// the 128 x 128 view: each layer draws something, nothing falls outside the view (where the
// viewer would cut it off), column 0 stays free so the mirrored directions fit too, and on foot
// the body stands on the anchor row.
TEST_F(DemoGameTest, EveryFrameDrawsInsideTheView) {
    constexpr int kMargin = 32, kSize = 128 + 2 * kMargin;
    constexpr TColor kBackground = RGBColor(1, 2, 3); // no 5-bit colour expands to this
    TBitmap24 canvas(kSize, kSize);
    for (const TAnimationAction& action : Catalogue->Actions)
        for (int step = 0; step < kSteps; ++step)
            for (const TShown& shown : ShownEntries(action, step)) {
                SCOPED_TRACE(action.Name + " step " + std::to_string(step) + " entry " +
                             std::to_string(shown.Entry));
                TMemoryStream entry = Entry(shown.Entry);
                std::int32_t frames = 0;
                ASSERT_TRUE(ReadFrameCount(entry, frames));
                int lowest = -1, drawn = 0;
                for (int f = 0; f < frames; ++f) {
                    EXPECT_LE(RunCount(entry, f), 500) << "frame " << f;
                    canvas.Fill(kBackground);
                    DrawAnimFrame(entry, canvas, 64 + kMargin, 96 + kMargin, false, 0, f);
                    int outside = 0;
                    for (int y = 0; y < kSize; ++y)
                        for (int x = 0; x < kSize; ++x) {
                            if (canvas.Pixel(x, y) == kBackground) continue;
                            const int vx = x - kMargin, vy = y - kMargin;
                            ++drawn;
                            if (vx < 1 || vy < 0 || vx >= 128 || vy >= 128) ++outside;
                            lowest = std::max(lowest, vy);
                        }
                    EXPECT_EQ(outside, 0) << "frame " << f;
                }
                // A weapon may pass behind the body for a frame or two, not for a whole action.
                EXPECT_GT(drawn, 0);
                if (shown.Group == 0 && action.MountOffset == -1) {
                    // Feet ahead of the anchor lie a little lower, seen from above.
                    EXPECT_GE(lowest, 93);
                    EXPECT_LE(lowest, 102);
                }
            }
}

TEST_F(DemoGameTest, TintsTakeHairButNotSkin) {
    const TAnimationAction& action = Catalogue->Actions[0];
    TMemoryStream entry = Entry(Catalogue->Groups[0].Animations[0].BaseIndex + action.Offset);
    TBitmap24 plain(128, 128), tinted(128, 128);
    DrawAnimFrame(entry, plain, 64, 96, false, 0, 0);
    DrawAnimFrame(entry, tinted, 64, 96, false, RGBColor(255, 0, 0), 0);
    int changed = 0, kept = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            if (plain.Pixel(x, y) == 0) continue;
            ++(plain.Pixel(x, y) == tinted.Pixel(x, y) ? kept : changed);
        }
    EXPECT_GT(changed, 10);
    EXPECT_GT(kept, 100);
}

TEST_F(DemoGameTest, SampleCharacterWearsOfferedAnimationsAndTintsAndOneHue) {
    TCatalogue catalogue = *Catalogue;
    TSelection selection = StartSelection(catalogue);
    LoadCharacter(Folder->Path() + "/demo.plm", catalogue, selection);
    std::vector<std::string> hued;
    for (std::size_t g = 0; g < catalogue.Groups.size(); ++g) {
        const TAnimationGroup& group = catalogue.Groups[g];
        SCOPED_TRACE(group.Name);
        EXPECT_NE(ShownAnimation(catalogue, selection, static_cast<int>(g)), nullptr);
        // A tint not in the list would show as "..." (the last entry).
        EXPECT_LE(selection[g].ColorIndex, static_cast<int>(group.Colors.size()));
        EXPECT_EQ(selection[g].ColorIndex == 0, group.Color.Tint() == 0);
        if (!group.Color.IsHued()) continue;
        hued.push_back(group.Name);
        ASSERT_TRUE(Data->Hues);
        EXPECT_NE(Data->Hues->Find(group.Color.HueNumber()), nullptr);
        EXPECT_TRUE(group.Color.IsPartial());
    }
    EXPECT_EQ(hued, std::vector<std::string>{"Cloak"});
}

// 5-bit red, green and blue of a hue colour, summed: how light it is.
int Lightness(std::uint16_t c) {
    return ((c >> 10) & 31) + ((c >> 5) & 31) + (c & 31);
}

TEST_F(DemoGameTest, TheHueTableOffersNamedFamiliesOfSmoothRamps) {
    ASSERT_TRUE(Data->Hues) << Data->HuesProblem;
    const THueTable& table = *Data->Hues;
    EXPECT_GE(table.Count(), 200);
    EXPECT_LE(table.Count(), 400);
    std::set<std::string> names;
    int unnamed = 0;
    for (const THue& hue : table.Hues()) {
        SCOPED_TRACE(hue.Name);
        if (hue.Name.empty()) {
            ++unnamed; // the last group's filling
            continue;
        }
        EXPECT_TRUE(names.insert(hue.Name).second) << "named once";
        EXPECT_LE(Lightness(hue.Colors[0]), 12) << "starts dark";
        EXPECT_GE(Lightness(hue.Colors[31]) - Lightness(hue.Colors[0]), 30);
        for (std::size_t k = 1; k < 32; ++k) {
            EXPECT_GE(Lightness(hue.Colors[k]), Lightness(hue.Colors[k - 1])) << "step " << k;
            EXPECT_LE(Lightness(hue.Colors[k]) - Lightness(hue.Colors[k - 1]), 12) << "step " << k;
        }
    }
    EXPECT_LT(unnamed, 8);
    for (const char* name : {"Crimson", "Royal Blue", "Emerald", "Lemon", "Violet", "Chestnut",
                             "Ash", "Gold", "Silver", "Copper", "Bronze", "Fire"})
        EXPECT_TRUE(names.count(name)) << name;
}

// Signed ten bits of a run header, counted from bit `at` of its 32-bit word.
int SignedTenBits(std::uint32_t header, int at) {
    const int bits = static_cast<int>((header >> at) & 0x3FF);
    return bits >= 0x200 ? bits - 0x400 : bits;
}

// Every run of every frame of the demo, read as the other tools for the game's files read it:
// the full signed row and column of each run header, placed in the frame's own picture, must
// land on the row the viewer's drawing counts (a new row on each change of the low four bits)
// and inside the picture the frame header declares.
TEST_F(DemoGameTest, EveryRunHeaderCarriesItsFullRowAndColumn) {
    const std::string index = Folder->ReadText("anim.idx"), data = Folder->ReadText("anim.mul");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    int checkedRuns = 0;
    for (std::size_t record = 0; record + 12 <= index.size(); record += 12) {
        const auto* at = reinterpret_cast<const std::uint8_t*>(index.data() + record);
        const std::int32_t start = le::I32(at), length = le::I32(at + 4);
        if (length <= 0) continue;
        SCOPED_TRACE("entry " + std::to_string(record / 12));
        ASSERT_LE(static_cast<std::size_t>(start) + static_cast<std::size_t>(length), data.size());
        const std::uint8_t* entry = bytes + start;
        const std::int32_t frames = le::I32(entry + 512);
        for (std::int32_t f = 0; f < frames; ++f) {
            const std::uint8_t* frame = entry + 512 + le::U32(entry + 516 + 4 * f);
            const auto centerX = static_cast<std::int16_t>(le::U16(frame));
            const auto centerY = static_cast<std::int16_t>(le::U16(frame + 2));
            const int width = le::U16(frame + 4), height = le::U16(frame + 6);
            int row = 0, previousTag = -1;
            for (const std::uint8_t* run = frame + 8;; ++checkedRuns) {
                const std::uint32_t header = le::U32(run);
                if (header == 0x7FFF7FFF) break;
                const int tag = static_cast<int>((header >> 12) & 15);
                if (previousTag >= 0 && tag != previousTag) ++row;
                previousTag = tag;
                const int runLength = static_cast<int>(header & 0x0FFF);
                const int y = SignedTenBits(header, 12) + centerY + height;
                const int x = SignedTenBits(header, 22) + centerX;
                ASSERT_EQ(y, row) << "frame " << f;
                ASSERT_LT(y, height) << "frame " << f;
                if (runLength > 0) {
                    ASSERT_GE(x, 0) << "frame " << f << " row " << row;
                    ASSERT_LE(x + runLength, width) << "frame " << f << " row " << row;
                }
                run += 4 + runLength;
            }
            ASSERT_EQ(previousTag < 0 ? 0 : row + 1, height) << "frame " << f;
        }
    }
    EXPECT_GT(checkedRuns, 10000);
}

TEST(DemoGame, AFolderThatCannotBeMadeFailsWithTheFileItCouldNotCreate) {
    fixture::TTempDir dir;
    dir.WriteText("taken", "a file, not a folder");
    const std::string message = fixture::ErrorText([&] { WriteDemoGame(dir / "taken"); });
    EXPECT_EQ(message.rfind("Cannot create file ", 0), 0u) << message;
}

} // namespace
} // namespace pelmora
