#pragma once

#include "demo/Motions.h"
#include "demo/Outfit.h"

#include <vector>

namespace pelmora::demo {

// The working canvas is larger than the viewer's 128 x 128 so that art reaching past the view
// still lands in its frame, where the tests can see it.
inline constexpr int kCanvasSize = 192;
inline constexpr int kCanvasAnchorX = 96, kCanvasAnchorY = 128;
// Mounted scenes stand this many pixels below the anchor, so the rider is not cut off above.
inline constexpr int kMountedDrop = 10;

// Palette indexes per pixel, -1 where the layer leaves the pixel alone: the part of the
// canvas whose top-left pixel lies at (Left, Top).
struct TIndexImage {
    int Left = 0, Top = 0;
    std::vector<std::vector<int>> Pixels;
};

// Shades `solids` seen through `view` into palette indexes, outlined, leaving out what lies
// behind `occluder` (when given); `scratch` (kCanvasSize square) is the depth image drawn in.
TIndexImage RenderSolids(const TSolids& solids, const TView& view, TDepthImage& scratch,
                         const TDepthImage* occluder = nullptr);

// Draws the layers of one scene seen from one facing. Each layer shows only what lies in
// front of the bare body (and of the horse, in a mounted scene): the layers are drawn one over
// another in a fixed order, so a layer must leave out what the body hides.
class TSceneRenderer {
public:
    TSceneRenderer(const TScene& scene, int facing);

    TIndexImage Mount() const;
    TIndexImage Body(TLayerArt art) const;
    TIndexImage Layer(TLayerArt art) const;

private:
    TIndexImage Render(const TSolids& solids, const TDepthImage* occluder) const;

    const TScene& FScene;
    TView FView;
    TDepthImage FHorse;
    TDepthImage FCore;
    mutable TDepthImage FScratch; // the layer being drawn
};

} // namespace pelmora::demo
