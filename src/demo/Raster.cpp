/*
 * Draws solids into a depth image, as seen by a camera without perspective. The builder functions
 * describe a solid in the figure's own axes; TView turns these into view space, where x runs right
 * and y down in pixels and z grows towards the viewer. TDepthImage::Draw then finds the front
 * surface at each covered pixel and passes it to Put, which keeps the nearest. Solids can
 * therefore be drawn in any order, apart from ties in depth.
 */
#include "demo/Raster.h"

#include <algorithm>
#include <array>

namespace pelmora::demo {

namespace {

constexpr double kCameraTilt = 30.0; // degrees below the horizon

using TMatrix = std::array<TVec3, 3>; // rows

// Each row is a cross product of two columns divided by the determinant. Columns that lie in one
// plane have no inverse and give a zero matrix, which Draw recognises by qq being 0 and skips.
TMatrix Inverse(TVec3 c0, TVec3 c1, TVec3 c2) {
    // Rows of the inverse of the matrix with columns c0, c1, c2.
    const TVec3 r0 = Cross(c1, c2), r1 = Cross(c2, c0), r2 = Cross(c0, c1);
    const double det = Dot(c0, r0);
    const double k = std::abs(det) > 1e-12 ? 1.0 / det : 0.0;
    return {r0 * k, r1 * k, r2 * k};
}

TVec3 Apply(const TMatrix& m, TVec3 v) {
    return {Dot(m[0], v), Dot(m[1], v), Dot(m[2], v)};
}

TVec3 ApplyTransposed(const TMatrix& m, TVec3 v) {
    return m[0] * v.X + m[1] * v.Y + m[2] * v.Z;
}

// Pixels that a shape reaching ex and ey from its centre may cover, cut to the image. It is
// slightly generous, as the callers test each pixel: centre 10 and reach 3 give 6 to 13. Wholly
// outside the image, the last lies before the first and the loops do nothing.
TRect Bounds(TVec3 centre, double ex, double ey, int width, int height) {
    return {std::max(0, static_cast<int>(std::floor(centre.X - ex - 0.5))),
            std::max(0, static_cast<int>(std::floor(centre.Y - ey - 0.5))),
            std::min(width - 1, static_cast<int>(std::ceil(centre.X + ex))),
            std::min(height - 1, static_cast<int>(std::ceil(centre.Y + ey)))};
}

} // namespace

TSolid Ellipsoid(int material, TVec3 center, TVec3 axisX, TVec3 axisY, TVec3 axisZ) {
    TSolid s;
    s.Kind = TSolid::TKind::Ellipsoid;
    s.Material = material;
    s.Center = center;
    s.AxisX = axisX;
    s.AxisY = axisY;
    s.AxisZ = axisZ;
    return s;
}

TSolid Ellipsoid(int material, TVec3 center, double rx, double ry, double rz) {
    return Ellipsoid(material, center, {rx, 0, 0}, {0, ry, 0}, {0, 0, rz});
}

// The axes run from the centre to the middle of a face, so they are half the edges. They must be
// perpendicular, because Draw takes their directions as the face normals.
TSolid Box(int material, TVec3 center, TVec3 axisX, TVec3 axisY, TVec3 axisZ) {
    TSolid s = Ellipsoid(material, center, axisX, axisY, axisZ);
    s.Kind = TSolid::TKind::Box;
    return s;
}

TSolid Capsule(int material, TVec3 a, TVec3 b, double radiusA, double radiusB) {
    TSolid s;
    s.Kind = TSolid::TKind::Capsule;
    s.Material = material;
    s.A = a;
    s.B = b;
    s.RadiusA = radiusA;
    s.RadiusB = radiusB;
    return s;
}

TView::TView(int facing, double originX, double originY) : FOriginX(originX), FOriginY(originY) {
    const double yaw = Rad(45.0 * facing);
    const double c = std::cos(Rad(kCameraTilt)), s = std::sin(Rad(kCameraTilt));
    // World: x right, y up, z towards the viewer; a figure facing the viewer has its right
    // hand on the viewer's left.
    const auto toView = [&](TVec3 w) { return TVec3{w.X, -w.Y * c + w.Z * s, w.Y * s + w.Z * c}; };
    // These are the figure's axes in view space. At facing 0 its right becomes (-1, 0, 0), and up
    // becomes about (0, -0.87, 0.5): higher on the screen and also nearer to the tilted camera.
    // Lengths are kept, so Draw can use radii unchanged.
    FRight = toView({-std::cos(yaw), 0, -std::sin(yaw)});
    FUp = toView({0, 1, 0});
    FForward = toView({-std::sin(yaw), 0, std::cos(yaw)});
}

TVec3 TView::Direction(TVec3 v) const {
    return FRight * v.X + FUp * v.Y + FForward * v.Z;
}

TVec3 TView::Point(TVec3 p) const {
    return TVec3{FOriginX, FOriginY, 0} + Direction(p);
}

// Resets just the rectangle that Put has recorded, which is cheaper than the whole image but
// relies on surfaces being written through Put.
void TDepthImage::Clear() {
    for (int y = FDrawn.Y0; y <= FDrawn.Y1; ++y)
        for (int x = FDrawn.X0; x <= FDrawn.X1; ++x)
            At(x, y) = TSurface{};
    FDrawn = {};
}

void TDepthImage::Put(int x, int y, double depth, TVec3 normal, int material) {
    TSurface& s = At(x, y);
    // A greater depth is nearer, and on a tie the surface drawn first stays. The coordinates must
    // already be inside the image; the callers see to that with Bounds.
    if (depth <= s.Depth) return;
    if (FDrawn.Empty()) {
        FDrawn = {x, y, x, y};
    } else {
        FDrawn.X0 = std::min(FDrawn.X0, x);
        FDrawn.Y0 = std::min(FDrawn.Y0, y);
        FDrawn.X1 = std::max(FDrawn.X1, x);
        FDrawn.Y1 = std::max(FDrawn.Y1, y);
    }
    s.Depth = static_cast<float>(depth);
    s.NX = static_cast<float>(normal.X);
    s.NY = static_cast<float>(normal.Y);
    s.NZ = static_cast<float>(normal.Z);
    s.Material = static_cast<std::int16_t>(material);
}

void TDepthImage::Sphere(int material, TVec3 c, double r) {
    const TRect box = Bounds(c, r, r, FWidth, FHeight);
    for (int y = box.Y0; y <= box.Y1; ++y)
        for (int x = box.X0; x <= box.X1; ++x) {
            const double dx = x + 0.5 - c.X, dy = y + 0.5 - c.Y;
            // Height of the sphere's front above its centre plane at this pixel's centre: radius 5
            // at offset 3 gives 4, and the normal (0.6, 0, 0.8).
            const double h2 = r * r - dx * dx - dy * dy;
            if (h2 < 0) continue;
            const double h = std::sqrt(h2);
            Put(x, y, c.Z + h, TVec3{dx, dy, h} * (1.0 / r), material);
        }
}

void TDepthImage::Draw(const TSolid& solid, const TView& view) {
    if (solid.Kind == TSolid::TKind::Capsule) {
        const TVec3 a = view.Point(solid.A), b = view.Point(solid.B);
        // A capsule is a row of overlapping spheres, spaced at most 0.3 of the thinner radius
        // apart. The floor of 0.3 keeps a pointed end from dividing by zero or needing endless
        // steps. Length 10 with radii 2 and 1 takes 34 steps.
        const double thinnest = std::max(0.3, std::min(solid.RadiusA, solid.RadiusB));
        const int steps = 1 + static_cast<int>(Length(b - a) / (0.3 * thinnest));
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            Sphere(solid.Material, Lerp(a, b, t),
                   solid.RadiusA + (solid.RadiusB - solid.RadiusA) * t);
        }
        return;
    }
    const TVec3 c = view.Point(solid.Center);
    const TVec3 a0 = view.Direction(solid.AxisX), a1 = view.Direction(solid.AxisY),
                a2 = view.Direction(solid.AxisZ);
    if (solid.Kind == TSolid::TKind::Ellipsoid) {
        // q maps the ellipsoid to a unit sphere, and the line of sight through a pixel to b + qz *
        // t. Setting that length to 1 gives a quadratic in t; a negative disc means a miss, and
        // the larger root is the side facing the viewer.
        const TMatrix q = Inverse(a0, a1, a2);
        const TVec3 qz = {q[0].Z, q[1].Z, q[2].Z};
        const double qq = Dot(qz, qz);
        if (qq <= 0) return;
        const double ex = std::sqrt(a0.X * a0.X + a1.X * a1.X + a2.X * a2.X);
        const double ey = std::sqrt(a0.Y * a0.Y + a1.Y * a1.Y + a2.Y * a2.Y);
        const TRect box = Bounds(c, ex, ey, FWidth, FHeight);
        for (int y = box.Y0; y <= box.Y1; ++y)
            for (int x = box.X0; x <= box.X1; ++x) {
                const TVec3 b = Apply(q, {x + 0.5 - c.X, y + 0.5 - c.Y, 0});
                const double ab = Dot(qz, b);
                const double disc = ab * ab - qq * (Dot(b, b) - 1);
                if (disc < 0) continue;
                const double t = (-ab + std::sqrt(disc)) / qq;
                Put(x, y, c.Z + t, Normalized(ApplyTransposed(q, b + qz * t)), solid.Material);
            }
        return;
    }
    const std::array<TVec3, 3> axes = {a0, a1, a2};
    const double ex = std::abs(a0.X) + std::abs(a1.X) + std::abs(a2.X);
    const double ey = std::abs(a0.Y) + std::abs(a1.Y) + std::abs(a2.Y);
    const TRect box = Bounds(c, ex, ey, FWidth, FHeight);
    for (int y = box.Y0; y <= box.Y1; ++y)
        for (int x = box.X0; x <= box.X1; ++x) {
            const TVec3 d = {x + 0.5 - c.X, y + 0.5 - c.Y, 0};
            // The line of sight is inside the box between lo, the last entry through a pair of
            // faces, and hi, the first exit. The viewer is on the +z side, so hi is the visible
            // surface.
            double lo = -1e9, hi = 1e9;
            TVec3 normal = {0, 0, 1};
            bool hit = true;
            for (const TVec3& axis : axes) {
                const double half = Length(axis);
                if (half <= 0) {
                    hit = false;
                    break;
                }
                const TVec3 n = axis * (1.0 / half);
                const double s = Dot(d, n);
                // The line runs parallel to this pair of faces and never crosses them: it is
                // either between them throughout or misses the box. Dividing by n.Z below would
                // fail here.
                if (std::abs(n.Z) < 1e-9) {
                    if (std::abs(s) > half) hit = false;
                    continue;
                }
                const double t1 = (-half - s) / n.Z, t2 = (half - s) / n.Z;
                lo = std::max(lo, std::min(t1, t2));
                // The pair of faces that limits hi supplies the visible face, with its normal
                // turned towards the viewer.
                if (std::max(t1, t2) < hi) {
                    hi = std::max(t1, t2);
                    normal = n.Z > 0 ? n : -n;
                }
            }
            if (hit && lo <= hi) Put(x, y, c.Z + hi, normal, solid.Material);
        }
}

} // namespace pelmora::demo
