/*
 * Checks the renderer's --try option from its parsing to its pixels. The first test reads groups
 * and files from ParseRenderArgs and sends malformed values through RunRender. The other two work
 * in a temporary demo game, rendering frames first and then handing those files back as the frames
 * to try. The drawing test goes in a fixed order: render, try, import, patch a copy of the game,
 * render the copy and compare bytes. The last test points outputs at the tried files and compares
 * their bytes before and after.
 */
#include "Options.h"
#include "RenderFixture.h"

#include "demo/DemoGame.h"
#include "fixture/TempDir.h"
#include "import/ImportJob.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;
using namespace pelmora::render;

TEST(Options, TryTakesAGroupAndItsFrameFiles) {
    const TRenderOptions o =
        ParseRenderArgs({"--try", "Body:a.png", "--try", "2:b_000.png,b_001.png", "--try",
                         "Body:c.gif", "-o", "x.png"});
    // An assertion, since the indexes below would read past a shorter list. Body given twice stays
    // two entries in command-line order, and the group 2 stays text.
    ASSERT_EQ(o.Tries.size(), 3u);
    EXPECT_EQ(o.Tries[0].Group, "Body");
    EXPECT_EQ(o.Tries[0].Files, (std::vector<std::string>{"a.png"}));
    EXPECT_EQ(o.Tries[1].Group, "2");
    EXPECT_EQ(o.Tries[1].Files, (std::vector<std::string>{"b_000.png", "b_001.png"}));
    EXPECT_EQ(o.Tries[2].Files, (std::vector<std::string>{"c.gif"}));

    const struct {
        const char* name;
        const char* value;
    } refused[] = {{"no colon", "Body"},
                   {"no group", ":a.png"},
                   {"no files", "Body:"},
                   {"an empty file between commas", "Body:a.png,,b.png"},
                   {"an empty last file", "Body:a.png,"}};
    // Each value breaks one part of the group, colon and comma-separated files. Code 2 is the
    // refusal of the arguments themselves; an output that cannot be created gives 1 in the last
    // test.
    for (const auto& c : refused) {
        const TRunResult r = RunRender({"--try", c.value, "-o", "x.png"});
        EXPECT_EQ(r.Code, 2) << c.name;
        EXPECT_NE(r.Err.find("--try"), std::string::npos) << c.name << ": " << r.Err;
    }
}

// The woman's walk tried on the man's body draws, hued, exactly as the man's block drawing the
// same frames from a patched copy made by the importer; without --try the man walks as before.
TEST(Try, TriedFramesDrawAsThePatchedCopyDraws) {
    TTempDir dir;
    const std::string game = dir / "game";
    WriteDemoGame(game);
    dir.WriteText("woman.plm", "Body,Woman,0\r\n");
    ASSERT_EQ(RunRender({"--game", game, "--character", dir / "woman.plm", "--sheet",
                         dir / "woman.png", "--json", dir / "woman.json", "--action", "0",
                         "--all-directions", "--transparent", "--quiet"})
                  .Code,
              0);

    const std::vector<std::string> view = {"--action", "0",   "--all-directions",
                                           "--hue",    "0:3", "--quiet"};
    // Adds the shared view to a render and returns the sheet's bytes, so the compared renders
    // differ in where their frames come from and not in the view. The arguments come by value, so
    // nothing added here reaches the caller.
    const auto sheet = [&](std::vector<std::string> args, const std::string& out) {
        args.insert(args.end(), view.begin(), view.end());
        args.insert(args.end(), {"--sheet", dir / out});
        const TRunResult r = RunRender(args);
        EXPECT_EQ(r.Code, 0) << r.Err;
        return dir.ReadText(out);
    };
    const std::string tried =
        sheet({"--game", game, "--try", "Body:" + dir / "woman.png"}, "t.png");
    const std::string plain = sheet({"--game", game}, "plain.png");
    // Shows that the option changed the picture at all. Comparing inside EXPECT_TRUE keeps the PNG
    // bytes out of a failure's message.
    EXPECT_TRUE(tried != plain);

    TImportJob job;
    job.Game = game;
    job.Out = dir / "out";
    // The same number ends the catalogue line added below. Its 38500 follows from Man's line: 20
    // bodies past 400 at 175 each is 3500 past 35000.
    job.Body = 420;
    job.Frames = {dir / "woman.png"};
    RunImport(job, [](const std::string&) {});
    const std::string copy = dir / "copy";
    // The copy already holds both animation files, so the importer's must overwrite them; without
    // that option copy_file fails on an existing target.
    std::filesystem::copy(game, copy);
    for (const char* name : {"anim.idx", "anim.mul"})
        std::filesystem::copy_file(InDir(job.Out, name), InDir(copy, name),
                                   std::filesystem::copy_options::overwrite_existing);
    std::string catalogue = dir.ReadText("copy/pelmora.dat");
    const std::string man = "  Man,35000,400\r\n";
    // Stops here if the line is missing, because replace throws when given npos as its position.
    ASSERT_NE(catalogue.find(man), std::string::npos);
    catalogue.replace(catalogue.find(man), man.size(), man + "  Imported,38500,420\r\n");
    dir.WriteText("copy/pelmora.dat", catalogue);
    dir.WriteText("imported.plm", "Body,Imported,0\r\n");
    EXPECT_TRUE(sheet({"--game", copy, "--character", dir / "imported.plm"}, "p.png") == tried);
}

// A tried frame, a tried sheet and the sheet's index are never written over, by their own names
// or through a link, whatever the output; the files stay byte for byte.
TEST(Try, NoOutputReplacesTheFramesTried) {
    TTempDir dir;
    const std::string game = dir / "game";
    WriteDemoGame(game);
    ASSERT_EQ(RunRender({"--game", game, "-o", dir / "s_a0_d1.png", "--action", "0", "--direction",
                         "1", "--transparent", "--quiet"})
                  .Code,
              0);
    ASSERT_EQ(RunRender({"--game", game, "--sheet", dir / "sh.png", "--json", dir / "sh.json",
                         "--action", "0", "--all-directions", "--transparent", "--quiet"})
                  .Code,
              0);
    // A second name for the same file, which a comparison of path texts would not recognise.
    std::filesystem::create_hard_link(dir / "s_a0_d1.png", dir / "link.png");
    const std::string frame = "Body:" + dir / "s_a0_d1.png";
    const std::string sheet = "Body:" + dir / "sh.png";
    const struct {
        const char* name;
        std::vector<std::string> args;
        // The file whose bytes must survive. In the --json row the sheet goes to a free name, so
        // the refusal has to come from the index.
        std::string target;
    } cases[] = {
        {"-o onto the frame", {"--try", frame, "-o", dir / "s_a0_d1.png"}, "s_a0_d1.png"},
        {"--sheet onto the frame", {"--try", frame, "--sheet", dir / "s_a0_d1.png"}, "s_a0_d1.png"},
        {"-o onto a link to the frame", {"--try", frame, "-o", dir / "link.png"}, "link.png"},
        {"-o onto the tried sheet", {"--try", sheet, "-o", dir / "sh.png"}, "sh.png"},
        {"--json onto the sheet's index",
         {"--try", sheet, "--sheet", dir / "other.png", "--json", dir / "sh.json"},
         "sh.json"},
    };
    for (const auto& c : cases) {
        const std::string before = dir.ReadText(c.target);
        std::vector<std::string> args = {"--game", game, "--quiet"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const TRunResult r = RunRender(args);
        EXPECT_EQ(r.Code, 1) << c.name;
        EXPECT_NE(r.Err.find("Cannot create file"), std::string::npos) << c.name << ": " << r.Err;
        EXPECT_EQ(dir.ReadText(c.target), before) << c.name;
    }
}
