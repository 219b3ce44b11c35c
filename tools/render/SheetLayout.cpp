/*
 * Lists one view per action and direction, then leaves the layout to the core planner.
 */
#include "SheetLayout.h"

#include "Batch.h"

namespace pelmora::render {

TSheetLayout PlanSheet(const TRenderGame& game, const TRenderOptions& options) {
    std::vector<TActionView> views;
    const std::vector<int> directions = BatchDirections(options);
    // Actions form the outer loop, so all directions of one action stay together.
    for (int action : BatchActions(game.Catalogue, options))
        for (int direction : directions)
            views.push_back({action, direction});
    return pelmora::PlanSheet(game.Source(), views, options.Width, options.Height,
                              options.ScaleIndex);
}

} // namespace pelmora::render
