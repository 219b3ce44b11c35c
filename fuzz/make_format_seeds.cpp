// Writes the seed inputs of packed_fuzz, tables_fuzz and animfiles_fuzz, made by the project's
// writers:
//   make_format_seeds packed <folder> | tables <folder> | animfiles <folder>

#include "writers/BwtWriter.h"
#include "writers/HueWriter.h"
#include "writers/MobTypesWriter.h"
#include "writers/PackedAnimWriter.h"
#include "writers/PackedWriter.h"
#include "writers/TileDataWriter.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

using namespace pelmora;

namespace {

// Builds small game files in memory and stores each as one seed. The first argument picks one of
// three builders, and each goes on after a failed write and folds the results into the one flag
// that main turns into its exit code. In the tables and animfiles sets a byte that picks the
// reader stands before the file's bytes, while packed_fuzz takes its whole input as the file, so
// those seeds have none. WriteSeed expects the folder to exist, so main creates it first, and a
// file of the same name is replaced.
bool WriteSeed(const std::filesystem::path& dir, const std::string& name,
               const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Counts 0 to 6 over and over, so byte 9 is 2: contents that can be told apart by position yet
// repeat enough to compress.
std::vector<std::uint8_t> Pattern(std::size_t n) {
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i % 7);
    return b;
}

bool PackedSeeds(const std::filesystem::path& dir) {
    TPackedFileBuilder small;
    // The six slots added below, one of them empty, do not fit in one block of two, so the file
    // needs a chain of blocks.
    small.BlockCapacity = 2;
    small.Add("build/artlegacymul/00000000.tga", Pattern(40));
    small.AddEmptySlot();
    small.Add("build/artlegacymul/00000001.tga", Pattern(300), TPackedStore::Zlib);
    small.Add("build/multicollection/000000.bin", Pattern(20), TPackedStore::Stored, 6);
    small.Add("build/animationframe1/000000.bin", Pattern(20), TPackedStore::MarkedBwt);
    small.Add("build/animationlegacyframe/000666/00.bin", Pattern(700), TPackedStore::ZlibBwt);
    bool ok = WriteSeed(dir, "blocks", small.Build());
    // WriteSeed stands left of the && so that the later seeds are still written when one fails.
    for (auto [name, damage] : {std::pair{"loop", TPackedDamage::LoopingChain},
                                {"past-end", TPackedDamage::SizePastEnd},
                                {"bad-size", TPackedDamage::WrongDecompressedSize}})
        ok = WriteSeed(dir, name, small.Build(damage)) && ok;
    // Blocks one slot apart, each listing every slot to the end of the file: the header's
    // first-block offset at 12, each block's slot count and next block at its start.
    std::vector<std::uint8_t> overlap = small.Build();
    // 28 bytes of header and room for twelve steps of 34 bytes, 436 in all.
    overlap.resize(28 + 34 * 12);
    // The first 12 bytes of the built header stay; the zeros after them also serve as the high
    // bytes of the fields set below.
    std::fill(overlap.begin() + 12, overlap.end(), 0);
    overlap[12] = 28;
    for (std::size_t block = 28; block + 12 <= overlap.size(); block += 34) {
        // The slots that fit after the block's own 12 bytes: (436 - 28 - 12) / 34 = 11 for the
        // first block, then one fewer each time, down to 0 for the block at 402.
        overlap[block] = static_cast<std::uint8_t>((overlap.size() - block - 12) / 34);
        // The last block gets no successor, so its next offset stays 0 and the chain ends.
        if (block + 34 + 12 <= overlap.size()) {
            // Low byte first: the block at 232 points to 266, stored as 10 and 1.
            overlap[block + 4] = static_cast<std::uint8_t>((block + 34) & 0xFF);
            overlap[block + 5] = static_cast<std::uint8_t>((block + 34) >> 8);
        }
    }
    return WriteSeed(dir, "overlap", overlap) && ok;
}

bool TableSeeds(const std::filesystem::path& dir) {
    bool ok = true;
    for (auto layout : {TTileDataLayout::Narrow, TTileDataLayout::Wide}) {
        TTileData table;
        table.Layout = layout;
        table.Items = {WearableTile("cloak", 20, 420), WearableTile("shirt", 5, 434)};
        auto bytes = BuildTileData(table);
        // 1 picks the tiledata reader, and 1 / 3 % 5 + 1 makes tables_fuzz go through the items
        // one group at a time.
        bytes.insert(bytes.begin(), 1);
        ok = WriteSeed(dir, layout == TTileDataLayout::Wide ? "tiledata-wide" : "tiledata-narrow",
                       bytes) &&
             ok;
    }
    // The hand-written tail adds a comment line and an entry with no third field. 0x10000 is the
    // first value too large for 16 bits.
    const std::string mob = BuildMobTypes({{400, TMobType::Human, 0},
                                           {1, TMobType::Monster, 0x10000},
                                           {204, TMobType::Animal, 0}}) +
                            "# trailing comment\r\n150 SEA_MONSTER\r\n";
    std::vector<std::uint8_t> bytes{0};
    bytes.insert(bytes.end(), mob.begin(), mob.end());
    ok = WriteSeed(dir, "mobtypes", bytes) && ok;
    // The leading NUL is the reader byte. Each long word exceeds the 160 bytes tables_fuzz allows
    // an error message, so a message quoting one whole would trip its check.
    const std::string longWords = std::string(1, '\0') + "\r\n\n400 HUMAN " +
                                  std::string(300, 'F') + "\n" + std::string(300, '9');
    ok = WriteSeed(dir, "mobtypes-long-words",
                   std::vector<std::uint8_t>(longWords.begin(), longWords.end())) &&
         ok;

    THue hue;
    // Equal five-bit red, green and blue make a grey ramp: k = 3 gives 3072 + 96 + 3 = 3171.
    for (std::size_t k = 0; k < hue.Colors.size(); ++k)
        hue.Colors[k] = static_cast<std::uint16_t>(k << 10 | k << 5 | k);
    // Fills the 20-byte name field of hues.mul to its last byte, so a reader must stop at the
    // field's size.
    hue.Name = "Twenty bytes, no NUL";
    // A group holds eight hues, so the ninth carries the table past its first group.
    std::vector<std::uint8_t> hues = BuildHueTable(std::vector<THue>(9, hue));
    hues.insert(hues.begin(), 2);
    return WriteSeed(dir, "hues", hues) && ok;
}

// Each seed behind the byte that picks its reader in animfiles_fuzz.
bool AnimFileSeeds(const std::filesystem::path& dir) {
    // The bytes come by value, so putting the reader byte in front changes only this copy.
    const auto seed = [&](const std::string& name, std::uint8_t reader,
                          std::vector<std::uint8_t> bytes) {
        bytes.insert(bytes.begin(), reader);
        return WriteSeed(dir, name, bytes);
    };
    // Palette indexes for the letters in the pictures below; the dot has none.
    std::map<char, std::uint8_t> colours{{'a', 3}, {'b', 40}, {'c', 200}};
    std::array<TAnimEntryData, 5> facings;
    for (std::size_t f = 0; f < facings.size(); ++f) {
        // Adding f makes the five palettes differ: index 40 is 5160 in the first facing and 5164
        // in the last. The largest value, 255 * 129 + 4 = 32899, still fits 16 bits.
        for (std::size_t i = 0; i < 256; ++i)
            facings[f].Palette[i] = static_cast<std::uint16_t>(i * 129 + f);
        facings[f].Frames.push_back(FrameFromPicture({".aab", "bbcc", "c..a"}, 1, colours));
        facings[f].Frames.push_back(FrameFromPicture({"abc", "cba"}, 2, colours));
    }
    auto gaps = PackedFramesOf(facings);
    gaps.erase(gaps.begin() + 3);
    bool ok = seed("action-shared-palette", 0, BuildPackedAction(PackedFramesOf(facings)));
    ok = seed("action-own-palettes-gap", 0, BuildPackedAction(gaps)) && ok;
    // Ids far apart (placeholders between them) and colour 0 inside the runs.
    auto holes = PackedFramesOf(facings);
    for (auto& frame : holes) {
        // Index 40 is the letter b, so in the row abc the middle pixel takes colour 0 while its
        // neighbours keep theirs.
        frame.Palette[40] = 0;
        frame.Id = static_cast<std::uint16_t>(frame.Id * 3);
    }
    ok = seed("action-holes-spread-ids", 0, BuildPackedAction(holes)) && ok;
    ok = seed("sequence", 1, BuildAnimSequence(666, {{4, 0, 21}, {5, 3, 2}, {9, 0, 1}})) && ok;
    // The first numbers 4 and 9 each come twice with different values after them, so the reader
    // meets repeated entries.
    ok = seed("sequence-repeated", 1,
              BuildAnimSequence(666, {{4, 0, 21}, {4, 0, 3}, {9, 0, 1}, {9, 6, 2}})) &&
         ok;
    ok = seed("bwt", 2, BwtEncode(Pattern(3000))) && ok;
    const std::string text = "# original anim2 anim3 anim4 anim5\r\n666 250 -1 -1 -1\r\n"
                             "694\t-1\t-1\t3\t-1\t9 # six\r\n";
    ok = seed("bodyconv", 3, std::vector<std::uint8_t>(text.begin(), text.end())) && ok;
    // Body 700 comes twice, one body is negative, the lines have unequal numbers of columns, and
    // 500 digits fit no integer type.
    const std::string repeated = "700 1\n-5 2\n700 -1 -1 -1 4\n" + std::string(500, '7') + " 3\n";
    ok =
        seed("bodyconv-repeated", 3, std::vector<std::uint8_t>(repeated.begin(), repeated.end())) &&
        ok;
    const std::string equip = "# body item converted gump hue\r\n401\t500\t501\t0\t0\r\n"
                              "606 500 -1 12 1153 # dyed\r\n";
    ok = seed("equipconv", 4, std::vector<std::uint8_t>(equip.begin(), equip.end())) && ok;
    const std::string body = "# body {alternatives} hue\r\n999 {1200, 401} 2\r\n997 401 0\r\n";
    return seed("body-def", 5, std::vector<std::uint8_t>(body.begin(), body.end())) && ok;
}

} // namespace

int main(int argc, char** argv) {
    // A wrong argument count leaves the kind empty, which fails the test below like an unknown
    // name, so argv[2] is read only when it exists.
    const std::string kind = argc == 3 ? argv[1] : "";
    if (kind != "packed" && kind != "tables" && kind != "animfiles") {
        std::cerr << "usage: make_format_seeds packed|tables|animfiles <folder>\n";
        return 2;
    }
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    const bool ok = kind == "packed"   ? PackedSeeds(dir)
                    : kind == "tables" ? TableSeeds(dir)
                                       : AnimFileSeeds(dir);
    if (!ok) {
        std::cerr << "cannot write the seeds\n";
        return 1;
    }
    return 0;
}
