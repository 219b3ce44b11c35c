#include "SheetLayout.h"

#include "Batch.h"
#include "core/base/Error.h"
#include "core/base/MemoryStream.h"
#include "core/data/AnimFrame.h"

#include <algorithm>

namespace pelmora::render {

namespace {
// The entry's frame count as far as its frame table reaches: 0 when it has none.
std::int32_t LayerFrameCount(TMemoryStream& entry, const TResource& anims, std::int64_t n) {
    if (n < 0 || n >= anims.Count()) return 0;
    entry.SetSize(0);
    ReadEntry(entry, anims, static_cast<std::int32_t>(n));
    std::int32_t count = 0;
    if (!ReadFrameCount(entry, count) || count <= 0) return 0;
    // Offsets are 4 bytes each after the palette (512) and the count (4).
    const std::int64_t tableRoom = (static_cast<std::int64_t>(entry.Size()) - 516) / 4;
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, tableRoom));
}
} // namespace

std::int32_t ActionFrameCount(const TViewSource& source, int action, int direction) {
    TMemoryStream entry;
    std::int32_t frames = 0;
    ForEachLayer(source, ActionAt(source.Catalogue, action), DirectionOf(direction).Step,
                 [&](std::int64_t n, TColor) {
                     frames = std::max(frames, LayerFrameCount(entry, source.Anims, n));
                 });
    return std::max(frames, 1);
}

TSheetLayout PlanSheet(const TRenderGame& game, const TRenderOptions& options) {
    TSheetLayout layout;
    layout.TileWidth = options.Width;
    layout.TileHeight = options.Height;
    layout.Scale = ScaleFactor(options.ScaleIndex);
    // Where EnlargeCentred puts canvas pixel (kAnchorX, kAnchorY).
    const int enlarged = kCanvasSize * layout.Scale;
    layout.AnchorX = options.Width / 2 - enlarged / 2 + kAnchorX * layout.Scale;
    layout.AnchorY = options.Height / 2 - enlarged / 2 + kAnchorY * layout.Scale;

    const TViewSource source = game.Source();
    const std::vector<int> directions = BatchDirections(options);
    for (int action : BatchActions(game.Catalogue, options))
        for (int direction : directions) {
            const std::int32_t frames = ActionFrameCount(source, action, direction);
            layout.Rows.push_back({action, direction, frames});
            layout.Columns = std::max(layout.Columns, frames);
        }
    // Each side is checked alone first so that the product cannot overflow.
    if (layout.Width() > kMaxSheetPixels || layout.Height() > kMaxSheetPixels ||
        layout.Width() * layout.Height() > kMaxSheetPixels)
        throw Error("The sheet would be " + std::to_string(layout.Width()) + " x " +
                    std::to_string(layout.Height()) + " pixels, more than " +
                    std::to_string(kMaxSheetPixels) +
                    "; choose fewer actions or directions, or a smaller --size");
    return layout;
}

} // namespace pelmora::render
