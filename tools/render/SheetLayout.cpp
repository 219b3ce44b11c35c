#include "SheetLayout.h"

#include "Batch.h"
#include "core/base/Error.h"

#include <algorithm>

namespace pelmora::render {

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
