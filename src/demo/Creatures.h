#pragma once

#include "demo/LayerImage.h"

#include <functional>

namespace pelmora::demo {

// The demo's creatures, each a block of anim.mul in the layout its type in mobtypes.txt gives
// it: a slime (a MONSTER, the High layout's 22 actions) and a llama (an ANIMAL, the Low
// layout's 13), which a mount item of tiledata makes rideable: its walk, run and stand are
// actions 0, 1 and 2, as a mount's are.
inline constexpr int kSlimeBody = 51;
inline constexpr int kLlamaBody = 220;

// Calls add(entry, image) for every frame of every facing of the creatures' actions, the
// frames of one entry in order.
void DrawCreatures(const std::function<void(int entry, const TIndexImage& image)>& add);

} // namespace pelmora::demo
