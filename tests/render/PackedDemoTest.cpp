#include "fixture/TempDir.h"

#include "Json.h"
#include "fixture/PngFile.h"
#include <cstdlib>
#include <gtest/gtest.h>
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

    const pelmora::fixture::TJson index = pelmora::fixture::TJson::Parse(dir.ReadText("out.json"));
    const pelmora::fixture::TJson& rows = index["rows"];
    EXPECT_EQ(rows.Size(), 35u);
    int drawnRows = 0;
    for (std::size_t r = 0; r < rows.Size(); ++r)
        drawnRows += rows[r]["frames"].Int() > 1;
    EXPECT_GE(drawnRows, 8) << "the demo's eight actions";
    const pelmora::fixture::TDecodedPng image = pelmora::fixture::DecodePng(dir / "out.png");
    EXPECT_GE(image.Height, 128);
}
