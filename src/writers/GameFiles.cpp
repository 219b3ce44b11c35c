#include "writers/GameFiles.h"

#include "core/base/Files.h"
#include "core/base/LittleEndian.h"

namespace pelmora {

void WriteGameFiles(const std::string& dir, const TIndexedFileBuilder& anims) {
    anims.Write(InDir(dir, "anim.idx"), InDir(dir, "anim.mul"));
    const TIndexedFileBuilder empty;
    empty.Write(InDir(dir, "texidx.mul"), InDir(dir, "texmaps.mul"));
    empty.Write(InDir(dir, "artidx.mul"), InDir(dir, "art.mul"));
    empty.Write(InDir(dir, "staidx0.mul"), InDir(dir, "statics0.mul"));
    empty.Write(InDir(dir, "multi.idx"), InDir(dir, "multi.mul"));
    // One map block: a 4-byte header and 64 cells of 3 bytes.
    WriteWholeFile(InDir(dir, "map0.mul"), std::vector<std::uint8_t>(196, 0), "map0.mul");
    std::vector<std::uint8_t> radar(2 * 16);
    for (int i = 0; i < 16; ++i)
        le::PutU16(radar.data() + 2 * i, Color15(i * 16, i * 16, i * 16));
    WriteWholeFile(InDir(dir, "radarcol.mul"), radar, "radarcol.mul");
}

} // namespace pelmora
