#pragma once

#include "core/base/MemoryStream.h"

#include <cstdint>
#include <optional>

namespace pelmora {

// What an entry's header says about its frames. Declared is the FrameCount as stored (any
// value, 0 and negatives included); Usable is the part of it the entry's frame table really
// holds (0 to Declared).
struct TEntryFrames {
    std::int32_t Declared = 0;
    std::int32_t Usable = 0;
};

// The animation entries of a game folder, numbered from 0. Every kind of animation file the
// program reads (an index and its data file, the packed containers) stands behind this, so
// composition, export and sheet planning never see where an entry comes from.
class TEntrySource {
public:
    virtual ~TEntrySource() = default;

    // Entries 0 .. Count() - 1 may hold data; any other number is absent.
    virtual std::int32_t Count() const = 0;

    // Replaces the buffer's contents with entry n. An absent entry, one out of range or one the
    // file cannot supply leaves the buffer empty; this never fails otherwise.
    virtual void Read(std::int64_t n, TMemoryStream& buffer) const = 0;

    // Read for drawing the frame that `frameCounter` picks (the counter modulo the entry's
    // frames): a source whose frames each carry a palette of their own puts that frame's in the
    // entry; for every other source this is Read. Fails as Read does.
    virtual void ReadForFrame(std::int64_t n, std::uint32_t frameCounter,
                              TMemoryStream& buffer) const {
        static_cast<void>(frameCounter);
        Read(n, buffer);
    }
    // Whether ReadForFrame depends on the counter.
    virtual bool PalettePerFrame() const { return false; }

    // The frame counts of entry n; nothing when the entry is absent or too short to hold a
    // count. The default reads the entry through `scratch`.
    virtual std::optional<TEntryFrames> Frames(std::int64_t n, TMemoryStream& scratch) const;
};

// An entry source without entries, standing in for a file the folder does not have. Never
// fails.
const TEntrySource& NoEntries();

} // namespace pelmora
