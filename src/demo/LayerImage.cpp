#include "demo/LayerImage.h"
#include "demo/Palette.h"

#include <algorithm>

namespace pelmora::demo {

namespace {

const TVec3 kLight = Normalized({-0.5, -0.6, 0.75}); // from the upper left, towards the viewer

constexpr float kCoverSlack = 0.3f; // clothes on the skin still count as in front of it
// A step in depth this large is drawn as an outline; within one material only a larger one,
// so that a body's rounded parts flow into each other.
constexpr float kDepthJump = 3.5f, kDepthJumpSameMaterial = 6.0f;

int ShadeOf(const TSurface& s) {
    const TVec3 n = {s.NX, s.NY, s.NZ};
    const double d = Dot(n, kLight);
    // A weak fill light from the viewer keeps faces turned down (a chin) out of deep shadow.
    double light = 0.40 + 0.70 * std::max(0.0, d) + 0.15 * std::max(0.0, n.Z);
    const double mirror = 2 * d * n.Z - kLight.Z; // the reflection's share towards the viewer
    if (mirror > 0) light += 0.6 * Shine(s.Material) * std::pow(mirror, 10);
    return std::clamp(static_cast<int>(std::lround((light - 0.18) / 1.1 * (kShades - 1))), 1,
                      kShades - 1);
}

void DrawAll(TDepthImage& image, const TSolids& solids, const TView& view) {
    for (const TSolid& s : solids)
        image.Draw(s, view);
}

} // namespace

TSceneRenderer::TSceneRenderer(const TScene& scene, int facing)
    : FScene(scene),
      FView(facing, kCanvasAnchorX, kCanvasAnchorY + (scene.Mounted ? kMountedDrop : 0)),
      FHorse(kCanvasSize, kCanvasSize), FCore(kCanvasSize, kCanvasSize),
      FScratch(kCanvasSize, kCanvasSize) {
    if (scene.Mounted) {
        DrawAll(FHorse, scene.Horse.Solids, FView);
        DrawAll(FCore, scene.Horse.Solids, FView);
    }
    TSolids core;
    BodyCore(core, scene.Figure);
    DrawAll(FCore, core, FView);
}

TIndexImage TSceneRenderer::Mount() const {
    return Render(FScene.Mounted ? FScene.Horse.Solids : TSolids{}, nullptr);
}

TIndexImage TSceneRenderer::Body(TLayerArt art) const {
    TSolids solids;
    art(solids, FScene.Figure);
    return Render(solids, FScene.Mounted ? &FHorse : nullptr);
}

TIndexImage TSceneRenderer::Layer(TLayerArt art) const {
    TSolids solids;
    art(solids, FScene.Figure);
    return Render(solids, &FCore);
}

TIndexImage TSceneRenderer::Render(const TSolids& solids, const TDepthImage* occluder) const {
    return RenderSolids(solids, FView, FScratch, occluder);
}

TIndexImage RenderSolids(const TSolids& solids, const TView& view, TDepthImage& own,
                         const TDepthImage* occluder) {
    own.Clear();
    DrawAll(own, solids, view);
    const auto visible = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= kCanvasSize || y >= kCanvasSize) return false;
        const TSurface& s = own.At(x, y);
        if (s.Empty()) return false;
        return !occluder || occluder->At(x, y).Empty() ||
               s.Depth >= occluder->At(x, y).Depth - kCoverSlack;
    };
    const TRect area = own.Drawn();
    TIndexImage image;
    if (area.Empty()) return image;
    image.Left = area.X0;
    image.Top = area.Y0;
    image.Pixels.assign(static_cast<std::size_t>(area.Y1 - area.Y0 + 1),
                        std::vector<int>(static_cast<std::size_t>(area.X1 - area.X0 + 1), -1));
    for (int y = area.Y0; y <= area.Y1; ++y)
        for (int x = area.X0; x <= area.X1; ++x) {
            if (!visible(x, y)) continue;
            const TSurface& s = own.At(x, y);
            bool edge = false;
            int outside = 0; // bit per neighbour that is not this layer's
            int bit = 1;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                bit <<= 1;
                if (visible(nx, ny)) {
                    const TSurface& n = own.At(nx, ny);
                    const float jump =
                        n.Material == s.Material ? kDepthJumpSameMaterial : kDepthJump;
                    edge = edge || n.Depth < s.Depth - jump;
                    continue;
                }
                // Where something in front of this layer hides the neighbour, that thing
                // draws its own outline.
                const bool inside = nx >= 0 && ny >= 0 && nx < kCanvasSize && ny < kCanvasSize;
                const bool hiddenByNearer = inside && occluder && !occluder->At(nx, ny).Empty() &&
                                            occluder->At(nx, ny).Depth > s.Depth + 1.0f;
                edge = edge || !hiddenByNearer;
                outside |= bit;
            }
            // A part one or two pixels thin (a blade, a staff) would be all outline: it keeps
            // its colour, darkened.
            const bool thin = (outside & 6) == 6 || (outside & 24) == 24;
            const int shade = ShadeOf(s);
            image.Pixels[static_cast<std::size_t>(y - area.Y0)]
                        [static_cast<std::size_t>(x - area.X0)] =
                PaletteIndex(s.Material, !edge  ? shade
                                         : thin ? std::max(1, shade - 2)
                                                : 0);
        }
    return image;
}

} // namespace pelmora::demo
