/*
 * Checks what the renderer tells its caller when things go wrong: the exit code and the exact text
 * on standard error. Most tests spoil a freshly written game folder, pass arguments to RunRender
 * and compare the returned Code, Err and Out. Code 1 stands for a failed job, 2 for wrong usage
 * and 0 for success, which includes a picture drawn from damaged animation files. The Binary test
 * goes through the shell instead, because the current folder and a redirected standard error
 * belong to a real process.
 */
#include "RenderFixture.h"
#include "codec/Bmp.h"
#include "fixture/FileSizeLimit.h"
#include "fixture/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>

using namespace pelmora;
using namespace pelmora::fixture;

TEST(Errors, EveryFailureExitsOneWithTheViewersMessage) {
    struct Case {
        const char* name;
        // Runs before the renderer and decides itself when to write the game: index entries are
        // set before Game.Write, while files are removed, replaced or blocked after it.
        std::function<void(TRenderFixture&)> setUp;
        std::vector<std::string> args; // after --game; "@" stands for the game folder
        std::string message;
    };
    // In the last case a tile is 16384 pixels square, so 114688 is 7 tiles across and 393216 is 24
    // tiles down, one for each of 3 actions by 8 directions. That is 168 times the limit of
    // 268435456, which is a single such tile.
    const std::vector<Case> cases = {
        {"no uo.cfg",
         [](TRenderFixture& f) { f.Game.Dir().MakeDir("uo.cfg"); },
         {"-o", "@/a.png"},
         "You must run the Pelmora from within your UO directory."},
        {"missing game file",
         [](TRenderFixture& f) {
             f.Game.Write();
             std::remove((f / "radarcol.mul").c_str());
         },
         {"-o", "@/a.png"},
         "radarcol.mul not found."},
        {"no catalogue",
         [](TRenderFixture& f) {
             f.Game.Write();
             std::remove((f / "pelmora.dat").c_str());
         },
         {"-o", "@/a.png"},
         "Cannot open file pelmora.dat."},
        {"bad catalogue",
         [](TRenderFixture& f) {
             f.Game.Write();
             // The x stands where the catalogue wants a number, and the message has to quote it.
             f.Game.Dir().WriteText("pelmora.dat", "+\r\nWalk,x,0\r\n");
         },
         {"-o", "@/a.png"},
         "'x' is not a valid integer value."},
        {"missing character file",
         [](TRenderFixture& f) { f.Game.Write(); },
         {"--character", "@/none.plm", "-o", "@/a.png"},
         "Cannot open file @/none.plm."},
        {"bad character file",
         [](TRenderFixture& f) {
             f.Game.Write();
             // The line has two fields, at indexes 0 and 1, so asking for a third gives the index
             // 2 of the message.
             f.Game.Dir().WriteText("bad.plm", "Body,\"Body two\"\r\n");
         },
         {"--character", "@/bad.plm", "-o", "@/a.png"},
         "List index out of bounds (2) (bad.plm, line 1)"},
        {"no actions in the catalogue",
         [](TRenderFixture& f) {
             f.Game.Write();
             f.Game.Dir().WriteText("pelmora.dat", "+\r\n+\r\n;Body,\"\"\r\nBody,100,0\r\n");
         },
         {"--sheet", "@/s.png"},
         "List index out of bounds (0)"},
        {"entry of no frames",
         [](TRenderFixture& f) {
             // The first argument of BlockEntry is the number of frames. With 0 the entry exists
             // but has nothing to cycle through, hence the division message.
             f.Game.Anims.SetEntry(101, BlockEntry(0, 4, 4, 0));
             f.Game.Write();
         },
         {"-o", "@/a.bmp"},
         "Division by zero."},
        {"uncreatable picture",
         [](TRenderFixture& f) { f.Game.Write(); },
         {"-o", "@/no/a.bmp"},
         "Cannot create file @/no/a.bmp."},
        {"uncreatable png",
         [](TRenderFixture& f) { f.Game.Write(); },
         {"-o", "@/no/a.png"},
         "Cannot create file @/no/a.png."},
        {"uncreatable series file",
         [](TRenderFixture& f) {
             f.Game.Write();
             // A folder that already bears the name of frame 2 keeps the file from being created,
             // with no need to change permissions.
             f.Game.Dir().MakeDir("w-2.bmp");
         },
         {"--export", "@/w.bmp"},
         "Cannot create file @/w-2.bmp."},
        {"uncreatable sheet",
         [](TRenderFixture& f) { f.Game.Write(); },
         {"--sheet", "@/no/s.png"},
         "Cannot create file @/no/s.png."},
        {"sheet too large",
         [](TRenderFixture& f) { f.Game.Write(); },
         {"--sheet", "@/s.png", "--all-actions", "--all-directions", "--size", "16384x16384"},
         "The sheet would be 114688 x 393216 pixels, more than 268435456; choose fewer actions "
         "or directions, or a smaller --size."},
    };
    for (const Case& c : cases) {
        // Each case gets a folder of its own, so the damage done by one cannot reach the next.
        TRenderFixture f;
        c.setUp(f);
        const auto at = [&](std::string text) {
            // Each search starts again at the front of the text, so the loop ends only as long as
            // the folder's path has no "@" of its own.
            for (std::size_t p; (p = text.find('@')) != std::string::npos;)
                text.replace(p, 1, f.Path());
            return text;
        };
        std::vector<std::string> args = {"--game", f.Path()};
        for (const auto& a : c.args)
            args.push_back(at(a));
        const TRunResult r = RunRender(args);
        EXPECT_EQ(r.Code, 1) << c.name;
        // The message goes through the same replacement as the arguments, and the whole of
        // standard error must match, so an extra warning fails the case too.
        EXPECT_EQ(r.Err, at(c.message) + "\n") << c.name;
    }
}

TEST(Errors, UsageErrorsExitTwoWithAHint) {
    const TRunResult r = RunRender({"--scale", "3", "-o", "a.png"});
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err, "pelmora-render: --scale: '3' is not 1, 2 or 4 (see pelmora-render --help)\n");
    EXPECT_EQ(RunRender({}).Code, 2);
    EXPECT_EQ(RunRender({"--transparent", "--export", "a.bmp"}).Code, 2);

    const TRunResult help = RunRender({"--help"});
    EXPECT_EQ(help.Code, 0);
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    EXPECT_EQ(help.Out.rfind("Usage: pelmora-render", 0), 0u);
}

TEST(Errors, TheProgressLineIsForTerminalsOnlyAndEndsAfterAFailure) {
    TRenderFixture f;
    f.Game.Write();
    TTempDir out;
    const std::vector<std::string> sheet = {"--game", f.Path(), "--sheet", out / "s.png",
                                            "--all-actions"};
    // The second argument makes the run treat standard error as a terminal; without it no progress
    // line would be drawn.
    const TRunResult shown = RunRender(sheet, true);
    EXPECT_EQ(shown.Code, 0);
    EXPECT_EQ(shown.Err.rfind("\rDrawing tile 1/17", 0), 0u) << shown.Err;
    EXPECT_NE(shown.Err.find("17/17"), std::string::npos);
    // The carriage return redraws one line in place, so a closing newline is needed to keep later
    // output off it.
    EXPECT_EQ(shown.Err.back(), '\n');

    std::vector<std::string> quiet = sheet;
    quiet.push_back("--quiet");
    EXPECT_EQ(RunRender(quiet, true).Err, "");

    // Every file of an export is checked before anything is drawn.
    out.MakeDir("w-1.bmp");
    const TRunResult refused = RunRender({"--game", f.Path(), "--export", out / "w.bmp"}, true);
    EXPECT_EQ(refused.Code, 1);
    // The slash binds tighter than the plus, so the full stop and the newline are joined on as
    // part of the file name and end the message.
    EXPECT_EQ(refused.Err, "Cannot create file " + out / "w-1.bmp.\n");
    // Frame 0 would be written under the plain name first, so its absence shows that the blocked
    // frame 1 was found before any writing.
    EXPECT_FALSE(out.Exists("w.bmp"));

    TRunResult failed;
    {
        // A 338 x 256 picture at 24 bits needs 1016 bytes a row, 260096 in all, so 100 bytes let
        // the file be created but not finished. The inner block ends the limit before the results
        // are checked.
        const TFileSizeLimit full(100);
        failed = RunRender({"--game", f.Path(), "--export", out / "v.bmp"}, true);
    }
    EXPECT_EQ(failed.Code, 1);
    // The leading newline is the point: it closes the progress line before the error is printed.
    const std::string tail = "\nStream write error.\n";
    // Must stop the test here, since the subtraction below would wrap around on a shorter text.
    ASSERT_GT(failed.Err.size(), tail.size());
    EXPECT_EQ(failed.Err.rfind("\rDrawing frame 1/", 0), 0u) << failed.Err;
    EXPECT_EQ(failed.Err.substr(failed.Err.size() - tail.size()), tail);
}

namespace {
// Runs the built program through the shell in `folder`; its standard error goes to a file.
int RunBinary(const std::string& folder, const std::string& args, std::string& err) {
    const std::string errFile = folder + "/stderr.txt";
    // The folder and program paths stand in single quotes and so must not contain one; args is
    // left bare for the shell to split. PELMORA_RENDER_BINARY must be a string literal, as it is
    // joined to its neighbours at compile time.
    const std::string command = "cd '" + folder + "' && '" PELMORA_RENDER_BINARY "' " + args +
                                " > /dev/null 2> '" + errFile + "'";
    const int status = std::system(command.c_str());
    // Cleared first, so that a run whose file cannot be opened does not hand back the text of the
    // previous one.
    err.clear();
    std::FILE* file = std::fopen(errFile.c_str(), "rb");
    if (file) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            err.append(buffer, n);
        std::fclose(file);
        // The folder may be the game itself, so the capture file is not left behind in it.
        std::remove(errFile.c_str());
    }
    // system returns a wait status, not an exit code; -1 means that the shell did not exit
    // normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(Binary, ExitCodesAndTheCurrentFolderAsTheGame) {
    TRenderFixture f;
    f.Game.Write();
    TTempDir elsewhere;
    std::string err;
    EXPECT_EQ(RunBinary(elsewhere.Path(), "--version", err), 0);
    EXPECT_EQ(RunBinary(elsewhere.Path(), "--frame", err), 2);
    EXPECT_EQ(err, "pelmora-render: --frame needs a value (see pelmora-render --help)\n");
    // This folder holds no game, so the run gets past the arguments and fails with 1 instead of 2.
    EXPECT_EQ(RunBinary(elsewhere.Path(), "-o a.png", err), 1);
    EXPECT_EQ(err, "You must run the Pelmora from within your UO directory.\n");

    // Without --game the current folder is the game; outputs are relative to it too. The
    // sheet's progress line stays off when standard error is a file.
    EXPECT_EQ(RunBinary(f.Path(), "-o view.bmp --character outfit.plm", err), 0);
    EXPECT_EQ(err, "");
    // The run names outfit.plm relative to its folder while the expected picture uses the full
    // path; equal bytes show that both reached the same file.
    EXPECT_EQ(
        Bytes(f.Game.Dir().ReadText("view.bmp")),
        EncodeBmp(ViewerPicture(f.Path(), View(0, 1, 1, 0, 0), 338, 256, f / "outfit.plm"), 24));
    EXPECT_EQ(RunBinary(f.Path(), "--sheet s.png --all-actions --all-directions", err), 0);
    EXPECT_EQ(err, "");
    EXPECT_TRUE(f.Game.Dir().Exists("s.png"));
}

TEST(Errors, ADamagedAnimationFileIsToldOnceAndTheRestStillDrawn) {
    TRenderFixture f;
    f.Game.Write();
    // Cut after Write, so the index still describes the full file and the mismatch can be noticed.
    std::filesystem::resize_file(f / "anim.mul", 134); // a broken download
    TIndexedFileBuilder anim2;
    anim2.SetEntry(35000, BlockEntry(1, 2, 2, 0));
    anim2.Write(f / "anim2.idx", f / "anim2.mul");
    std::filesystem::resize_file(f / "anim2.mul", 10);
    const auto run = RunRender({"--game", f.Path(), "-o", f / "a.png"});
    // Damage is only a warning: the run succeeds and the picture is still made.
    EXPECT_EQ(run.Code, 0) << run.Err;
    const std::string anim =
        "pelmora-render: anim.mul is damaged: 134 bytes where its index expects ";
    const auto at = run.Err.find(anim);
    ASSERT_NE(at, std::string::npos) << run.Err;
    // Searching again from one character past the first hit proves that the warning is not
    // repeated.
    EXPECT_EQ(run.Err.find(anim, at + 1), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("pelmora-render: anim2.mul is damaged: 10 bytes where its index "
                           "expects "),
              std::string::npos)
        << run.Err;
    EXPECT_TRUE(f.Game.Dir().Exists("a.png"));
    // Quiet runs say nothing.
    EXPECT_EQ(RunRender({"--game", f.Path(), "--quiet", "-o", f / "b.png"}).Err, "");
}
