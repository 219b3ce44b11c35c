#include "compose/Mount.h"
#include "RenderFixture.h"
#include "codec/Bmp.h"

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
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

} // namespace

TEST(Mount, EveryJobRidesTheChosenBodyAndTheHorseChangesNothing) {
    const TMountFixture f;
    const std::vector<std::pair<const char*, std::vector<std::string>>> jobs = {
        {"Single", {"--action", "1", "-o", "view.png"}},
        {"Animation", {"--action", "1", "-o", "ride.gif"}},
        {"Frames", {"--action", "1", "--frames", "ride.bmp"}},
        {"Sheet", {"--all-actions", "--sheet", "sheet.png"}},
        {"EachAnimation", {"--each-animation", "0", "--action", "1", "-o", "each.png"}},
    };
    for (const auto& [name, job] : jobs) {
        SCOPED_TRACE(name);
        std::map<std::string, std::map<std::string, std::string>> made;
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
            ASSERT_FALSE(made[mount].empty());
        }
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
    RenderView(picture,
               TViewSource{*data.AnimEntries, catalogue, selection, data.Hues.get(),
                           data.AnimationFiles.get(), nullptr,
                           LocateMount(*data.AnimEntries, data.AnimationFiles.get(), 30)},
               View(1, 1, 1, 0, 0));
    EXPECT_EQ(Bytes(f.Game.Dir().ReadText("v.bmp")), EncodeBmp(picture, 24));
}

TEST(Mount, ABodyWithoutMountDataOrNoBodyIsAUsageError) {
    const TMountFixture f;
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
        EXPECT_NE(r.Err.find(message), std::string::npos) << r.Err;
        EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err; // one line
        EXPECT_FALSE(std::filesystem::exists(f / "never.png"));
    }
}
