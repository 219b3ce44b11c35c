/*
 * Writes a small but complete set of game files into a folder, with the caller's animations and
 * fixed minimal content for the rest. For files that have a packed counterpart, the data set's
 * table and the caller's `packed` list together decide whether the loose files or the container
 * are written, never both. The animation index and data are always written loose.
 */
#include "writers/GameFiles.h"

#include "core/base/Files.h"
#include "core/base/LittleEndian.h"
#include "core/data/UOData.h"
#include "writers/PackedWriter.h"

#include <algorithm>
#include <cstdio>

namespace pelmora {

namespace {

// A client's map container cuts the map into chunks of 4096 blocks of 196 bytes.
constexpr std::size_t kMapChunkSize = 4096 * 196;

// The container standing in for the game file `name`, when `packed` lists it; else empty.
std::string PackedName(const char* name, const std::vector<std::string>& packed) {
    // The file must have a container in the table and the caller must have listed it. A listed
    // name that the table lacks matches nothing and has no effect.
    for (const auto& file : TUOData::kGameFiles)
        if (std::string(file.Name) == name && file.Packed &&
            std::find(packed.begin(), packed.end(), file.Packed) != packed.end())
            return file.Packed;
    return {};
}

// The container is written without entries whatever `files` holds, so this suits only pairs whose
// builder is empty, as both callers' are.
void WritePair(const std::string& dir, const TIndexedFileBuilder& files, const char* indexName,
               const char* dataName, const std::vector<std::string>& packed) {
    const std::string container = PackedName(indexName, packed);
    if (container.empty())
        files.Write(InDir(dir, indexName), InDir(dir, dataName));
    else
        TPackedFileBuilder().Write(InDir(dir, container));
}

void WriteMap(const std::string& dir, const std::vector<std::uint8_t>& map,
              const std::vector<std::string>& packed) {
    const std::string container = PackedName("map0.mul", packed);
    if (container.empty()) {
        WriteWholeFile(InDir(dir, "map0.mul"), map, "map0.mul");
        return;
    }
    TPackedFileBuilder builder;
    // Chunks are numbered from 0 and only the last may be short: the 196-byte map written below
    // gives one chunk, 00000000.dat, of 196 bytes. An empty map would give a container without
    // entries.
    for (std::size_t at = 0, n = 0; at < map.size(); at += kMapChunkSize, ++n) {
        char name[48];
        std::snprintf(name, sizeof name, "build/map0legacymul/%08zu.dat", n);
        // The end is clamped before it becomes an iterator, since an iterator past map.end() would
        // be undefined even if unused.
        const auto end =
            map.begin() + static_cast<std::ptrdiff_t>(std::min(map.size(), at + kMapChunkSize));
        builder.Add(name, {map.begin() + static_cast<std::ptrdiff_t>(at), end});
    }
    builder.Write(InDir(dir, container));
}

} // namespace

std::vector<std::string> PackedGameFileNames() {
    std::vector<std::string> names;
    // Several files can share a container, so a name is added only the first time it is met.
    for (const auto& file : TUOData::kGameFiles)
        if (file.Packed && std::find(names.begin(), names.end(), file.Packed) == names.end())
            names.push_back(file.Packed);
    return names;
}

void WriteGameFiles(const std::string& dir, const TIndexedFileBuilder& anims,
                    const std::vector<std::string>& packed) {
    anims.Write(InDir(dir, "anim.idx"), InDir(dir, "anim.mul"));
    WriteHeldGameFiles(dir, packed);
}

void WriteHeldGameFiles(const std::string& dir, const std::vector<std::string>& packed) {
    const TIndexedFileBuilder empty;
    empty.Write(InDir(dir, "texidx.mul"), InDir(dir, "texmaps.mul"));
    WritePair(dir, empty, "artidx.mul", "art.mul", packed);
    empty.Write(InDir(dir, "staidx0.mul"), InDir(dir, "statics0.mul"));
    WritePair(dir, empty, "multi.idx", "multi.mul", packed);
    // One map block: a 4-byte header and 64 cells of 3 bytes.
    WriteMap(dir, std::vector<std::uint8_t>(196, 0), packed);
    std::vector<std::uint8_t> radar(2 * 16);
    // A grey ramp of 16 two-byte colours, with components from 0 to 240 in steps of 16.
    for (int i = 0; i < 16; ++i)
        le::PutU16(radar.data() + 2 * i, Color15(i * 16, i * 16, i * 16));
    WriteWholeFile(InDir(dir, "radarcol.mul"), radar, "radarcol.mul");
}

} // namespace pelmora
