#pragma once

#include "writers/AnimWriter.h"

#include <string>
#include <vector>

namespace pelmora {

// The packed containers of the data set's table (TUOData::kGameFiles), each named once, in
// table order.
std::vector<std::string> PackedGameFileNames();

// Writes the twelve game files into `dir`: anim.idx and anim.mul from `anims`, the files the
// viewer only holds open as small valid ones (empty indexes, a small map and radar palette).
// Each container of PackedGameFileNames listed in `packed` is written in place of the files it
// stands in for, as a current client has it: the map cut into the chunks such a client names
// build/map0legacymul/<8 digits>.dat, the art and multi containers without entries (there is
// no art and no multi to pack). Fails as WriteWholeFile does.
void WriteGameFiles(const std::string& dir, const TIndexedFileBuilder& anims,
                    const std::vector<std::string>& packed = {});
// WriteGameFiles without anim.idx and anim.mul: the ten files the viewer only holds open, for
// a folder whose animation files are written otherwise.
void WriteHeldGameFiles(const std::string& dir, const std::vector<std::string>& packed = {});

} // namespace pelmora
