#pragma once

#include "writers/AnimWriter.h"

#include <string>

namespace pelmora {

// Writes the twelve game files into `dir`: anim.idx and anim.mul from `anims`, the files the
// viewer only holds open as small valid ones (empty indexes, a small map and radar palette).
void WriteGameFiles(const std::string& dir, const TIndexedFileBuilder& anims);

} // namespace pelmora
