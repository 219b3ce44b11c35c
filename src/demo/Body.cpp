/*
 * Builds the demo's human figure and its headgear out of ellipsoids, capsules and a box placed on
 * a skeleton's joints. The man and the woman share the core body, face and spell light, then add
 * their own hair, and the woman linen too. Functions only append to the caller's list, so a
 * covering part must be larger than what it hides. Head parts are laid out along the head's own
 * axes and so turn with it.
 */
#include "demo/Outfit.h"
#include "demo/Palette.h"

namespace pelmora::demo {

namespace {

// World up, unlike k.Up and k.HeadUp: the ends of hat, plume and feather use it, so that part of
// their shape does not tilt with the head.
const TVec3 kUp = {0, 1, 0};

// The offset and the three radii are both measured along the head's side, up and forward axes.
TSolid HeadSolid(int material, const TSkeleton& k, TVec3 offset, double rx, double ry, double rz) {
    const TVec3 centre =
        k.Head + k.HeadSide * offset.X + k.HeadUp * offset.Y + k.HeadForward * offset.Z;
    return Ellipsoid(material, centre, k.HeadSide * rx, k.HeadUp * ry, k.HeadForward * rz);
}

void Limbs(TSolids& out, const TSkeleton& k, int legMaterial) {
    // Capsules that meet at a joint have the same radius there, 2.3 at the elbow and 2.9 at the
    // knee, so no step shows.
    for (int i = 0; i < 2; ++i) {
        out.push_back(Ellipsoid(kSkin, k.Shoulder[i], 3.2, 3.2, 3.2));
        out.push_back(Capsule(kSkin, k.Shoulder[i], k.Elbow[i], 2.8, 2.3));
        out.push_back(Capsule(kSkin, k.Elbow[i], k.Wrist[i], 2.3, 1.9));
        out.push_back(Ellipsoid(kSkin, k.Hand[i], 2.2, 2.2, 2.2));
        // Only the thigh takes the leg material; shin and foot stay skin.
        out.push_back(Capsule(legMaterial, k.Hip[i], k.Knee[i], 3.8, 2.9));
        out.push_back(Capsule(kSkin, k.Knee[i], k.Ankle[i], 2.9, 2.1));
        out.push_back(Capsule(kSkin, k.Heel[i], k.Toe[i], 2.0, 1.7));
    }
}

void Face(TSolids& out, const TSkeleton& k) {
    for (double side : {1.0, -1.0}) {
        // At this height and 1.7 to the side, the head's surface lies about 4.5 forward. The eye
        // reaches 3.9 + 0.8 = 4.7 and so just shows.
        out.push_back(HeadSolid(kFeature, k, {side * 1.7, 0.5, 3.9}, 0.8, 0.8, 0.8));
        out.push_back(HeadSolid(kHair, k, {side * 1.8, 1.7, 4.0}, 1.3, 0.5, 0.6)); // brow
    }
    out.push_back(HeadSolid(kSkin, k, {0, -0.6, 4.5}, 0.9, 1.1, 0.9)); // nose
}

// A spell's light gathering between the hands.
void Spell(TSolids& out, const TSkeleton& k) {
    if (k.Glow <= 0) return;
    // The light swells and moves forward as Glow rises: at 0.5 it is 3.0 ahead of the hands'
    // midpoint with radius 1.9, at 1 it is 4.5 ahead with radius 2.8.
    const TVec3 centre = Lerp(k.Hand[0], k.Hand[1], 0.5) + k.Forward * (1.5 + 3.0 * k.Glow);
    out.push_back(
        Ellipsoid(kCrystal, centre, 1.0 + 1.8 * k.Glow, 1.0 + 1.8 * k.Glow, 1.0 + 1.8 * k.Glow));
    for (int i = 0; i < 3; ++i) {
        // Three sparks 120 degrees apart, on a ring that turns and widens with Glow. At 0.5 the
        // first stands at 140 degrees, 5.0 from the centre.
        const double a = Rad(40 + 120 * i + 200 * k.Glow);
        const TVec3 spark =
            centre + (k.Side * std::cos(a) + k.Up * std::sin(a)) * (3.5 + 3.0 * k.Glow);
        out.push_back(Ellipsoid(kCrystal, spark, 0.8, 0.8, 0.8));
    }
}

} // namespace

void BodyCore(TSolids& out, const TSkeleton& k) {
    out.push_back(HeadSolid(kSkin, k, {0, 0, 0.2}, 4.5, 5.0, 4.7));
    // Both ends are sunk into the trunk and the head, so no gap opens when the head moves.
    out.push_back(Capsule(kSkin, k.Neck - k.Up * 1.0, k.Head - k.HeadUp * 2.5, 2.5, 2.3));
    out.push_back(Ellipsoid(kSkin, k.Chest, k.Side * 7.0, k.Up * 6.5, k.Forward * 4.0));
    out.push_back(Ellipsoid(kSkin, k.Waist, k.Side * 5.8, k.Up * 5.0, k.Forward * 3.6));
    // Given plain radii and no skeleton axes, so unlike chest and waist it does not turn with the
    // trunk.
    out.push_back(Ellipsoid(kLinen, k.Pelvis, 6.2, 4.4, 4.0));
    Limbs(out, k, kSkin);
}

void ManBody(TSolids& out, const TSkeleton& k) {
    BodyCore(out, k);
    Face(out, k);
    Spell(out, k);
    // A shell a little larger than the skull, set up and back. Its front ends at 4.05 against the
    // head's 4.9, which leaves the face bare, while its top stands 0.7 above the skull.
    out.push_back(HeadSolid(kHair, k, {0, 1.0, -0.7}, 4.85, 4.7, 4.75));
}

void WomanBody(TSolids& out, const TSkeleton& k) {
    BodyCore(out, k);
    Face(out, k);
    Spell(out, k);
    // Linen lies just outside the skin beneath: 7.3 against 7.0 at the chest, 6.1 against 5.8 at
    // the waist.
    out.push_back(
        Ellipsoid(kLinen, k.Chest + k.Up * 0.3, k.Side * 7.3, k.Up * 6.3, k.Forward * 4.5));
    out.push_back(Ellipsoid(kLinen, k.Waist, k.Side * 6.1, k.Up * 5.0, k.Forward * 3.9));
    out.push_back(HeadSolid(kHair, k, {0, 1.1, -0.6}, 4.95, 4.7, 4.85));
    // Long hair down the back, parted round the neck.
    out.push_back(Capsule(kHair, k.Head - k.HeadForward * 2.0,
                          k.Neck - k.Forward * 3.2 - k.Up * 2.5, 3.6, 2.4));
}

void WizardHat(TSolids& out, const TSkeleton& k) {
    out.push_back(HeadSolid(kCloth, k, {0, 3.2, 0}, 7.8, 0.8, 7.8));
    out.push_back(HeadSolid(kGold, k, {0, 4.1, 0}, 4.6, 0.9, 4.6));
    const TVec3 base = k.Head + k.HeadUp * 3.6;
    // The cone is two capsules sharing this point and the radius 2.6, so it bends without a break.
    const TVec3 bend = base + k.HeadUp * 6.5 - k.HeadForward * 1.0;
    const TVec3 tip = bend + kUp * 5.0 - k.HeadForward * 3.5;
    out.push_back(Capsule(kCloth, base, bend, 4.4, 2.6));
    out.push_back(Capsule(kCloth, bend, tip, 2.6, 0.6));
}

void PlumedHelm(TSolids& out, const TSkeleton& k) {
    // Its top, 2.6 + 3.6 = 6.2, clears the man's hair at 5.7 and the woman's at 5.8.
    out.push_back(HeadSolid(kSteel, k, {0, 2.6, 0}, 4.9, 3.6, 4.9));
    out.push_back(HeadSolid(kSteel, k, {0, -0.8, -2.0}, 4.6, 3.9, 3.2)); // neck guard
    const TVec3 nasal = k.Head + k.HeadForward * 4.5 + k.HeadUp * 0.4;
    out.push_back(Box(kSteel, nasal, k.HeadSide * 0.55, k.HeadUp * 1.8, k.HeadForward * 0.6));
    const TVec3 a = k.Head + k.HeadUp * 5.7 + k.HeadForward * 2.0;
    const TVec3 b = k.Head + k.HeadUp * 6.6 - k.HeadForward * 3.0;
    // The plume's end drops along world up, so it hangs down even from a tilted head.
    const TVec3 c = b - kUp * 4.0 - k.HeadForward * 3.0;
    out.push_back(Capsule(kBlanket, a, b, 1.7, 1.6));
    out.push_back(Capsule(kBlanket, b, c, 1.6, 0.9));
}

void FeatheredCap(TSolids& out, const TSkeleton& k) {
    // A hunter's cap: a crown drawn out to a peak over the brow, its brim turned up behind.
    out.push_back(HeadSolid(kCloth, k, {0, 2.6, -0.4}, 4.8, 2.9, 5.0));
    // The peak reaches 2.2 + 4.2 = 6.4 forward, well past the crown's 4.6.
    out.push_back(HeadSolid(kCloth, k, {0, 2.4, 2.2}, 3.6, 1.6, 4.2));
    out.push_back(HeadSolid(kCloth, k, {0, 2.8, -2.6}, 5.0, 1.6, 3.2));
    const TVec3 root = k.Head + k.HeadUp * 3.5 + k.HeadSide * 3.8 - k.HeadForward * 0.5;
    const TVec3 tip = root + kUp * 6.5 + k.HeadSide * 1.0 - k.HeadForward * 6.0;
    out.push_back(Capsule(kFeather, root, tip, 1.1, 0.5));
}

} // namespace pelmora::demo
