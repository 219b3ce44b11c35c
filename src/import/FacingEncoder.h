#pragma once

#include "core/data/EntryLayout.h"
#include "import/Picture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pelmora {

// The run header's limits (AnimEncoder.h): a run's row and first column are signed 10-bit
// numbers counted from the anchor, and the column formula of the drawing gives a column back
// only within 512 columns of the frame's left edge; drawing stops after 500 runs of a frame
// (an empty row takes a run too).
inline constexpr int kMinOffset = -512;
inline constexpr int kMaxOffset = 511;
inline constexpr int kMaxFrameColumns = 512;
inline constexpr int kMaxFrameRuns = entry::kMaxRuns;

struct TEncodedFacing {
    std::vector<std::uint8_t> Entry; // the anim.mul entry
    int Colours = 0;                 // distinct 15-bit colours of the figure before any reduction
    // 0 when the palette holds every colour exactly (after the 15-bit step); otherwise the
    // largest change of any channel of any figure pixel the reduction to 256 colours made,
    // measured on the 8-bit values the 15-bit colours draw as.
    int ReductionError = 0;
    std::vector<TPoint> Anchors; // each frame's anchor in its picture
};

// Encodes the frames of one facing as one animation entry: one palette of at most 256 15-bit
// colours for all the frames (the colours sorted, exact when the figure holds no more than 256
// of them after the 15-bit step, otherwise brought down to 256 by ReduceColours over all the
// frames together), each frame's figure pixels as runs around its anchor. Fails with an Error
// naming the frame ("<name>: ...") when a frame does not fit the run headers or takes more than
// kMaxFrameRuns runs, and naming `facing` when the entry would be longer than a reader takes
// (kMaxEntryLength).
TEncodedFacing EncodeFacing(std::span<const TImportFrame> frames, const TImportLook& look,
                            const std::string& facing);

} // namespace pelmora
