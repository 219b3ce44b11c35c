/*
 * Pins how the renderer's command line is read. The tests pass argument lists to ParseRenderArgs,
 * directly or through Parse, and compare fields of the returned TRenderOptions or expect a
 * UsageError. Both halves matter: accepted lines fix defaults and converted values, while the
 * tables of refused lines fix ranges and combinations. The tests create no files, so names such as
 * a.png matter for their text and ending. Options depend on one another, so a changed default or a
 * newly allowed pair can touch several tests.
 */
#include "Options.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::render;

namespace {
// Lets a test write its arguments as a braced list and use the result in the same expression.
TRenderOptions Parse(std::vector<std::string> args) {
    return ParseRenderArgs(args);
}
} // namespace

TEST(Options, DefaultsAreTheViewersStartView) {
    // An output has to be named because an empty command line is refused; the .png ending then
    // selects the single picture.
    const TRenderOptions o = Parse({"-o", "a.png"});
    EXPECT_EQ(o.Job, TJob::Single);
    EXPECT_EQ(o.Game, "");
    EXPECT_EQ(o.Action, 0);
    EXPECT_EQ(o.Direction, 1);
    // This is an index and not a factor: --scale 1, 2 and 4 become 0, 1 and 2, so the default here
    // is a scale of 2.
    EXPECT_EQ(o.ScaleIndex, 1);
    EXPECT_EQ(o.Frame, 0);
    EXPECT_EQ(o.Width, 338);
    EXPECT_EQ(o.Height, 256);
    EXPECT_EQ(o.Background, 0);
    EXPECT_FALSE(o.Transparent);
}

TEST(Options, SheetsDefaultToTheCanvasAtScaleOneUnlessTold) {
    // The size and scale a sheet should end up with for one set of arguments.
    struct Case {
        std::vector<std::string> args;
        int scaleIndex, width, height;
    };
    // Without --size, a sheet tile is 128 pixels times the scale, so --scale 4 gives index 2 and
    // 512 x 512. An explicit size is kept as given and not scaled. The last row puts --sheet at
    // the end: its defaults must not overwrite a scale and size that were read earlier.
    for (const Case& c :
         {Case{{"--sheet", "s.png"}, 0, 128, 128},
          Case{{"--sheet", "s.png", "--scale", "4"}, 2, 512, 512},
          Case{{"--sheet", "s.png", "--size", "64x32"}, 0, 64, 32},
          Case{{"--scale", "2", "--size", "10x20", "--sheet", "s.png"}, 1, 10, 20}}) {
        const TRenderOptions o = ParseRenderArgs(c.args);
        EXPECT_EQ(o.ScaleIndex, c.scaleIndex) << c.args.back();
        EXPECT_EQ(o.Width, c.width) << c.args.back();
        EXPECT_EQ(o.Height, c.height) << c.args.back();
    }
}

TEST(Options, ReadsEveryValueForm) {
    // Mixes the accepted spellings in one line: a value after a blank or after an equals sign, a
    // direction by name, a capital X in the size and an ending in capitals.
    const TRenderOptions o =
        Parse({"--game", "g", "--character=c.plm", "--action", "3", "--direction", "up-right",
               "--scale", "4", "--frame", "12", "--size", "640X480", "--background", "#102030",
               "-o", "x.PNG", "--transparent", "--quiet"});
    EXPECT_EQ(o.Game, "g");
    EXPECT_EQ(o.Character, "c.plm");
    EXPECT_EQ(o.Action, 3);
    EXPECT_EQ(o.Direction, 5);
    EXPECT_EQ(o.ScaleIndex, 2);
    EXPECT_EQ(o.Frame, 12);
    EXPECT_EQ(o.Width, 640);
    EXPECT_EQ(o.Height, 480);
    // #102030 is written red first, so 0x10 stays lowest, 0x20 moves up 8 bits and 0x30 moves up
    // 16, which gives 0x302010.
    EXPECT_EQ(o.Background, 0x302010); // red in the low byte
    EXPECT_EQ(o.Output, "x.PNG");
    EXPECT_TRUE(o.Transparent);
    EXPECT_TRUE(o.Quiet);

    // A direction may also be a number; 7 is the highest, as 8 is among the refused lines below.
    EXPECT_EQ(Parse({"--direction", "7", "-o", "a.bmp"}).Direction, 7);
    EXPECT_EQ(Parse({"--direction", "Down", "-o", "a.bmp"}).Direction, 0);
    // A plain decimal is taken as the finished colour value with no bytes swapped, so 255 is pure
    // red.
    EXPECT_EQ(Parse({"--background", "255", "-o", "a.bmp"}).Background, 255);
    // The largest colour accepted, 0xFFFFFF; one more is refused below.
    EXPECT_EQ(Parse({"--background", "16777215", "-o", "a.bmp"}).Background, 0xFFFFFF);

    const TRenderOptions batch = Parse({"--export", "w.bmp", "--all-actions", "--all-directions"});
    EXPECT_EQ(batch.Job, TJob::Export);
    EXPECT_TRUE(batch.AllActions && batch.AllDirections);
    EXPECT_EQ(Parse({"--sheet", "s.png", "--json", "s.json"}).JsonOutput, "s.json");
}

TEST(Options, HelpAndVersionWinOverTheRest) {
    // The unknown option would be refused by itself, but the request for help comes first. Neither
    // job needs an output.
    EXPECT_EQ(Parse({"--help", "--bogus"}).Job, TJob::Help);
    EXPECT_EQ(Parse({"--version"}).Job, TJob::Version);
    // The whole text is compared, newline included, so a new version number has to be changed here
    // too.
    EXPECT_EQ(VersionText(), "pelmora-render 0.6\n");
    EXPECT_NE(HelpText().find("--all-directions"), std::string::npos);
}

TEST(Options, RefusesWhatCannotBeRun) {
    // Most rows are a valid line with one thing wrong, so a failure points at one rule. Several
    // sit just past a limit: 655351 ms is one more than a GIF can store, as its delay is a 16-bit
    // count of hundredths of a second (65535 x 10 = 655350), and 65536 loops no longer fit 16
    // bits. Others pair an option with a job that does not take it, such as --trim with a single
    // PNG or --frame with an animation.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--action", "1"},
        {"-o", "a.png", "--sheet", "s.png"},
        {"-o", "a.png", "-o", "b.png"},
        {"-o", "a.jpg"},
        {"--delay", "80", "-o", "a.png"},
        {"--loop", "2", "--sheet", "a.png"},
        {"--trim", "--export", "a.bmp"},
        {"--trim", "-o", "a.png"},
        {"--margin", "4", "-o", "a.gif"},
        {"--margin", "-1", "--trim", "-o", "a.gif"},
        {"--frames", "a.gif"},
        {"--frames", "a.png", "--frame", "2"},
        {"--frames", "a.png", "-o", "b.png"},
        {"--delay", "-1", "-o", "a.gif"},
        {"--delay", "655351", "-o", "a.gif"},
        {"--loop", "65536", "-o", "a.webp"},
        {"--trim=1", "-o", "a.webp"},
        {"--frame", "2", "-o", "a.gif"},
        {"-o"},
        {"-o", ""},
        {"--sheet", "s.bmp"},
        {"--bogus", "-o", "a.png"},
        {"stray", "-o", "a.png"},
        {"--quiet=yes", "-o", "a.png"},
        {"--action", "-1", "-o", "a.png"},
        {"--direction", "8", "-o", "a.png"},
        {"--direction", "Sideways", "-o", "a.png"},
        {"--scale", "3", "-o", "a.png"},
        {"--frame", "-1", "-o", "a.png"},
        {"--frame", " 1", "-o", "a.png"},
        {"--size", "0x10", "-o", "a.png"},
        {"--size", "10", "-o", "a.png"},
        {"--size", "10x-5", "-o", "a.png"},
        {"--size", "99999x10", "-o", "a.png"},
        {"--background", "#12345", "-o", "a.png"},
        {"--background", "#GG0000", "-o", "a.png"},
        {"--background", "-1", "-o", "a.png"},
        {"--background", "16777216", "-o", "a.png"},
        {"--transparent", "-o", "a.bmp"},
        {"--transparent", "--export", "a.png"},
        {"--json", "a.json", "-o", "a.png"},
        {"--all-actions", "-o", "a.png"},
        {"--all-directions", "-o", "a.png"},
        {"--frame", "2", "--export", "a.bmp"},
        {"--frame", "2", "--sheet", "a.png"},
    };
    // The arguments are joined into one line so that a failure shows which row was accepted.
    for (const auto& args : bad) {
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        EXPECT_THROW(ParseRenderArgs(args), UsageError) << line;
    }
}

TEST(Options, ActionsByNameAndTheFittedCanvas) {
    const TRenderOptions byName = Parse({"--action", "Ride along", "-o", "a.png"});
    EXPECT_TRUE(byName.ActionGiven);
    EXPECT_EQ(byName.ActionName, "Ride along");
    // A later index must also clear the name kept from the earlier --action, or both would seem to
    // be chosen. The plus sign is allowed here, unlike in --shard.
    const TRenderOptions byIndex = Parse({"--action", "Walk", "--action", "+2", "-o", "a.png"});
    EXPECT_EQ(byIndex.ActionName, "") << "the last --action wins";
    EXPECT_EQ(byIndex.Action, 2);
    // Action is 0 both by default and for an explicit 0, so this flag is what tells the two apart.
    EXPECT_FALSE(Parse({"-o", "a.png"}).ActionGiven);
    EXPECT_EQ(Parse({"--list-actions", "--game", "g"}).Job, TJob::ListActions);

    struct Case {
        std::vector<std::string> args;
        int side;
    };
    // A fitted canvas is a square of 128 pixels times the scale: 256 at the default scale of 2,
    // 512 at 4 and 128 at 1. The word is read in any letter case, and --scale may come before or
    // after it.
    for (const Case& c : {Case{{"--size", "fit", "-o", "a.png"}, 256},
                          Case{{"--size", "fit", "--scale", "4", "-o", "a.png"}, 512},
                          Case{{"--scale", "1", "--size=Fit", "--export", "a.bmp"}, 128},
                          Case{{"--size", "fit", "--sheet", "s.png", "--scale", "2"}, 256}}) {
        const TRenderOptions o = ParseRenderArgs(c.args);
        EXPECT_EQ(o.Width, c.side) << c.args[1];
        EXPECT_EQ(o.Height, c.side) << c.args[1];
    }
    // The word must match as a whole; a longer word that begins with it is neither a size nor a
    // fit.
    EXPECT_THROW(Parse({"--size", "fits", "-o", "a.png"}), UsageError);
    EXPECT_THROW(Parse({"--action", "", "-o", "a.png"}), UsageError);
    EXPECT_NE(HelpText().find("too small for x4"), std::string::npos);
}

TEST(Options, AnimatedOutputAndItsSettings) {
    // The ending alone turns -o into an animation, in any letter case.
    const TRenderOptions plain = Parse({"-o", "walk.GIF"});
    EXPECT_EQ(plain.Job, TJob::Animation);
    EXPECT_EQ(plain.DelayMs, 150);
    EXPECT_EQ(plain.Loops, 0);
    EXPECT_FALSE(plain.Trim);
    // An animation takes --all-actions and --all-directions, which a single picture refuses, and
    // they can be combined with trimming and transparency.
    const TRenderOptions all = Parse({"-o", "w.webp", "--delay", "80", "--loop=3", "--trim",
                                      "--transparent", "--all-actions", "--all-directions"});
    EXPECT_EQ(all.Job, TJob::Animation);
    EXPECT_EQ(all.DelayMs, 80);
    EXPECT_EQ(all.Loops, 3);
    EXPECT_TRUE(all.Trim && all.Transparent && all.AllActions && all.AllDirections);
    // Frames and sheets are trimmed too, with a margin; the registry knows any letter case.
    const TRenderOptions frames = Parse({"--frames", "w.PNG", "--trim", "--margin", "4"});
    EXPECT_EQ(frames.Job, TJob::Frames);
    EXPECT_EQ(frames.Margin, 4);
    const TRenderOptions sheet = Parse({"--sheet", "s.Png", "--trim", "--margin=2"});
    EXPECT_EQ(sheet.Job, TJob::Sheet);
    EXPECT_TRUE(sheet.Trim);
    EXPECT_EQ(sheet.Margin, 2);
}

// The options that scale a batch out, and what each refuses: a refusal is one usage line naming
// the option.
TEST(Options, CatalogueListingShardsAndMergedIndexes) {
    // A share is written index/count and counted from one, so 2/3 is stored as 2 and 3 without
    // shifting.
    const TRenderOptions shard = Parse({"--catalogue", "c/monsters.dat", "--each-animation", "0",
                                        "--shard", "2/3", "-o", "a.png", "--json", "a.json"});
    EXPECT_EQ(shard.Catalogue, "c/monsters.dat");
    EXPECT_TRUE(shard.ShardGiven);
    EXPECT_EQ(shard.ShardIndex, 2);
    EXPECT_EQ(shard.ShardCount, 3);
    EXPECT_FALSE(Parse({"--each-animation", "0", "-o", "a.png"}).ShardGiven);
    // The smallest split, one share of one, is valid and not treated as a missing split.
    EXPECT_EQ(Parse({"--each-animation", "0", "--shard", "1/1", "-o", "a.png"}).ShardCount, 1);

    // A listing is a job of its own and needs no output; naming one is refused below.
    const TRenderOptions list = Parse({"--catalogue", "sea.dat", "--list-animations"});
    EXPECT_EQ(list.Job, TJob::ListAnimations);
    EXPECT_EQ(list.Catalogue, "sea.dat");
    EXPECT_EQ(Parse({"--list-mounts", "--catalogue", "animals.dat"}).Job, TJob::ListMounts);

    // One --merge-index takes several names and may be repeated. The inputs keep the order of the
    // command line, b before a, and are not sorted. This job writes to a .json output.
    const TRenderOptions merge =
        Parse({"--merge-index", "b.json", "a.json", "--merge-index=c.json", "-o", "all.json"});
    EXPECT_EQ(merge.Job, TJob::MergeIndex);
    EXPECT_EQ(merge.MergeInputs, (std::vector<std::string>{"b.json", "a.json", "c.json"}));
    EXPECT_EQ(merge.Output, "all.json");

    // Each row has a label for failure messages, the arguments and the text the error has to begin
    // with.
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* option; // the usage line starts with it
    } bad[] = {
        {"share 0", {"--each-animation", "0", "--shard", "0/2", "-o", "a.png"}, "--shard"},
        {"share past the count",
         {"--each-animation", "0", "--shard", "3/2", "-o", "a.png"},
         "--shard"},
        {"no count", {"--each-animation", "0", "--shard", "2", "-o", "a.png"}, "--shard"},
        {"not numbers", {"--each-animation", "0", "--shard", "a/b", "-o", "a.png"}, "--shard"},
        {"a sign", {"--each-animation", "0", "--shard", "+1/2", "-o", "a.png"}, "--shard"},
        {"a blank", {"--each-animation", "0", "--shard", "1/ 2", "-o", "a.png"}, "--shard"},
        {"no share", {"--each-animation", "0", "--shard", "/2", "-o", "a.png"}, "--shard"},
        {"too many shares",
         {"--each-animation", "0", "--shard", "1/100001", "-o", "a.png"},
         "--shard"},
        {"a huge count",
         {"--each-animation", "0", "--shard", "1/99999999999", "-o", "a.png"},
         "--shard"},
        {"no batch", {"--shard", "1/2", "-o", "a.png"}, "--shard"},
        {"a list", {"--shard", "1/2", "--list-animations"}, "--shard"},
        {"no value", {"--each-animation", "0", "-o", "a.png", "--shard"}, "--shard"},
        {"an empty catalogue", {"--catalogue", "", "-o", "a.png"}, "--catalogue"},
        {"a listing with output", {"--list-animations", "-o", "a.png"}, "--list-animations"},
        {"mounts listed with output", {"--list-mounts", "--sheet", "a.png"}, "--list-mounts"},
        {"mounts listed in shares", {"--shard", "1/2", "--list-mounts"}, "--shard"},
        {"two listings",
         {"--list-mounts", "--list-actions"},
         "give only one of --list-actions, --list-animations and --list-mounts"},
        {"merge without -o", {"--merge-index", "a.json"}, "--merge-index"},
        {"merge with a game",
         {"--merge-index", "a.json", "-o", "b.json", "--game", "g"},
         "--merge-index"},
        {"merge with a batch",
         {"--merge-index", "a.json", "-o", "b.json", "--each-animation", "0"},
         "--merge-index"},
        {"merge without indexes", {"-o", "b.json", "--merge-index"}, "--merge-index"},
    };
    for (const auto& c : bad) {
        // The exception is caught by hand because its text is checked too, which EXPECT_THROW
        // alone does not do.
        try {
            ParseRenderArgs(c.args);
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining rows still run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const UsageError& e) {
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means the message begins with the option; a mention further on gives npos and fails.
            EXPECT_EQ(std::string(e.what()).rfind(c.option, 0), 0u) << c.name << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << c.name;
        }
    }
}
