/*
 * Checks how opening a game folder finds and holds its data files. A test fills a folder builder,
 * writes it to disk, renames, removes or replaces files if it needs to, and only then constructs
 * TUOData, because the constructor does the opening and throws on what it cannot accept. Together
 * the tests pin the search order: uo.cfg may name a data path, the working folder goes before that
 * path, and a packed container serves only where a MUL file is missing. Faults in the later
 * animation files are collected instead of thrown.
 */
#include "core/data/UOData.h"
#include "core/base/Error.h"
#include "fixture/ErrorText.h"
#include "fixture/GameFolder.h"
#include "writers/PackedWriter.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using namespace pelmora;
using pelmora::fixture::ErrorText;
using pelmora::fixture::TGameFolder;

namespace {
// Nothing but the constructor runs inside the callable, so a message compared through this helper
// comes from opening the folder, not from a later read.
std::string FailureOf(const std::string& dir) {
    return ErrorText([&] { TUOData data(dir); }, "opened");
}

void Rename(const TGameFolder& g, const std::string& from, const std::string& to) {
    std::filesystem::rename(g.Dir() / from, g.Dir() / to);
}
} // namespace

TEST(TUOData, OpensTheTwelveFilesOfTheWorkingFolder) {
    TGameFolder game;
    game.Anims.SetEntry(3, {1, 2, 3});
    game.Write();
    TUOData data(game.Path());
    EXPECT_EQ(data.DataPath, "");
    ASSERT_TRUE(data.Anims);
    // Only entry 3 was set, but the index counts from 0, so it has 3 + 1 = 4 entries.
    EXPECT_EQ(data.Anims->Count(), 4);
    // A second stream on the same path supplies the identity to look for among the held files.
    EXPECT_TRUE(data.HeldFiles().Contains(TFileStream(game.Path() + "/radarcol.mul", "").Id()))
        << "a file only checked at the start is held all the same";
    TMemoryStream buffer;
    data.ReadEntry(buffer, *data.Anims, 3);
    EXPECT_EQ(buffer.Size(), 3u);
}

TEST(TUOData, ReadConfigTakesTheLastExactKeyLineUntrimmed) {
    // The key must start the line and run straight into the equals sign in the exact letter case;
    // a blank on either side of the key makes it another key. The value is kept whole, with its
    // leading blank and quotes. The last matching line wins even when its value is empty, so "a"
    // followed by an empty value gives an empty path.
    const struct {
        std::string config;
        std::string dataPath;
    } cases[] = {
        {"", ""},
        {"CdRomDataPath=/games/uo\r\n", "/games/uo"},
        {"CdRomDataPath=first\nCdRomDataPath=second\n", "second"},
        {"cdromdatapath=lower\r\n", ""},
        {"CdRomDataPath =blank\r\n", ""},
        {" CdRomDataPath=lead\r\n", ""},
        {"CdRomDataPath= x \"q\"\r\n", " x \"q\""},
        {"CdRomDataPath=a\r\nCdRomDataPath=\r\n", ""},
        {"CdRomDataPath\r\n", ""},
        {"Other=1\r\nCdRomDataPath=z\r\nMore=2", "z"},
    };
    for (const auto& c : cases) {
        TGameFolder game;
        game.Write(c.config);
        EXPECT_EQ(TUOData(game.Path()).DataPath, c.dataPath) << c.config;
    }
}

TEST(TUOData, FindsFilesInTheDataPathWhenTheWorkingFolderLacksThem) {
    TGameFolder game;
    game.Anims.SetEntry(0, {9});
    // The slash binds tighter than the plus, so the folder's absolute path is joined first and
    // then set into the config line.
    game.Write("CdRomDataPath=" + game.Dir() / "data" + "\r\n", "data");
    TUOData data(game.Path());
    EXPECT_EQ(data.FindDataFile("anim.idx"), game.Dir() / "data" + "/anim.idx");
    EXPECT_EQ(data.Anims->Count(), 1);
}

TEST(TUOData, ARelativeDataPathIsTakenFromTheWorkingFolder) {
    TGameFolder game;
    game.Write("CdRomDataPath=data\r\n", "data");
    TUOData data(game.Path());
    // The name found keeps the relative form of the config value; it is not expanded to an
    // absolute path.
    EXPECT_EQ(data.FindDataFile("map0.mul"), "data/map0.mul");
}

TEST(TUOData, TheWorkingFoldersCopyWins) {
    TGameFolder game;
    game.Anims.SetEntry(0, {1});
    game.Write("CdRomDataPath=data\r\n", "data");
    // The first Write left a set with one entry in the data folder. This one adds a second entry
    // before writing to the working folder, so the count of 2 below tells which copy was opened.
    game.Anims.SetEntry(1, {2});
    game.Write("CdRomDataPath=data\r\n");
    TUOData data(game.Path());
    EXPECT_EQ(data.FindDataFile("anim.idx"), "anim.idx");
    EXPECT_EQ(data.Anims->Count(), 2);
}

TEST(TUOData, NamesInAnyLetterCaseAreFound) {
    TGameFolder game;
    game.Anims.SetEntry(0, {1});
    game.Write("CdRomDataPath=Data\r\n", "Data");
    Rename(game, "Data/anim.idx", "Data/Anim.idx");
    Rename(game, "Data/anim.mul", "Data/ANIM.MUL");
    Rename(game, "uo.cfg", "UO.CFG");
    TUOData data(game.Path());
    // The result carries the spelling on disk, not the one asked for, because a case-sensitive
    // file system could not open the latter.
    EXPECT_EQ(data.FindDataFile("anim.mul"), "Data/ANIM.MUL");
    EXPECT_EQ(data.Anims->Count(), 1);
}

TEST(TUOData, TheFirstMissingNameIsReported) {
    // Where two files are missing, the one reported follows the order in which opening checks
    // them, not the order listed here: with anim.mul and texidx.mul both gone, texidx.mul is
    // named.
    const struct {
        std::vector<std::string> missing;
        std::string message;
    } cases[] = {
        {{"radarcol.mul"}, "radarcol.mul not found"},
        {{"anim.mul", "texidx.mul"}, "texidx.mul not found"},
        {{"anim.idx"}, "anim.idx not found"},
        {{"map0.mul", "multi.mul"}, "multi.mul not found"},
        // Without the packed counterparts the files are missing as before.
        {{"artidx.mul", "art.mul"}, "artidx.mul not found"},
        {{"art.mul"}, "art.mul not found"},
        {{"map0.mul"}, "map0.mul not found"},
    };
    for (const auto& c : cases) {
        TGameFolder game;
        game.Write();
        for (const auto& name : c.missing)
            std::filesystem::remove(game.Dir() / name);
        EXPECT_EQ(FailureOf(game.Path()), c.message);
    }
}

TEST(TUOData, AFolderInPlaceOfAFileIsNotFoundAndAnUnreadableOneCannotBeOpened) {
    TGameFolder game;
    game.Write();
    std::filesystem::remove(game.Dir() / "art.mul");
    // The name exists again, but as a folder, which must not count as the file.
    game.Dir().MakeDir("art.mul");
    EXPECT_EQ(FailureOf(game.Path()), "art.mul not found");

    TGameFolder noConfig;
    noConfig.Write();
    std::filesystem::remove(noConfig.Dir() / "uo.cfg");
    // A missing uo.cfg also stops the opening, but with the message for a file that cannot be
    // opened instead of "not found".
    EXPECT_EQ(FailureOf(noConfig.Path()), "Cannot open file uo.cfg");
}

TEST(TUOData, APackedCounterpartStandsInForItsMissingFiles) {
    using TRole = TUOData::TRole;
    // One container can fill two roles, since art and multi each have an index and a data file,
    // while the map has a single file.
    const struct {
        const char* name;
        std::vector<std::string> packed;
        std::vector<TRole> standIns;
        std::string shown;
        std::string subdir;
    } cases[] = {
        {"art", {"artLegacyMUL.uop"}, {TRole::ArtIndex, TRole::ArtData}, "artLegacyMUL.uop", ""},
        {"map", {"map0LegacyMUL.uop"}, {TRole::Map}, "map0LegacyMUL.uop", ""},
        {"multi",
         {"MultiCollection.uop"},
         {TRole::MultiIndex, TRole::MultiData},
         "MultiCollection.uop",
         ""},
        {"all three, in the data folder",
         {"artLegacyMUL.uop", "map0LegacyMUL.uop", "MultiCollection.uop"},
         {TRole::ArtIndex, TRole::ArtData, TRole::MultiIndex, TRole::MultiData, TRole::Map},
         "data/artLegacyMUL.uop",
         "data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TGameFolder game;
        game.Anims.SetEntry(0, {7});
        game.Packed = c.packed;
        // Without a subfolder the config holds a line with no data path key, so only the working
        // folder is searched.
        game.Write(c.subdir.empty() ? "; game\r\n" : "CdRomDataPath=" + c.subdir + "\r\n",
                   c.subdir);
        TUOData data(game.Path());
        for (TRole role : c.standIns)
            ASSERT_NE(data.PackedFor(role), nullptr) << static_cast<int>(role);
        // The name shown includes the data folder when the container was found there. In the last
        // case the first role is ArtIndex, so the art container's name is expected.
        EXPECT_EQ(data.PackedFor(c.standIns.front())->ShownName(), c.shown);
        EXPECT_EQ(data.PackedFor(TRole::AnimIndex), nullptr);
        ASSERT_TRUE(data.Anims);
        EXPECT_EQ(data.Anims->Count(), 1);
    }
}

TEST(TUOData, ThePairsContainerIsHeldWhenEitherFileIsMissingButNotWhenBothAreThere) {
    using TRole = TUOData::TRole;
    // Index and data switch together: if either is missing, both roles go to the container, and
    // the MUL file left over is not paired with it.
    const struct {
        const char* name;
        std::vector<std::string> kept; // art files left beside the container
        bool packed;
    } cases[] = {
        {"index left", {"artidx.mul"}, true},
        {"data left", {"art.mul"}, true},
        {"both left: the MUL files win", {"artidx.mul", "art.mul"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TGameFolder game;
        game.Write();
        // The odd letter case checks that containers are also found whatever their case; the name
        // shown below is the one on disk.
        TPackedFileBuilder().Write(game.Dir() / "ArtLegacyMul.UOP");
        for (const char* name : {"artidx.mul", "art.mul"})
            if (std::find(c.kept.begin(), c.kept.end(), name) == c.kept.end())
                std::filesystem::remove(game.Dir() / name);
        TUOData data(game.Path());
        EXPECT_EQ(data.PackedFor(TRole::ArtIndex) != nullptr, c.packed);
        EXPECT_EQ(data.PackedFor(TRole::ArtData) != nullptr, c.packed);
        // A null container alone would not prove that the MUL file is in use, so the held files
        // are checked too.
        if (!c.packed)
            EXPECT_TRUE(data.HeldFiles().Contains(TFileStream(game.Path() + "/art.mul", "").Id()));
        if (c.packed) EXPECT_EQ(data.PackedFor(TRole::ArtData)->ShownName(), "ArtLegacyMul.UOP");
    }
}

TEST(TUOData, ABadContainerStandingInForAFileIsAnErrorNamingIt) {
    TGameFolder game;
    game.Packed = {"map0LegacyMUL.uop"};
    game.Write();
    // Overwrites the container from Write with one whose signature is wrong. The error must name
    // this container, not the map0.mul it stands in for.
    TPackedFileBuilder().Write(game.Dir() / "map0LegacyMUL.uop", TPackedDamage::BadSignature);
    EXPECT_EQ(FailureOf(game.Path()),
              "map0LegacyMUL.uop is not a packed container (wrong signature)");

    // Beside its MUL files a container is never opened, so its damage does not matter.
    TGameFolder both;
    both.Write();
    both.Dir().WriteText("artLegacyMUL.uop", "not a container");
    EXPECT_NO_THROW(TUOData data(both.Path()));
}

TEST(TUOData, OpensTheLaterAnimationFilesThatAreThereAndSaysWhyOthersAreNot) {
    TGameFolder game;
    game.Write("CdRomDataPath=data\r\n", "data");
    const auto& dir = game.Dir();
    TIndexedFileBuilder anim2;
    anim2.SetEntry(22000, {1, 2, 3});
    // The pair is split in letter case and lies in the data folder, while anim3.idx goes to the
    // working folder, so both places are searched for later files.
    anim2.Write(dir / "data/ANIM2.IDX", dir / "data/anim2.mul");
    anim2.Write(dir / "anim3.idx", dir / "unrelated.mul"); // anim3.mul is missing
    dir.WriteBytes("AnimationFrame1.uop", {'M', 'Y', 'P'});
    TPackedFileBuilder frames;
    frames.Add(PackedActionName(667, 0), {1}, TPackedStore::Zlib);
    frames.Write(dir / "data/AnimationFrame2.uop");
    // The first number is the body and the next its place in Anim2, so body 666 becomes body 250
    // there, as checked at the end.
    dir.WriteText("bodyconv.def", "666 250 -1 -1 -1\r\n");

    // Opening must succeed although two of the later files are unusable.
    const TUOData data(game.Path());
    const TAnimationFiles& files = *data.AnimationFiles;
    EXPECT_EQ(files.Problems(), (std::vector<std::string>{
                                    "anim3.mul not found",
                                    "AnimationFrame1.uop is not a packed container (too short)"}));
    ASSERT_NE(files.Source(TAnimFile::Anim2), nullptr);
    // Entry 22000 is the highest set, so the count is 22001.
    EXPECT_EQ(files.Source(TAnimFile::Anim2)->Count(), 22001);
    EXPECT_EQ(files.Source(TAnimFile::Anim3), nullptr);
    // The base file's source is the very object TUOData already holds, not a second opening of
    // anim.mul.
    EXPECT_EQ(files.Source(TAnimFile::Anim), data.AnimEntries.get());
    ASSERT_NE(files.Packed(), nullptr);
    EXPECT_TRUE(files.Packed()->HasAction(667, 0));
    EXPECT_EQ(files.BodyConv().Find(666), (TBodyPlace{TAnimFile::Anim2, 250}));
}
