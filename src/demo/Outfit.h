#pragma once

#include "demo/Raster.h"
#include "demo/Skeleton.h"

#include <vector>

namespace pelmora::demo {

using TSolids = std::vector<TSolid>;

// The art of one layer: the solids it wears on a skeleton.
using TLayerArt = void (*)(TSolids& out, const TSkeleton& k);

// The bare body that every layer is hidden behind: no hair, no face.
void BodyCore(TSolids& out, const TSkeleton& k);

void ManBody(TSolids& out, const TSkeleton& k);
void WomanBody(TSolids& out, const TSkeleton& k);

void Trousers(TSolids& out, const TSkeleton& k);
void PlateLeggings(TSolids& out, const TSkeleton& k);
void Kilt(TSolids& out, const TSkeleton& k);

void Tunic(TSolids& out, const TSkeleton& k);
void PlateArmour(TSolids& out, const TSkeleton& k);
void Robe(TSolids& out, const TSkeleton& k);

void WizardHat(TSolids& out, const TSkeleton& k);
void PlumedHelm(TSolids& out, const TSkeleton& k);
void FeatheredCap(TSolids& out, const TSkeleton& k);

void LongCloak(TSolids& out, const TSkeleton& k);
void ShortCape(TSolids& out, const TSkeleton& k);

void LongSword(TSolids& out, const TSkeleton& k);
void WarAxe(TSolids& out, const TSkeleton& k);
void MagicStaff(TSolids& out, const TSkeleton& k);

} // namespace pelmora::demo
