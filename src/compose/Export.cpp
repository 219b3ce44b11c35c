#include "compose/Export.h"

#include "compose/View.h"
#include "core/base/Error.h"
#include "core/base/MemoryStream.h"
#include "core/text/Integers.h"

namespace pelmora {

std::string ExportName(const std::string& chosen, std::int32_t n) {
    const std::size_t slash = chosen.rfind('/');
    const std::size_t split = slash == std::string::npos ? 0 : slash + 1;
    const std::string folder = chosen.substr(0, split);
    const std::string file = chosen.substr(split);
    const std::string stem = file.size() > 4 ? file.substr(0, file.size() - 4) : std::string();
    return folder + stem + "-" + FormatInteger(n) + ".bmp";
}

std::int32_t ExportFrameCount(const TEntrySource& anims, const TCatalogue& catalogue,
                              const TAnimationFiles* files) {
    if (catalogue.Groups.empty()) throw Error(msg::ListIndexOutOfBounds(0));
    const auto& animations = catalogue.Groups.front().Animations;
    if (animations.empty()) throw Error(msg::ListIndexOutOfBounds(0));
    TMemoryStream entry;
    const TAnimation& first = animations.front();
    const auto frames = AnimationSource(anims, files, first.File).Frames(first.BaseIndex, entry);
    // A damaged count would write files until the disk is full: only the frames the entry's
    // table has room for are counted.
    return frames ? frames->Usable : 0;
}

} // namespace pelmora
