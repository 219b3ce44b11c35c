/*
 * Checks how GatherFacings turns picture files and sheet tiles into facings, each an entry offset
 * with its frames in order. Each case writes real files into a temporary folder, passes their
 * paths with a two-action catalogue, and compares the outcome with its row. Accepted input is
 * judged by the facings, their order and the number of notes, refused input by a part of the
 * Error's message. Actions and directions come from file names, from a sheet's JSON, or from an
 * action number given by the caller.
 */
#include "codec/Bmp.h"
#include "codec/Png.h"
#include "core/base/Error.h"
#include "fixture/TempDir.h"
#include "import/ImportSources.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
// Frame files of one lit pixel each, named as given; the facings gathered from them, each as
// "<offset>:<frame names in order>".
struct TGathering {
    TTempDir Dir;
    // Walk starts at offset 0 and Run at 10, so action 1 with direction 3 is expected at 10 + 3 =
    // 13. The refusal cases rely on there being no third action: adding one would make action 2 of
    // the sheet test valid.
    TCatalogue Catalogue{{{"Walk", 0, -1}, {"Run", 10, -1}}, {}};

    // Writes BMP bytes under each name whatever its extension, so the refusal of notes.txt cannot
    // come from unreadable contents. Paths are passed in the order of `names`, which the expected
    // order of the facings depends on.
    std::vector<std::string> Gather(const std::vector<std::string>& names,
                                    std::optional<int> action, std::vector<std::string>& notes) {
        std::vector<std::string> files;
        for (const std::string& name : names) {
            TBitmap24 picture(2, 2);
            picture.SetPixel(0, 0, RGBColor(255, 255, 255));
            WriteBmp(Dir / name, picture, 24);
            files.push_back(Dir / name);
        }
        const auto facings = GatherFacings({files, "", action, &Catalogue}, notes);
        std::vector<std::string> out;
        for (const TFacingFrames& facing : facings) {
            std::string text = std::to_string(facing.Offset) + ":";
            // A frame's name begins with the path of its file; the folder and one separator are
            // cut off to leave the bare file name.
            for (const TImportFrame& frame : facing.Frames)
                text += " " + frame.Name.substr(Dir.Path().size() + 1);
            out.push_back(text);
        }
        return out;
    }
};
} // namespace

// Facings come out in the order their first file was given, frames in the order of their numbers:
// frame2 precedes frame12, which sorting as text would reverse. With action 2 given, the three
// prefixes walk, run and frame take 2 * 5 = 10, then 11 and 12. A skipped direction such as 6 adds
// a note but no facing.
TEST(GatherFacings, FileNamesSayTheFacingAndTheFramesOrder) {
    const struct {
        const char* name;
        std::vector<std::string> files;
        std::optional<int> action;
        std::vector<std::string> facings;
        std::size_t notes;
    } cases[] = {
        {"names sharing a prefix, the game's action given",
         {"walk_001.bmp", "walk_000.bmp", "run-0.bmp", "frame12.bmp", "frame2.bmp"},
         2,
         {"10: walk_000.bmp walk_001.bmp", "11: run-0.bmp", "12: frame2.bmp frame12.bmp"},
         0},
        {"export names: the catalogue's action and the direction",
         {"x_a1_d3_001.bmp", "x_a1_d3_000.bmp", "x_a0_d0_000.bmp"},
         std::nullopt,
         {"13: x_a1_d3_000.bmp x_a1_d3_001.bmp", "0: x_a0_d0_000.bmp"},
         0},
        {"a mirrored direction is skipped and told",
         {"x_a0_d6_000.bmp", "x_a0_d2_000.bmp"},
         std::nullopt,
         {"2: x_a0_d2_000.bmp"},
         1},
    };
    for (const auto& c : cases) {
        TGathering g;
        std::vector<std::string> notes;
        EXPECT_EQ(g.Gather(c.files, c.action, notes), c.facings) << c.name;
        EXPECT_EQ(notes.size(), c.notes) << c.name;
    }
}

// Without directions each differing name starts a facing of its own, so a to e fill the five and
// f.bmp is the one named. The two d1 files differ in prefix, yet both claim action 0 facing 1,
// which must fail rather than merge them.
TEST(GatherFacings, RefusesWhatItCannotPlaceNamingTheFile) {
    const struct {
        const char* name;
        std::vector<std::string> files;
        std::optional<int> action;
        const char* says;
    } cases[] = {
        {"no action", {"walk_000.bmp"}, std::nullopt, "walk_000.bmp: its name says no action"},
        {"an action the catalogue lacks",
         {"x_a5_d0_000.bmp"},
         std::nullopt,
         "the catalogue has no action 5"},
        {"six facings without directions",
         {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp", "f.bmp"},
         0,
         "f.bmp: more than five facings"},
        {"one facing twice",
         {"x_a0_d1_000.bmp", "y_a0_d1_000.bmp"},
         std::nullopt,
         "already gave action 0 facing 1"},
        {"a kind of file not read", {"notes.txt"}, 0, "is no PNG, BMP, GIF, WebP"},
    };
    for (const auto& c : cases) {
        TGathering g;
        std::vector<std::string> notes;
        try {
            // Only the Error matters here, so the returned facings are dropped. ADD_FAILURE
            // records a wrongly accepted row without leaving the loop, and the remaining rows
            // still run.
            g.Gather(c.files, c.action, notes);
            ADD_FAILURE() << c.name << ": gathered";
        } catch (const Error& e) {
            EXPECT_NE(e.message().find(c.says), std::string::npos) << c.name << ": " << e.message();
        }
    }
}

// A sheet's tile outside the catalogue's actions or the eight directions would land on another
// action's entries: it is refused, naming the tile, whether or not the game's action is given.
TEST(GatherFacings, RefusesASheetTileOutsideTheActionsAndDirections) {
    const struct {
        const char* name;
        int action, direction;
        std::optional<int> gameAction;
        const char* says; // empty: gathered
    } cases[] = {
        {"a tile of the catalogue", 1, 7, std::nullopt, ""},
        {"a negative direction", 1, -1, std::nullopt,
         "s.png tile 1/-1/0: direction -1 is none of 0 to 7"},
        {"direction 8", 0, 8, std::nullopt, "s.png tile 0/8/0: direction 8 is none"},
        {"direction 100, the action given", 0, 100, 2, "s.png tile 0/100/0: direction 100"},
        {"an action past the catalogue's", 2, 0, std::nullopt,
         "s.png tile 2/0/0: the catalogue has no action 2"},
        {"a negative action", -1, 0, 3, "s.png tile -1/0/0: the catalogue has no action -1"},
    };
    for (const auto& c : cases) {
        TGathering g;
        // One tile covers the whole 4 x 4 sheet at scale 1 and holds a drawn pixel, which leaves
        // the action and direction as the only things that vary between rows.
        TBitmap24 sheet(4, 4);
        sheet.SetPixel(1, 1, RGBColor(255, 255, 255));
        WritePng(g.Dir / "s.png", sheet);
        g.Dir.WriteText("s.json", R"({"image": "s.png", "scale": 1, "anchor": {"x": 2, "y": 2},
            "frames": [{"x": 0, "y": 0, "w": 4, "h": 4, "frame": 0, "action": )" +
                                      std::to_string(c.action) +
                                      ", \"direction\": " + std::to_string(c.direction) + "}]}");
        std::vector<std::string> notes;
        try {
            const auto facings =
                GatherFacings({{g.Dir / "s.json"}, "", c.gameAction, &g.Catalogue}, notes);
            EXPECT_STREQ(c.says, "") << c.name << ": gathered";
        } catch (const Error& e) {
            EXPECT_NE(std::string(c.says), "") << c.name << ": " << e.message();
            // The message names the sheet by its full path, so the folder is put before the
            // expected text. The match thus covers the path, the tile as action/direction/frame,
            // and the reason.
            EXPECT_NE(e.message().find(g.Dir / c.says), std::string::npos)
                << c.name << ": " << e.message();
        }
    }
}
