/*
 * Checks sprite sheets and their JSON descriptions by running the render command in this process
 * on a small made-up game folder. The PNG and JSON it writes are read back, and tiles are compared
 * with pictures that ViewerPicture draws for the same choices without going through the command.
 * One test asks ActionFrameCount directly instead. The game folder has to be written after its
 * entries are changed and before anything opens it.
 */
#include "compose/Sheet.h"
#include "RenderFixture.h"
#include "core/base/Error.h"
#include "core/base/Files.h"
#include "fixture/TempDir.h"
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
// Malformed JSON makes the parser throw, which fails the calling test.
nlohmann::json ReadJson(const std::string& path) {
    const auto bytes = ReadWholeFile(path, path);
    return nlohmann::json::parse(std::string(bytes.begin(), bytes.end()));
}

// Checks the sheet against its description and every tile against the viewer's picture
// of the same choices.
void ExpectTilesAreViews(const TRenderFixture& f, const std::string& sheet, const std::string& json,
                         int scaleIndex, TColor background, const std::string& character = {}) {
    const TDecodedPng image = DecodePng(sheet);
    const nlohmann::json d = ReadJson(json);
    // A failed ASSERT leaves only this helper; the calling test carries on with its next
    // statement.
    ASSERT_EQ(image.Width, d["width"].get<int>());
    ASSERT_EQ(image.Height, d["height"].get<int>());
    const nlohmann::json& frames = d["frames"];
    // With no frames the loop below would check nothing and still pass.
    ASSERT_FALSE(frames.size() == 0);
    for (const nlohmann::json& v : frames) {
        const nlohmann::json t = v;
        const int action = t["action"].get<int>(), direction = t["direction"].get<int>();
        EXPECT_EQ(t["directionName"].get<std::string>(), kDirectionNames[direction]);
        // The action number is also an index into the description's own list of names, so both
        // have to keep the same order.
        EXPECT_EQ(t["actionName"].get<std::string>(), d["actions"][action].get<std::string>());
        // The tile's own width and height become the canvas, so the view is drawn at the size of
        // one tile and not of the sheet.
        const TBitmap24 view = ViewerPicture(
            f.Path(), View(action, direction, scaleIndex, background, t["frame"].get<int>()),
            t["w"].get<int>(), t["h"].get<int>(), character);
        ASSERT_TRUE(image.Holds(t["x"].get<int>(), t["y"].get<int>(), view))
            << action << "/" << direction << "/" << t["frame"].get<int>();
    }
}
} // namespace

TEST(Sheet, EveryTileIsTheViewersPictureAndTheJsonSaysWhere) {
    TRenderFixture f;
    f.Game.Write();
    TTempDir out;
    // Three actions in eight directions give 24 rows.
    const TRunResult r = RunRender({"--game", f.Path(), "--sheet", out / "s.png", "--json",
                                    out / "s.json", "--all-actions", "--all-directions"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    const nlohmann::json d = ReadJson(out / "s.json");
    EXPECT_EQ(d["image"].get<std::string>(), "s.png");
    EXPECT_EQ(d["tileWidth"].get<int>(), 128);
    EXPECT_EQ(d["scale"].get<int>(), 1);
    // Walk and Café show the body's 5 frames; Ride also draws the mount's 7.
    const nlohmann::json& rows = d["rows"];
    ASSERT_EQ(rows.size(), 24u);
    // Rows run through all directions of one action before the next: row 13 is action 1, direction
    // 5, and has 7 frames because the mount is drawn.
    for (int r2 = 0; r2 < 24; ++r2) {
        EXPECT_EQ(rows[r2]["action"].get<int>(), r2 / 8);
        EXPECT_EQ(rows[r2]["direction"].get<int>(), r2 % 8);
        EXPECT_EQ(rows[r2]["frames"].get<int>(), r2 / 8 == 1 ? 7 : 5);
    }
    // Only real frames are described, 8 x 17 = 136; the tiles that fill up short rows have no
    // entry.
    EXPECT_EQ(d["frames"].size(), 8u * (5 + 7 + 5));
    // The widest row sets the width, 7 tiles or 896 pixels, and shorter rows are padded to it.
    EXPECT_EQ(d["width"].get<int>(), 7 * 128);
    EXPECT_EQ(d["height"].get<int>(), 24 * 128);
    ExpectTilesAreViews(f, out / "s.png", out / "s.json", 0, 0);

    // A short row ends in background tiles.
    const TDecodedPng image = DecodePng(out / "s.png");
    // Row 0 is Walk with 5 frames, so columns 640 to 895 hold no figure and must be the default
    // background, 0.
    for (int y = 0; y < 128; ++y)
        for (int x = 5 * 128; x < 7 * 128; ++x)
            ASSERT_EQ(image.Pixel(x, y), 0);
}

TEST(Sheet, OneActionInOneDirectionAtAnySizeScaleAndOutfit) {
    TRenderFixture f;
    f.Game.Write();
    TTempDir out;
    ASSERT_EQ(RunRender({"--game", f.Path(), "--character", f / "outfit.plm", "--sheet",
                         out / "s.png", "--json", out / "s.json", "--action", "2", "--direction",
                         "Up", "--size", "100x90", "--scale", "2", "--background", "#102030"})
                  .Code,
              0);
    const nlohmann::json d = ReadJson(out / "s.json");
    // The outfit shows Body two (3 frames), the hat and the cloak (3 each).
    EXPECT_EQ(d["frames"].size(), 3u);
    // The description gives the colour red first, as on the command line, and not in the byte
    // order of TColor.
    EXPECT_EQ(d["background"].get<std::string>(), "#102030");
    // The view takes the scale's index, so --scale 2 is 1 here.
    ExpectTilesAreViews(f, out / "s.png", out / "s.json", 1, RGBColor(0x10, 0x20, 0x30),
                        f / "outfit.plm");
}

TEST(Sheet, TheAnchorIsWhereTheFeetAre) {
    // The body's block lies right of the anchor column on the rows above the anchor row.
    for (const char* scale : {"1", "2", "4"}) {
        // A new game folder and output folder for each scale keep one round's files out of the
        // next.
        TRenderFixture f;
        f.Game.Write();
        TTempDir out;
        ASSERT_EQ(RunRender({"--game", f.Path(), "--sheet", out / "s.png", "--json", out / "s.json",
                             "--size", "301x450", "--scale", scale, "--background", "#FFFFFF"})
                      .Code,
                  0);
        const nlohmann::json anchor = ReadJson(out / "s.json")["anchor"];
        const int x = anchor["x"].get<int>(), y = anchor["y"].get<int>();
        const TDecodedPng image = DecodePng(out / "s.png");
        // Three probes pin the anchor on both axes: the pixel just above it belongs to the block,
        // the one to the left of that is background, and so is the anchor itself. An anchor one
        // pixel off in either direction would fail at least one of them.
        EXPECT_NE(image.Pixel(x, y - 1), RGBColor(255, 255, 255)) << scale;
        EXPECT_EQ(image.Pixel(x - 1, y - 1), RGBColor(255, 255, 255)) << scale;
        EXPECT_EQ(image.Pixel(x, y), RGBColor(255, 255, 255)) << scale;
    }
}

TEST(Sheet, TransparentBackgroundAndEmptyTilesGetAlphaZero) {
    TRenderFixture f;
    f.Game.Write();
    TTempDir out;
    ASSERT_EQ(RunRender({"--game", f.Path(), "--sheet", out / "s.png", "--all-actions",
                         "--transparent", "--background", "#00FF00"})
                  .Code,
              0);
    const TDecodedPng image = DecodePng(out / "s.png");
    ASSERT_TRUE(image.HasAlpha);
    EXPECT_EQ(image.Alpha(0, 0), 0);
    EXPECT_EQ(image.Pixel(0, 0), RGBColor(0, 255, 0)) << "its colour kept";
    // The sheet is as wide as Ride's 7 frames, so the last column of the first row is an empty
    // tile.
    EXPECT_EQ(image.Alpha(image.Width - 1, 0), 0); // past Walk's 5 frames
    // A pixel inside the figure of the first tile stays opaque.
    EXPECT_EQ(image.Alpha(64, 95), 255);
}

TEST(Sheet, FrameCountsComeFromTheLayersDrawn) {
    TRenderFixture f;
    // Walk, Down: the body's entry claims a million frames but holds the table of 5.
    auto entry = BlockEntry(5, 4, 4, 0, 42);
    // The count is four bytes at offset 512, lowest first: 0x40 + 0x42 x 256 + 0x0F x 65536 =
    // 1000000.
    entry[512] = 0x40, entry[513] = 0x42, entry[514] = 0x0F, entry[515] = 0;
    f.Game.Anims.SetEntry(100, entry);
    f.Game.Write();
    TUOData data(f.Path());
    TCatalogue catalogue;
    LoadCatalogue(catalogue, f.Path());
    TSelection selection = StartSelection(catalogue);
    const TViewSource source{*data.AnimEntries, catalogue, selection};
    // The claimed count must be held to what the entry has room for: the bytes after the first
    // 516, at four bytes for each place in the table.
    EXPECT_LE(ActionFrameCount(source, 0, 0), static_cast<int>(entry.size() - 516) / 4);
    // Only direction 0 was changed, so its neighbour still reports the body's 5 frames.
    EXPECT_EQ(ActionFrameCount(source, 0, 1), 5);
    EXPECT_EQ(ActionFrameCount(source, 1, 6), 7); // the mount's
    // The later counts depend on source seeing this change, so it has to refer to selection and
    // not to an earlier copy.
    selection[0].ItemIndex = -1;                  // nothing shown but the mount
    EXPECT_EQ(ActionFrameCount(source, 1, 2), 7);
    EXPECT_EQ(ActionFrameCount(source, 0, 2), 1); // nothing at all: one tile
    // The catalogue has actions 0 to 2, so 3 is the first index past the end.
    EXPECT_THROW(ActionFrameCount(source, 3, 0), Error);
}

TEST(Sheet, JsonNamesAreUtf8OfTheCatalogueText) {

    TRenderFixture f;
    f.Game.Write();
    TTempDir out;
    // The command does not create a missing folder for the description; the same arguments succeed
    // once the folder exists.
    ASSERT_EQ(
        RunRender({"--game", f.Path(), "--sheet", out / "s.png", "--json", out / "j/s.json"}).Code,
        1); // no folder j
    out.MakeDir("j");
    ASSERT_EQ(
        RunRender({"--game", f.Path(), "--sheet", out / "s.png", "--json", out / "j/s.json"}).Code,
        0);
    const nlohmann::json d = ReadJson(out / "j/s.json");
    // The image is named relative to the description's folder, so from j the path goes up one
    // level.
    EXPECT_EQ(d["image"].get<std::string>(), "../s.png");
    const nlohmann::json& actions = d["actions"];
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[1].get<std::string>(), "Ride \"fast\"");
    // The catalogue's single byte E9 becomes two in UTF-8: its top two bits give C3 and its low
    // six bits give A9.
    EXPECT_EQ(actions[2].get<std::string>(), "Caf\xC3\xA9");
    EXPECT_EQ(d["directions"].size(), 8u);
}

TEST(Sheet, AFailureHalfWayLeavesNoFileBehind) {
    TRenderFixture f;
    // Down draws; Down-Left's body entry has no frames, which fails the second row.
    f.Game.Anims.SetEntry(101, BlockEntry(0, 4, 4, 0));
    f.Game.Write();
    TTempDir out;
    const TRunResult r =
        RunRender({"--game", f.Path(), "--sheet", out / "s.png", "--all-directions"});
    // The first row can be drawn before the second fails, so the sheet must not be left under its
    // final name with only part of its rows.
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Err, "Division by zero.\n");
    EXPECT_FALSE(out.Exists("s.png"));
}
