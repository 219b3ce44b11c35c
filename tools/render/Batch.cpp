/*
 * Lists the action and direction numbers a batch loops over; without the matching flag a list
 * holds just the chosen value, so callers need no separate path for a single view.
 */
#include "Batch.h"

#include "core/base/Error.h"

namespace pelmora::render {

std::vector<int> BatchActions(const TCatalogue& catalogue, const TRenderOptions& options) {
    if (!options.AllActions) return {options.Action};
    if (catalogue.Actions.empty()) throw Error(msg::ListIndexOutOfBounds(-1));
    std::vector<int> actions(catalogue.Actions.size());
    for (std::size_t a = 0; a < actions.size(); ++a)
        actions[a] = static_cast<int>(a);
    return actions;
}

std::vector<int> BatchDirections(const TRenderOptions& options) {
    if (!options.AllDirections) return {options.Direction};
    return {0, 1, 2, 3, 4, 5, 6, 7};
}

} // namespace pelmora::render
