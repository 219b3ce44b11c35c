#include "ImportCommand.h"
#include "ImportFixture.h"

#include "codec/Png.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
struct TRun {
    int Code = 0;
    std::string Out, Err;
};

TRun RunImportCommand(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = import::ImportCommand(args, out, err);
    return {code, out.str(), err.str()};
}
} // namespace

TEST(ImportCommand, UsageErrorsAreOneLineNamingTheOption) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--body", "3", "a.png"}, "--out is required"},
        {{"--out", "o", "a.png"}, "--body is required"},
        {{"--out", "o", "--body", "3"}, "give the frames"},
        {{"--out", "o", "--body", "3", "--file", "anim9", "a.png"}, "--file names anim"},
        {{"--out", "o", "--body", "3", "--centre", "3", "a.png"}, "--centre takes X,Y"},
        {{"--out", "o", "--body", "3", "--key", "red", "a.png"}, "--key takes"},
        {{"--out", "o", "--body", "65536", "a.png"}, "--body takes 0 to 65535"},
        {{"--out", "o", "--body", "2147483647", "a.png"}, "--body takes 0 to 65535"},
    };
    for (const auto& c : cases) {
        const TRun run = RunImportCommand(c.args);
        EXPECT_EQ(run.Code, 2) << c.says;
        EXPECT_NE(run.Err.find(c.says), std::string::npos) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    }
}

// A frame too large for the format is refused with a message naming its file, and nothing is
// written.
TEST(ImportCommand, AFrameTooLargeIsRefusedNamingItsFile) {
    TImportFixture f;
    TBitmap24 wide(600, 4);
    const std::string frame = f.Dir / "wide_000.png";
    WritePng(frame, wide);
    const TRun run = RunImportCommand(
        {"--game", f.Game, "--out", f.Out, "--body", "420", "--action", "0", frame});
    EXPECT_EQ(run.Code, 1);
    EXPECT_NE(run.Err.find(frame + ": the figure is 600 pixels wide"), std::string::npos)
        << run.Err;
    EXPECT_FALSE(f.Dir.Exists("out/anim.mul"));
}

// Into anim2 (a file the demo folder lacks, so the pair starts empty): the copies, the
// bodyconv.def and catalogue lines, printed and in lines.txt; --list-free then finds the
// block taken.
TEST(ImportCommand, WritesTheCopiesAndTheLinesThatMakeTheAnimationAppear) {
    TImportFixture f;
    const auto frames = f.Export(TExportKind::PngFrames, {{0, 0}}, "walk.png");
    std::vector<std::string> args = {"--game", f.Game,   "--out", f.Out,      "--body",
                                     "7",      "--file", "anim2", "--action", "2"};
    args.insert(args.end(), frames.begin(), frames.end());
    const TRun run = RunImportCommand(args);
    ASSERT_EQ(run.Code, 0) << run.Err;
    const std::string lines = f.Dir.ReadText("out/lines.txt");
    EXPECT_NE(lines.find("7\t7\t-1\t-1\t-1\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("\"Imported 7\",770,7,anim2\n"), std::string::npos) << lines;
    EXPECT_NE(run.Out.find(lines), std::string::npos);
    EXPECT_NE(run.Out.find("-> entry 780"), std::string::npos) << run.Out;

    const TResource copy(InDir(f.Out, "anim2.mul"), InDir(f.Out, "anim2.idx"));
    EXPECT_EQ(copy.Count(), 781);
    EXPECT_GT(copy.Entry(780).Length, 0);
    EXPECT_EQ(copy.Entry(779).Length, -1);

    // The listing of anim.mul in the game folder: the slime (51), the llama (220), the horse
    // (226) and the demo bodies (400 to 415) hold their blocks.
    const TRun list = RunImportCommand({"--game", f.Game, "--list-free"});
    ASSERT_EQ(list.Code, 0) << list.Err;
    EXPECT_NE(list.Out.find("bodies 227 to 399: entries 23755 to 34999\n"), std::string::npos);
    EXPECT_NE(list.Out.find("bodies 0 to 50: entries 0 to 5609\n"
                            "bodies 52 to 219: entries 5720 to 23299\n"
                            "bodies 221 to 225: entries 23365 to 23689\n"),
              std::string::npos);
    EXPECT_NE(list.Out.find("body 416 on: entries from 37800"), std::string::npos) << list.Out;
}

// --list-free stops at the last body the game can name, however far a sparse index reaches,
// and reads such an index without holding it.
TEST(ImportCommand, ListFreeStopsAtTheLastBody) {
    TImportFixture f;
    std::filesystem::resize_file(InDir(f.Game, "anim.idx"), std::int64_t{12} * 12'000'000);
    const TRun run = RunImportCommand({"--game", f.Game, "--list-free"});
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_NE(run.Out.find(" to 65535: entries "), std::string::npos) << run.Out.substr(0, 400);
    EXPECT_EQ(run.Out.find("65536"), std::string::npos);
    EXPECT_EQ(run.Out.find(" on: "), std::string::npos);
}

// A block of anim2 that bodyconv.def already gives another body is refused, naming that body,
// unless --replace; the body's own line, or another file's column, is no conflict.
TEST(ImportCommand, RefusesABlockAnotherBodyIsDrawnFromUnlessReplace) {
    const struct {
        const char* name;
        const char* body;
        bool replace;
        const char* says; // empty: written
    } cases[] = {
        {"another body's block", "420", false,
         "the block of body 420 in anim2.mul is body 1000's through bodyconv.def already; "
         "choose a free body, or give --replace"},
        {"another body's block, --replace", "420", true, ""},
        {"the body's own line", "7", false, ""},
        {"a number in anim3's column", "9", false, ""},
    };
    for (const auto& c : cases) {
        TImportFixture f;
        f.Dir.WriteText("game/bodyconv.def", "1000 420 -1 -1 -1\n7 7 -1 -1 -1\n1001 -1 9 -1 -1\n");
        const auto frames = f.Export(TExportKind::PngFrames, {{0, 0}}, "walk.png");
        std::vector<std::string> args = {"--game", f.Game,   "--out", f.Out,      "--body",
                                         c.body,   "--file", "anim2", "--action", "2"};
        if (c.replace) args.push_back("--replace");
        args.insert(args.end(), frames.begin(), frames.end());
        const TRun run = RunImportCommand(args);
        if (*c.says == '\0') {
            EXPECT_EQ(run.Code, 0) << c.name << ": " << run.Err;
            EXPECT_TRUE(f.Dir.Exists("out/anim2.mul")) << c.name;
        } else {
            EXPECT_EQ(run.Code, 1) << c.name;
            EXPECT_NE(run.Err.find(c.says), std::string::npos) << c.name << ": " << run.Err;
            EXPECT_FALSE(f.Dir.Exists("out/anim2.mul")) << c.name;
        }
    }
}
