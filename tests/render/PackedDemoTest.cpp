#include "fixture/TempDir.h"

#include "fixture/PngFile.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

using pelmora::fixture::TTempDir;

namespace {
// Runs one of the built programs through the shell, its output thrown away.
int RunProgram(const std::string& program, const std::string& args) {
    const int status = std::system(("'" + program + "' " + args + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

// What a user of a current client does: the folder has packed files and no pelmora.dat until
// pelmora-catalogue writes one; then the renderer draws every action from it.
TEST(PackedDemo, TheRendererDrawsEveryActionOnceTheCatalogueIsMade) {
    TTempDir dir;
    const std::string game = dir / "game";
    ASSERT_EQ(RunProgram(PELMORA_MKDEMO_BINARY, "--packed '" + game + "'"), 0);
    const std::string sheet = "--game '" + game + "' --all-actions --sheet '" + dir / "out.png" +
                              "' --json '" + dir / "out.json" + "'";
    EXPECT_EQ(RunProgram(PELMORA_RENDER_BINARY, sheet), 1) << "no catalogue yet";
    ASSERT_EQ(RunProgram(PELMORA_CATALOGUE_BINARY, "--game '" + game + "'"), 0);
    ASSERT_EQ(RunProgram(PELMORA_RENDER_BINARY, sheet), 0);

    const nlohmann::json index = nlohmann::json::parse(dir.ReadText("out.json"));
    const nlohmann::json& rows = index["rows"];
    EXPECT_EQ(rows.size(), 35u);
    int drawnRows = 0;
    for (std::size_t r = 0; r < rows.size(); ++r)
        drawnRows += rows[r]["frames"].get<int>() > 1;
    EXPECT_GE(drawnRows, 8) << "the demo's eight actions";
    const pelmora::fixture::TDecodedPng image = pelmora::fixture::DecodePng(dir / "out.png");
    EXPECT_GE(image.Height, 128);
}

// The packed demo folder holds its first figure three times: in anim.mul as "Man", converted
// into anim2.mul through bodyconv.def, and in AnimationFrame1.uop with a palette per frame and
// both compressions. Drawn through the catalogue the maker writes, all three look the same.
TEST(PackedDemo, ConvertedAndPackedBodiesDrawAsTheSameFigureFromAnimMul) {
    TTempDir dir;
    const std::string game = dir / "game";
    ASSERT_EQ(RunProgram(PELMORA_MKDEMO_BINARY, "--packed '" + game + "'"), 0);
    ASSERT_EQ(RunProgram(PELMORA_CATALOGUE_BINARY, "--game '" + game + "'"), 0);
    const auto render = [&](const std::string& body, const std::string& view) {
        dir.WriteText("c.plm", "Body,\"" + body + "\",0\r\n");
        const std::string out = dir / "out.bmp";
        EXPECT_EQ(RunProgram(PELMORA_RENDER_BINARY, "--game '" + game + "' --character '" +
                                                        dir / "c.plm" + "' " + view + " -o '" +
                                                        out + "'"),
                  0)
            << body << " " << view;
        return dir.ReadText("out.bmp");
    };
    for (const char* view : {"--action 0 --direction 0 --frame 1", "--action 0 --direction 6",
                             "--action 4 --direction 3 --frame 5", "--action 2 --direction 1"}) {
        const std::string man = render("Man", view);
        const std::string blank = render("Body 1000", "--action 34");
        EXPECT_NE(man, blank) << view << ": the figure is drawn";
        EXPECT_EQ(render("Body 1000", view), man) << view;
        EXPECT_EQ(render("Body 1001", view), man) << view;
    }
}
