// A game folder shaped like a current client's: the index and table files at about their real
// sizes (anim.idx 6.0 MB, anim2.idx to anim5.idx 0.8 to 2.7 MB, tiledata.mul of 3,188,736 bytes
// in the wide layout), bodyconv.def, Body.def and mobtypes.txt with as many lines as a client's,
// and the data files as sparse files as long as their indexes reach (the maker only asks their
// sizes) but for each block's first action, which holds a small walk of four frames for the
// viewer to draw. The bodies with data follow a client's mix: about 200 monsters, 90 animals, two
// sea creatures, the people, people-layout monsters in anim2, and converted monsters and animals in
// anim3 to anim5. Beside them the files the viewer holds open, packed as such a client has them
// (small: it never reads them), and a hues.mul with the game's 3,000 hues.

#include "CatalogueFolder.h"

#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/data/BodyLayout.h"
#include "core/text/TextLines.h"
#include "writers/AnimWriter.h"
#include "writers/GameFiles.h"
#include "writers/HueWriter.h"
#include "writers/MobTypesWriter.h"
#include "writers/TileDataWriter.h"

#include <filesystem>
#include <fstream>

namespace pelmora::bench {

namespace {

// Index records of each file, about their sizes in a current client.
constexpr std::int32_t kAnimRecords = 500000;  // 6.0 MB
constexpr std::int32_t kAnim2Records = 69110;  // 0.8 MB
constexpr std::int32_t kAnim3Records = 109775; // 1.3 MB
constexpr std::int32_t kAnim4Records = 82960;  // 1.0 MB
constexpr std::int32_t kAnim5Records = 221650; // 2.7 MB

constexpr std::int32_t kEntryLength = 1000;

// Four frames of a small figure in 1000 bytes at most: what a view of the first action draws.
const std::vector<std::uint8_t>& WalkEntry() {
    static const std::vector<std::uint8_t> bytes = [] {
        TAnimEntryData entry;
        for (int i = 1; i < 256; ++i)
            entry.Palette[static_cast<std::size_t>(i)] = Color15(i, 255 - i, 128);
        for (int f = 0; f < 4; ++f) {
            std::vector<std::vector<int>> rows(6, std::vector<int>(8, -1));
            for (int y = 0; y < 6; ++y)
                for (int x = (y + f) % 3; x < 8; ++x)
                    rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 1 + x + 8 * y;
            entry.Frames.push_back(FrameFromIndexes(rows, 4));
        }
        return BuildAnimEntry(entry);
    }();
    return bytes;
}

struct TIndex {
    TIndexedFileBuilder Builder;
    std::int64_t Reach = 0;
    std::vector<std::int64_t> Drawn; // where the walks go
    // A whole block of `layout` for `body` with data, 1000 bytes an entry.
    void Block(TBodyLayout layout, std::int32_t body) {
        const std::int64_t first = LayoutBlock(layout, body);
        for (std::int64_t k = 0; k < LayoutBlockSize(layout); ++k) {
            Builder.SetRaw(static_cast<std::int32_t>(first + k), static_cast<std::int32_t>(Reach),
                           kEntryLength);
            if (k < 5) Drawn.push_back(Reach);
            Reach += kEntryLength;
        }
    }
    void Write(const std::string& dir, const std::string& idx, const std::string& mul,
               std::int32_t records) {
        Builder.Reserve(records);
        WriteWholeFile(InDir(dir, idx), Builder.IndexBytes(), idx);
        std::ofstream(InDir(dir, mul)).close();
        std::filesystem::resize_file(InDir(dir, mul), static_cast<std::uintmax_t>(Reach));
        std::fstream data(InDir(dir, mul), std::ios::in | std::ios::out | std::ios::binary);
        const auto& walk = WalkEntry();
        for (const std::int64_t at : Drawn) {
            data.seekp(at);
            data.write(reinterpret_cast<const char*>(walk.data()),
                       static_cast<std::streamsize>(walk.size()));
        }
        if (!data) throw Error(msg::StreamWriteError);
    }
};

} // namespace

TTileData ClientTileData(const std::function<int(int)>& wornBody) {
    TTileData tiles;
    tiles.Layout = TTileDataLayout::Wide;
    tiles.Land.resize(512 * 32);
    for (std::size_t i = 0; i < tiles.Land.size(); ++i)
        tiles.Land[i].Name = "land tile " + std::to_string(i);
    tiles.Items.resize(65536);
    for (std::size_t i = 0; i < tiles.Items.size(); ++i) {
        const int n = static_cast<int>(i);
        tiles.Items[i] = n % 20 == 0 ? WearableTile("worn thing " + std::to_string(n),
                                                    1 + (n / 20) % 24, wornBody(n / 20))
                                     : TItemTile{};
        if (n % 20 != 0) tiles.Items[i].Name = "item " + std::to_string(n);
    }
    return tiles;
}

void WriteCatalogueFolder(const std::string& dir) {
    std::filesystem::create_directories(dir);
    WriteWholeFile(InDir(dir, "uo.cfg"), {'#', '\r', '\n'}, "uo.cfg");

    std::vector<TMobTypeLine> mob;
    std::vector<std::string> conv = {"# body anim2 anim3 anim4 anim5"};
    std::vector<std::string> bodyDef = {"# body {alternatives} hue"};
    TIndex anim, anim2, anim3, anim4, anim5;
    // Monsters 1 .. 199 (every one but a few), two sea creatures among them.
    for (std::int32_t body = 1; body < 200; ++body) {
        if (body % 40 == 0) continue;
        const bool sea = body == 150 || body == 151;
        mob.push_back({body, sea ? TMobType::SeaMonster : TMobType::Monster, 0});
        anim.Block(sea ? TBodyLayout::Sea : TBodyLayout::High, body);
    }
    // Animals 200 .. 289.
    for (std::int32_t body = 200; body < 290; ++body) {
        mob.push_back({body, TMobType::Animal, 0});
        anim.Block(TBodyLayout::Low, body);
    }
    // People, and the equipment every third body up to 1199 has data for.
    for (std::int32_t body : {400, 401, 402, 403, 605, 606, 607, 608, 666, 667, 694, 695}) {
        mob.push_back({body, TMobType::Human, 0});
        anim.Block(TBodyLayout::People, body);
    }
    for (std::int32_t body = 404; body < 1200; body += 3)
        if (body < 605 || body > 700) {
            mob.push_back({body, TMobType::Equipment, 0});
            anim.Block(TBodyLayout::People, body);
        }
    // People-layout monsters in anim2 (26, as a client has), converted monsters in anim3 and
    // anim5, converted animals in anim4.
    struct TConverted {
        std::int32_t FirstBody, Count;
        TMobType Type;
        std::uint32_t Flags;
        TIndex& File;
        int Column; // in bodyconv.def: 1 for anim2 .. 4 for anim5
        TBodyLayout Layout;
        std::int32_t There, Step; // the n-th body's block in its file: There + n * Step
    };
    for (const TConverted& c :
         {TConverted{1500, 26, TMobType::Monster, 0x400, anim2, 1, TBodyLayout::People, 400, 8},
          TConverted{1600, 60, TMobType::Monster, 0, anim3, 2, TBodyLayout::High, 1, 3},
          TConverted{1700, 40, TMobType::Animal, 0, anim4, 3, TBodyLayout::Low, 200, 3},
          TConverted{1800, 150, TMobType::Monster, 0, anim5, 4, TBodyLayout::High, 1, 1}})
        for (std::int32_t n = 0; n < c.Count; ++n) {
            const std::int32_t body = c.FirstBody + n, there = c.There + n * c.Step;
            mob.push_back({body, c.Type, c.Flags});
            c.File.Block(c.Layout, there);
            std::string line = std::to_string(body);
            for (int column = 1; column <= 4; ++column)
                line += " " + (column == c.Column ? std::to_string(there) : std::string("-1"));
            conv.push_back(line);
        }
    // Body.def: bodies drawn as another, of every layout.
    for (std::int32_t n = 0; n < 300; ++n)
        bodyDef.push_back(std::to_string(2000 + n) + " {" + std::to_string(1 + n % 280) +
                          ", 400} " + std::to_string(n % 3));
    anim.Write(dir, "anim.idx", "anim.mul", kAnimRecords);
    anim2.Write(dir, "anim2.idx", "anim2.mul", kAnim2Records);
    anim3.Write(dir, "anim3.idx", "anim3.mul", kAnim3Records);
    anim4.Write(dir, "anim4.idx", "anim4.mul", kAnim4Records);
    anim5.Write(dir, "anim5.idx", "anim5.mul", kAnim5Records);
    WriteLines(InDir(dir, "Bodyconv.def"), conv);
    WriteLines(InDir(dir, "Body.def"), bodyDef);
    WriteMobTypes(InDir(dir, "mobtypes.txt"), mob);

    TTileData tiles = ClientTileData([](int k) { return 404 + 3 * (k % 265); });
    // Mount items: the animals a rider sits on.
    for (int n = 0; n < 30; ++n)
        tiles.Items[static_cast<std::size_t>(0x3E90 + n)] =
            WearableTile("mount " + std::to_string(n), 25, 200 + n);
    WriteTileData(InDir(dir, "tiledata.mul"), tiles);

    WriteHeldGameFiles(dir, PackedGameFileNames());
    std::vector<THue> hues(kMaxHues);
    for (std::size_t h = 0; h < hues.size(); ++h) {
        for (std::size_t c = 0; c < hues[h].Colors.size(); ++c)
            hues[h].Colors[c] = static_cast<std::uint16_t>((h * 7 + c * 1057) & 0x7FFF);
        hues[h].Name = "hue " + std::to_string(h + 1);
    }
    WriteHueTable(InDir(dir, "hues.mul"), hues);
}

} // namespace pelmora::bench
