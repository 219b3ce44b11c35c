#include "compose/LayerOrder.h"

#include <algorithm>
#include <array>

namespace pelmora {

namespace {
// What the game client draws over a body, per facing, by the viewer's directions: its own
// order. Facing the viewer the cloak is drawn first, behind everything; facing up-right it is
// drawn last, over what is held; elsewhere it goes over all but the head gear and the weapon.
constexpr std::size_t kOrdered = 23;
constexpr std::array<std::array<std::uint8_t, kOrdered>, 8> kClientOrder = {{
    // 0 Down (the client's direction 3)
    {20, 5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 12, 10, 11, 16, 18, 6, 1, 2},
    // 1 Down-Left (the client's direction 4)
    {5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 10, 11, 12, 16, 18, 1, 20, 6, 2},
    // 2 Left (the client's direction 5)
    {5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 10, 11, 12, 16, 18, 1, 20, 6, 2},
    // 3 Up-Left (the client's direction 6)
    {5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 10, 11, 12, 16, 18, 1, 20, 6, 2},
    // 4 Up (the client's direction 7)
    {5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 10, 11, 12, 16, 18, 1, 20, 6, 2},
    // 5 Up-Right (the client's direction 0)
    {5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 10, 11, 12, 16, 18, 1, 6, 2, 20},
    // 6 Right (the client's direction 1)
    {5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 10, 11, 12, 16, 18, 1, 20, 6, 2},
    // 7 Down-Right (the client's direction 2)
    {5, 4, 3, 24, 13, 8, 9, 14, 15, 19, 7, 23, 17, 22, 10, 11, 12, 16, 18, 1, 20, 6, 2},
}};
} // namespace

std::span<const std::uint8_t> ClientLayerOrder(int direction) {
    if (direction < 0 || direction >= static_cast<int>(kClientOrder.size())) return {};
    return kClientOrder[static_cast<std::size_t>(direction)];
}

void LayeredOrder(const TCatalogue& catalogue, int direction, std::vector<std::size_t>& order) {
    order.clear();
    const auto& groups = catalogue.Groups;
    if (groups.empty() || !std::all_of(groups.begin(), groups.end(),
                                       [](const auto& g) { return g.Layer.has_value(); }))
        return;
    // Each group's rank: the body first, then its layer's place in the client's order, then the
    // layers the order lacks; a stable sort keeps the catalogue's order within a rank.
    const std::span<const std::uint8_t> client = ClientLayerOrder(direction);
    const auto rank = [&](const TAnimationGroup& group) {
        if (*group.Layer == 0) return 0;
        const auto at = std::find(client.begin(), client.end(), *group.Layer);
        return at == client.end() ? static_cast<int>(client.size()) + 1
                                  : static_cast<int>(at - client.begin()) + 1;
    };
    order.resize(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g)
        order[g] = g;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return rank(groups[a]) < rank(groups[b]);
    });
}

} // namespace pelmora
