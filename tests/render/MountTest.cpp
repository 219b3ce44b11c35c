/*
 * Tests the --mount and --list-mounts options by running the renderer and comparing pictures byte
 * for byte. TMountFixture adds one more rideable body to the usual small game and serves the tests
 * of jobs, of the exact picture and of refused values. TTableDemo builds the demo game and gives
 * several bodies the horse's own frames, so that any difference between their pictures comes from
 * how the rider is seated. Both fixtures finish their folder in the constructor, before the first
 * run reads it.
 */
#include "compose/Mount.h"
#include "RenderFixture.h"
#include "codec/Bmp.h"
#include "core/base/Files.h"
#include "core/data/BodyLayout.h"
#include "demo/DemoGame.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {

// The render fixture with a second mount: body 30, by its range a MONSTER of the High layout
// (block 3300), whose walk and idle (actions 0 and 1) are wide blocks of their own colours.
struct TMountFixture : TRenderFixture {
    TMountFixture() {
        // Each action takes five entries in a row: walk fills 3300 to 3304 with frames 30 wide,
        // idle 3305 to 3309 with frames 34 wide. They must be set before Game.Write puts them on
        // disk.
        for (int action : {0, 1})
            for (int step = 0; step < 5; ++step)
                Game.Anims.SetEntry(3300 + action * 5 + step,
                                    BlockEntry(2, 30 + 4 * action, 5, -15, 50 + action));
        Game.Write();
    }
};

// Every file of a folder, by name.
std::map<std::string, std::string> Files(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The empty braces are the end iterator, so the string takes the whole file; binary mode
        // keeps its bytes unchanged.
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

} // namespace

TEST(Mount, EveryJobRidesTheChosenBodyAndTheHorseChangesNothing) {
    const TMountFixture f;
    // An argument with a dot in it is taken as an output file and moved into the run's own folder
    // below; the others are passed on as they are.
    const std::vector<std::pair<const char*, std::vector<std::string>>> jobs = {
        {"Single", {"--action", "1", "-o", "view.png"}},
        {"Animation", {"--action", "1", "-o", "ride.gif"}},
        {"Frames", {"--action", "1", "--frames", "ride.bmp"}},
        {"Sheet", {"--all-actions", "--sheet", "sheet.png"}},
        {"EachAnimation", {"--each-animation", "0", "--action", "1", "-o", "each.png"}},
    };
    for (const auto& [name, job] : jobs) {
        SCOPED_TRACE(name);
        // Contents by file name, by mount. The names carry no folder, so runs made in different
        // folders can be compared as a whole.
        std::map<std::string, std::map<std::string, std::string>> made;
        // The empty text means a run without --mount, and 0x1E is 30 in hexadecimal (16 + 14),
        // which must lead to the same body.
        for (const std::string mount : {"", "226", "30", "0x1E"}) {
            const std::filesystem::path dir = f / (std::string(name) + "-" + mount);
            std::filesystem::create_directories(dir);
            std::vector<std::string> args = {"--game", f.Path(), "--quiet"};
            for (const std::string& arg : job)
                args.push_back(arg.find('.') != std::string::npos ? (dir / arg).string() : arg);
            if (!mount.empty()) args.insert(args.end(), {"--mount", mount});
            const TRunResult r = RunRender(args);
            ASSERT_EQ(r.Code, 0) << mount << ": " << r.Err;
            made[mount] = Files(dir);
            // Two empty folders would be equal as well, so every run must have written something.
            ASSERT_FALSE(made[mount].empty());
        }
        // Body 226 is the horse that is ridden by default, so naming it must change nothing.
        EXPECT_EQ(made["226"], made[""]);
        EXPECT_NE(made["30"], made[""]);
        EXPECT_EQ(made["0x1E"], made["30"]);
    }
}

TEST(Mount, TheChosenMountIsTheViewersPicture) {
    const TMountFixture f;
    const TRunResult r =
        RunRender({"--game", f.Path(), "--action", "1", "--mount", "30", "-o", f / "v.bmp"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    TUOData data(f.Path());
    TCatalogue catalogue;
    LoadCatalogue(catalogue, f.Path());
    const TSelection selection = StartSelection(catalogue);
    TBitmap24 picture(338, 256);
    // The expected picture is drawn directly, with the mount found by LocateMount as the last part
    // of the source. The run gives no --direction, so the view uses the default, 1.
    RenderView(picture,
               TViewSource{*data.AnimEntries, catalogue, selection, data.Hues.get(),
                           data.AnimationFiles.get(), nullptr,
                           LocateMount(*data.AnimEntries, data.AnimationFiles.get(), 30)},
               View(1, 1, 1, 0, 0));
    EXPECT_EQ(Bytes(f.Game.Dir().ReadText("v.bmp")), EncodeBmp(picture, 24));
}

TEST(Mount, ABodyWithoutMountDataOrNoBodyIsAUsageError) {
    const TMountFixture f;
    // Bodies 31 and 32 are in range but have no animation block here; -1 and 65536 lie just
    // outside the two ends of the range. A hexadecimal value is reported in decimal, 0x20 as 32.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"31", "--mount: body 31 has no mount data in the game folder"},
        {"0x20", "--mount: body 32 has no mount data in the game folder"},
        {"-1", "--mount: -1 is not a body 0 to 65535"},
        {"65536", "--mount: 65536 is not a body 0 to 65535"},
        {"horse", "--mount: 'horse' is not a number"},
    };
    for (const auto& [value, message] : cases) {
        SCOPED_TRACE(value);
        const TRunResult r =
            RunRender({"--game", f.Path(), "--mount", value, "-o", f / "never.png"});
        EXPECT_EQ(r.Code, 2);
        // Looks for the message within the line, as the program's name and the hint stand around
        // it.
        EXPECT_NE(r.Err.find(message), std::string::npos) << r.Err;
        EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err; // one line
        EXPECT_FALSE(std::filesystem::exists(f / "never.png"));
    }
}

namespace {

// The demo folder with its horse's block (anim.idx entries 23690 to 23754, the same data)
// copied to bodies of the client's mount table: 204 (0x3EA2, Low by its number), and 793,
// 1254 and 1729 (0x3EBB, 0x3EC7, 0x3EE4; listed as ANIMALs, so Low too), whose riders sit 9
// higher, 18 lower and 4 higher. The demo's llama (220, 0x3EA6) has a block of its own.
struct TTableDemo {
    TTempDir Dir;
    // The game sits one level below Dir, so pictures written to Dir do not end up among the game's
    // files.
    std::string Path() const { return Dir / "game"; }

    TTableDemo() {
        WriteDemoGame(Path());
        const std::string idx = Path() + "/anim.idx";
        // Kept unchanged as the source of every copy, while bytes grows and is written to.
        const std::vector<std::uint8_t> old = ReadWholeFile(idx, "anim.idx");
        std::vector<std::uint8_t> bytes = old;
        const auto copyHorse = [&](std::int64_t first) {
            // An index entry is 12 bytes and the horse has 65 of them, so a copy takes 780 bytes.
            // This is the length the index must have to hold the block that starts at entry
            // `first`.
            const auto end = static_cast<std::size_t>(first + 65) * 12;
            // Grows the index only when it is too short; the new room is filled with 0xFF, so
            // every 32-bit field not copied over reads as -1.
            if (bytes.size() < end) bytes.resize(end, 0xFF);
            // Only index entries are copied, so all these bodies point at the same frames in the
            // data file.
            std::copy_n(old.begin() + 23690 * 12, 65 * 12, bytes.begin() + first * 12);
        };
        for (std::int32_t body : {204, 793, 1254, 1729})
            copyHorse(LayoutBlock(TBodyLayout::Low, body));
        WriteWholeFile(idx, bytes, "anim.idx");
        // Appended, so the demo's own lines stay. The stream is a temporary and closes at the end
        // of the statement, which puts the text on disk before any run.
        std::ofstream(Path() + "/mobtypes.txt", std::ios::app)
            << "793\tANIMAL\t0\n1254\tANIMAL\t0\n1729\tANIMAL\t0\n";
    }
};

} // namespace

TEST(MountTable, TheFolderOffersEveryTableMountItCanDrawAndRidesThemAsTheGameSeatsItsRider) {
    const TTableDemo f;
    TRunResult r = RunRender({"--game", f.Path(), "--list-mounts"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // The columns are the graphic, its body, the rider's drop and a name that may be empty. A
    // positive drop lowers the rider, so 793, seated 9 higher, shows -9 and 1254, seated 18 lower,
    // shows 18.
    EXPECT_EQ(r.Out, "0x3EA0\t226\t0\t\n"
                     "0x3EA2\t204\t0\t\n"
                     "0x3EA6\t220\t0\tllama\n"
                     "0x3EBB\t793\t-9\t\n"
                     "0x3EC7\t1254\t18\t\n"
                     "0x3EE4\t1729\t-4\t\n");
    EXPECT_EQ(r.Err, "");

    // Each mount, named by its graphic or its body, in the ride; a copied horse with no drop
    // is the horse's very picture.
    std::map<std::string, std::string> ride;
    // After the run without a mount come pairs, each a graphic and the body it stands for, which
    // must give the same ride.
    for (const std::string mount : {"", "0x3EA2", "204", "0x3EBB", "793", "0x3EC7", "1254"}) {
        const std::string file = f.Dir / ("ride" + mount + ".png");
        std::vector<std::string> args = {"--game", f.Path(),      "--action",
                                         "Ride",   "--character", f.Path() + "/demo.plm",
                                         "-o",     file};
        if (!mount.empty()) args.insert(args.end(), {"--mount", mount});
        r = RunRender(args);
        ASSERT_EQ(r.Code, 0) << mount << ": " << r.Err;
        ride[mount] = f.Dir.ReadText("ride" + mount + ".png");
    }
    EXPECT_EQ(ride["0x3EA2"], ride[""]);
    EXPECT_EQ(ride["204"], ride[""]);
    EXPECT_EQ(ride["793"], ride["0x3EBB"]) << "a body takes its first graphic's drop";
    EXPECT_EQ(ride["1254"], ride["0x3EC7"]);
    // The frames are the horse's in all three rides, so these differences can only come from the
    // drops: 0, -9 and 18.
    EXPECT_NE(ride["0x3EBB"], ride[""]);
    EXPECT_NE(ride["0x3EC7"], ride[""]);
    EXPECT_NE(ride["0x3EC7"], ride["0x3EBB"]);

    // This graphic is known and leads to body 218, but the folder has no block for that body, so
    // the request ends as a usage error that names both.
    r = RunRender({"--game", f.Path(), "--mount", "0x3EA4", "-o", f.Dir / "never.png"});
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err, "pelmora-render: --mount: 0x3EA4 rides body 218, which has no mount data in "
                     "the game folder (see pelmora-render --help)\n");
}
