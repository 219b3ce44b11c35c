#pragma once

#include "catalogue/Catalogue.h"
#include "core/data/AnimationFiles.h"
#include "core/data/EntrySource.h"

#include <cstdint>
#include <string>

namespace pelmora {

// The name of frame n of a series whose first file is `chosen`: its folder, its file name less
// the last four characters (whatever they are), "-", n and ".bmp". walk.bmp gives walk-1.bmp,
// shot.jpeg gives shot.-1.bmp and a.b gives -1.bmp.
std::string ExportName(const std::string& chosen, std::int32_t n);

// How many frames an export writes: the frame count of the entry at the first group's first
// animation's BaseIndex (no action or direction added), read from that animation's file
// (`anims` for anim.mul, else in `files`), capped at the frames the entry's frame table has
// room for. 0 when that entry is absent or too short to hold a count, or the count is
// negative; "List index out of bounds (0)" when there is no such animation.
std::int32_t ExportFrameCount(const TEntrySource& anims, const TCatalogue& catalogue,
                              const TAnimationFiles* files = nullptr);

} // namespace pelmora
