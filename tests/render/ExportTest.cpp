/*
 * Compares the files written by --export with a series drawn here directly through RenderView and
 * WriteBmp. Both sides read the same game folder but write to separate temporary folders, which
 * are then compared by file names and by bytes. The arguments of a run and the TViewState given to
 * ViewerExport must therefore describe the same action and direction. The remaining tests cover an
 * animation without frames and the way file names are built.
 */
#include "compose/Export.h"
#include "RenderFixture.h"
#include "codec/Bmp.h"
#include "core/base/Files.h"
#include "export/Naming.h"
#include "fixture/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
// What the viewer's export writes into `folder` for the view, on a 24-bit screen.
void ViewerExport(const std::string& game, const std::string& chosen, TViewState view,
                  const std::string& character = {}) {
    TUOData data(game);
    TCatalogue catalogue;
    LoadCatalogue(catalogue, game);
    TSelection selection = StartSelection(catalogue);
    // Loaded on top of the start selection, which needs the catalogue first; an empty name keeps
    // the start selection as it is.
    if (!character.empty()) LoadCharacter(character, catalogue, selection);
    // The viewer's series drawn frame by frame: frame 0 under the chosen name, frame n under
    // ExportName's.
    TBitmap24 picture(338, 256);
    // One count serves the whole series, however many frames the shown layers have themselves.
    const std::int32_t count = ExportFrameCount(*data.AnimEntries, catalogue);
    for (std::int32_t n = 0; n < count; ++n) {
        // view is a copy, so stepping through the frames leaves the caller's value alone.
        view.Frame = n;
        RenderView(picture, TViewSource{*data.AnimEntries, catalogue, selection}, view);
        WriteBmp(n == 0 ? chosen : ExportName(chosen, n), picture, 24);
    }
}

std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // A directory iterator has no fixed order, so two equal folders could otherwise give different
    // lists.
    std::sort(names.begin(), names.end());
    return names;
}

void ExpectSameFolders(const std::string& mine, const std::string& viewers) {
    const auto names = Listing(mine);
    // Leaves the helper when the names differ, as the loop below would then read files that one
    // side does not have.
    ASSERT_EQ(names, Listing(viewers));
    for (const auto& name : names) {
        // Compared inside EXPECT_TRUE so that a mismatch prints the file's name and not its bytes.
        EXPECT_TRUE(ReadWholeFile(mine + "/" + name, name) ==
                    ReadWholeFile(viewers + "/" + name, name))
            << name;
    }
}
} // namespace

TEST(Export, WritesTheViewersSeriesByteForByte) {
    TRenderFixture f;
    // The first animation's own entry holds 10 frames while the shown layers cycle through
    // 5 and 3: the viewer writes 10 files all the same.
    f.Game.Anims.SetEntry(100, BlockEntry(10, 4, 4, 0, 90));
    f.Game.Write();
    TTempDir mine, viewers;
    const TRunResult r = RunRender({"--game", f.Path(), "--character", f / "outfit.plm", "--action",
                                    "1", "--direction", "5", "--export", mine / "walk.bmp"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    ViewerExport(f.Path(), viewers / "walk.bmp", View(1, 5, 1, 0, 0), f / "outfit.plm");
    // Counted apart from the comparison: walk.bmp for frame 0, then walk-1.bmp to walk-9.bmp.
    EXPECT_EQ(Listing(mine.Path()).size(), 10u);
    ExpectSameFolders(mine.Path(), viewers.Path());
}

TEST(Export, NoFramesWritesNothingAndSaysSo) {
    TRenderFixture f;
    f.Game.Anims.SetEntry(100, BlockEntry(0, 4, 4, 0));
    f.Game.Write();
    TTempDir out;
    const TRunResult r = RunRender({"--game", f.Path(), "--export", out / "walk.bmp"});
    // An empty series is no failure, so the exit code stays 0 and only the message tells of it.
    EXPECT_EQ(r.Code, 0);
    EXPECT_NE(r.Err.find("no frames"), std::string::npos);
    EXPECT_TRUE(Listing(out.Path()).empty());
    EXPECT_EQ(RunRender({"--game", f.Path(), "--export", out / "walk.bmp", "--quiet"}).Err, "");
}

TEST(Export, SeriesNamesKeepTheViewersFrameNaming) {
    struct Case {
        const char *first, *series, *frameTwo;
    };
    // The tag goes in before the last four characters of the file name, whatever they are:
    // shot.jpeg splits into "shot." and "jpeg". A name shorter than four characters, such as a.b,
    // gives way to the tag and .bmp. For later frames the last four characters are dropped and
    // -2.bmp is added.
    for (const Case& c : {Case{"walk.bmp", "walk_a2_d5.bmp", "walk_a2_d5-2.bmp"},
                          Case{"out/shot.jpeg", "out/shot._a2_d5jpeg", "out/shot._a2_d5-2.bmp"},
                          Case{"d/a.bm", "d/_a2_d5a.bm", "d/_a2_d5-2.bmp"},
                          Case{"d/a.b", "d/_a2_d5.bmp", "d/_a2_d5-2.bmp"}}) {
        EXPECT_EQ(SeriesNaming().Tagged(c.first, ViewTag(2, 5)), c.series);
        EXPECT_EQ(ExportName(c.series, 2), c.frameTwo);
    }
}

TEST(Export, ABatchWritesOneViewerSeriesPerActionAndDirection) {
    TRenderFixture f;
    f.Game.Write();
    TTempDir mine, viewers;
    ASSERT_EQ(RunRender({"--game", f.Path(), "--export", mine / "w.bmp", "--all-actions",
                         "--all-directions"})
                  .Code,
              0);
    // The tag in each first name keeps the 24 series apart within one folder.
    for (int action = 0; action < 3; ++action)
        for (int direction = 0; direction < 8; ++direction)
            ViewerExport(f.Path(),
                         SeriesNaming().Tagged(viewers / "w.bmp", ViewTag(action, direction)),
                         View(action, direction, 1, 0, 0));
    // 3 actions by 8 directions by 5 frames make 120 files, so no series has overwritten another.
    EXPECT_EQ(Listing(mine.Path()).size(), 3u * 8u * 5u);
    ExpectSameFolders(mine.Path(), viewers.Path());
}
