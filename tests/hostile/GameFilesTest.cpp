#include "CatalogueCommand.h"
#include "Command.h"
#include "MkdemoCommand.h"
#include "core/base/Files.h"
#include "fixture/TempDir.h"
#include "writers/PackedWriter.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace pelmora;
using pelmora::fixture::TTempDir;

namespace {

struct TRun {
    int Code = -1;
    std::string Err;
};

TRun Render(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = render::RenderCommand(args, out, err, false);
    return {code, err.str()};
}

TRun Catalogue(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunCatalogueCommand(args, out, err);
    return {code, err.str()};
}

// A current client's folder as the packed demo lays it out, completed so that it holds every
// file the program reads: the twelve files both as MUL files and as the containers standing in
// for three of them, all four later index and data pairs, the sequence container, tables and
// the hue table in the data folder uo.cfg names, and a catalogue naming a colour file.
struct TFullGame {
    TTempDir Dir;
    std::string Game = Dir / "game";

    TFullGame() {
        std::ostringstream out, err;
        EXPECT_EQ(mkdemo::MkdemoCommand({"--packed", Game}, out, err), 0) << err.str();
        namespace fs = std::filesystem;
        const auto copy = [&](const std::string& from, const std::string& to) {
            fs::copy_file(Game + "/" + from, Game + "/" + to);
        };
        for (const char* n : {"3", "4", "5"}) {
            copy("anim2.idx", std::string("anim") + n + ".idx");
            copy("anim2.mul", std::string("anim") + n + ".mul");
        }
        copy("anim.idx", "artidx.mul");
        copy("anim.mul", "art.mul");
        copy("anim.idx", "multi.idx");
        copy("anim.mul", "multi.mul");
        copy("anim.mul", "map0.mul");
        TPackedFileBuilder().Write(Game + "/AnimationSequence.uop");
        Dir.MakeDir("game/data");
        for (const char* moved : {"hues.mul", "mobtypes.txt", "tiledata.mul"})
            fs::rename(Game + "/" + moved, Game + "/data/" + moved);
        Dir.WriteText("game/uo.cfg", "CdRomDataPath=data\r\n");
        EXPECT_EQ(Catalogue({"--game", Game}).Code, 0);
        std::string catalogue = Dir.ReadText("game/pelmora.dat");
        const std::string trousers = "; Trousers, \"\"";
        EXPECT_NE(catalogue.find(trousers), std::string::npos);
        catalogue.replace(catalogue.find(trousers), trousers.size(), "; Trousers, cloth.txt");
        Dir.WriteText("game/pelmora.dat", catalogue);
        Dir.WriteText("game/cloth.txt", "255\r\n");
    }
};

// Every writer of the tools, given a target: pictures, series, sheet descriptions, catalogues.
struct TWriter {
    const char* Name;
    const char* Ending;  // of a link's name: the option takes only picture endings
    bool ByGameName;     // whether a game file's own name can be given at all
    bool ReadsCatalogue; // the maker makes the catalogue: it reads neither it nor its colours
    std::function<TRun(const TFullGame&, const std::string&)> Run;
};

} // namespace

// The program reads these files and no writer of it replaces one: not by its own name, not
// through a symbolic link, not through a hard link from another folder. The files stay byte
// for byte as they were and each refusal names the target.
TEST(GameFiles, NoWriterReplacesAFileTheProgramReadsByNameOrLink) {
    const TFullGame g;
    ASSERT_EQ(Render({"--game", g.Game, "-o", g.Dir / "drawn.bmp"}).Code, 0)
        << "the folder opens: its files are the game's";
    const TWriter writers[] = {
        {"render -o", ".bmp", false, true,
         [](const TFullGame& g, const std::string& target) {
             return Render({"--game", g.Game, "-o", target});
         }},
        {"render --export", ".bmp", true, true,
         [](const TFullGame& g, const std::string& target) {
             return Render({"--game", g.Game, "--export", target});
         }},
        {"render --json", ".json", true, true,
         [](const TFullGame& g, const std::string& target) {
             return Render({"--game", g.Game, "--sheet", g.Dir / "sheet.png", "--json", target});
         }},
        {"catalogue -o --force", ".dat", true, false,
         [](const TFullGame& g, const std::string& target) {
             return Catalogue({"--game", g.Game, "-o", target, "--force"});
         }},
    };
    const struct {
        const char* File;
        bool Catalogue; // the catalogue or a colour file it names
    } files[] = {{"uo.cfg", false},
                 {"texidx.mul", false},
                 {"texmaps.mul", false},
                 {"artidx.mul", false},
                 {"art.mul", false},
                 {"artLegacyMUL.uop", false},
                 {"anim.idx", false},
                 {"anim.mul", false},
                 {"staidx0.mul", false},
                 {"statics0.mul", false},
                 {"multi.idx", false},
                 {"multi.mul", false},
                 {"MultiCollection.uop", false},
                 {"map0.mul", false},
                 {"map0LegacyMUL.uop", false},
                 {"radarcol.mul", false},
                 {"anim2.idx", false},
                 {"anim2.mul", false},
                 {"anim3.idx", false},
                 {"anim4.mul", false},
                 {"anim5.idx", false},
                 {"AnimationFrame1.uop", false},
                 {"AnimationSequence.uop", false},
                 {"bodyconv.def", false},
                 {"data/tiledata.mul", false},
                 {"data/hues.mul", false},
                 {"data/mobtypes.txt", false},
                 {"pelmora.dat", true},
                 {"cloth.txt", true}};
    int link = 0;
    for (const auto& file : files) {
        const std::string path = g.Game + "/" + file.File;
        const std::string before = g.Dir.ReadText("game/" + std::string(file.File));
        ASSERT_TRUE(g.Dir.Exists("game/" + std::string(file.File))) << file.File;
        for (const TWriter& writer : writers) {
            if (file.Catalogue && !writer.ReadsCatalogue) continue;
            const std::string symbolic = g.Dir / ("s" + std::to_string(++link) + writer.Ending);
            const std::string hard = g.Dir / ("h" + std::to_string(link) + writer.Ending);
            ASSERT_EQ(::symlink(path.c_str(), symbolic.c_str()), 0);
            ASSERT_EQ(::link(path.c_str(), hard.c_str()), 0);
            std::vector<std::pair<const char*, std::string>> ways = {{"symbolic link", symbolic},
                                                                     {"hard link", hard}};
            if (writer.ByGameName) ways.emplace_back("name", path);
            for (const auto& [way, target] : ways) {
                const TRun run = writer.Run(g, target);
                EXPECT_EQ(run.Code, 1) << writer.Name << ", " << file.File << " by " << way;
                EXPECT_NE(run.Err.find("Cannot create file " + target), std::string::npos)
                    << writer.Name << ", " << file.File << " by " << way << ": " << run.Err;
                EXPECT_EQ(g.Dir.ReadText("game/" + std::string(file.File)), before)
                    << writer.Name << ", " << file.File << " by " << way;
            }
        }
    }
}

// The maker replaces its own catalogue with --force as before: it makes that file, it does not
// read it.
TEST(GameFiles, TheMakerStillReplacesItsOwnCatalogueWithForce) {
    const TFullGame g;
    EXPECT_EQ(Catalogue({"--game", g.Game, "--force"}).Code, 0);
    EXPECT_NE(g.Dir.ReadText("game/pelmora.dat").find("; Trousers, \"\""), std::string::npos);
}
