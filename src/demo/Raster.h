#pragma once

#include "demo/Vec3.h"

#include <cstdint>
#include <vector>

namespace pelmora::demo {

// Figures are modelled in their own space: X the figure's right, Y up, Z forward (the way it
// faces), in units of one screen pixel across.
//
// A solid in that space: an ellipsoid or a box given by its centre and three semi-axes, or a
// tapered capsule from A (radius RadiusA) to B (radius RadiusB).
struct TSolid {
    enum class TKind : std::uint8_t { Ellipsoid, Box, Capsule };
    TKind Kind = TKind::Ellipsoid;
    int Material = 0;
    TVec3 Center, AxisX, AxisY, AxisZ;
    TVec3 A, B;
    double RadiusA = 0, RadiusB = 0;
};

TSolid Ellipsoid(int material, TVec3 center, TVec3 axisX, TVec3 axisY, TVec3 axisZ);
// An ellipsoid with semi-axes along the figure's own axes.
TSolid Ellipsoid(int material, TVec3 center, double rx, double ry, double rz);
TSolid Box(int material, TVec3 center, TVec3 axisX, TVec3 axisY, TVec3 axisZ);
TSolid Capsule(int material, TVec3 a, TVec3 b, double radiusA, double radiusB);

// The camera: looks down at the ground from 30 degrees, the figure turned to one of the five
// stored facings (0 towards the viewer, 2 to the left, 4 away). View space has x to the right
// and y down in canvas pixels, z towards the viewer.
class TView {
public:
    TView(int facing, double originX, double originY);
    TVec3 Point(TVec3 local) const;
    TVec3 Direction(TVec3 local) const;

private:
    TVec3 FRight, FUp, FForward;
    double FOriginX, FOriginY;
};

// What a canvas pixel shows of the solids drawn so far: the nearest surface.
struct TSurface {
    float Depth = -1e9f;
    float NX = 0, NY = 0, NZ = 1;
    std::int16_t Material = -1;
    bool Empty() const { return Material < 0; }
};

// A rectangle of pixels, inclusive; empty while X1 < X0.
struct TRect {
    int X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;
    bool Empty() const { return X1 < X0 || Y1 < Y0; }
};

class TDepthImage {
public:
    TDepthImage(int width, int height)
        : FWidth(width), FHeight(height),
          FPixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // The pixels drawn since the last Clear (or creation).
    const TRect& Drawn() const { return FDrawn; }
    // Empties the image again; only what was drawn needs clearing.
    void Clear();
    TSurface& At(int x, int y) {
        return FPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) +
                       static_cast<std::size_t>(x)];
    }
    const TSurface& At(int x, int y) const {
        return FPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) +
                       static_cast<std::size_t>(x)];
    }

    // Keeps, for every pixel, the nearest of what is there and the solid's surface.
    void Draw(const TSolid& solid, const TView& view);

private:
    void Sphere(int material, TVec3 centre, double radius);
    void Put(int x, int y, double depth, TVec3 normal, int material);
    int FWidth, FHeight;
    std::vector<TSurface> FPixels;
    TRect FDrawn;
};

} // namespace pelmora::demo
