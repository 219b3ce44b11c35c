/*
 * Models the cloaks and weapons as simple solids placed on a posed skeleton. Each public function
 * appends its shapes to the list it is given and leaves what is there alone. The two cloaks differ
 * in the length they pass to Cloak, while the weapons measure their parts along a frame fixed to
 * the hand, so they follow the pose.
 */
#include "demo/Outfit.h"
#include "demo/Palette.h"

namespace pelmora::demo {

namespace {

const TVec3 kUp = {0, 1, 0}, kForward = {0, 0, 1};

// A cloak as a curtain of folds hung round the back from the shoulders; the hem hangs
// straight down, blown back by the flare.
void Cloak(TSolids& out, const TSkeleton& k, double length) {
    constexpr int kFolds = 7;
    length *= k.CloakLength;
    // Uses the world's axes, not the skeleton's, so a leaning body does not tilt the hang. The
    // flare turns the drop backwards without changing its length.
    const TVec3 drop = (kUp * -std::cos(k.CloakFlare) - kForward * std::sin(k.CloakFlare)) * length;
    for (int i = 0; i < kFolds; ++i) {
        // Puts each fold in the middle of its slice of the arc: -65.1 degrees for the first, 0
        // (straight behind) for the fourth, 65.1 for the last.
        const double a = Rad(-76.0 + 152.0 * (i + 0.5) / kFolds);
        const TVec3 out1 = k.Side * std::sin(a), back = k.Forward * -std::cos(a);
        const TVec3 top = k.Neck - k.Up * 2.0 + out1 * 7.6 + back * 4.6;
        const TVec3 hem = top + drop + out1 * 3.5 + back * 2.0;
        out.push_back(Capsule(kCloth, top, hem, 2.3, 2.6));
    }
    for (int i = 0; i < 2; ++i)
        out.push_back(
            Capsule(kCloth, k.Shoulder[i] + k.Up * 1.5, k.Neck - k.Forward * 2.0, 2.4, 2.4));
    out.push_back(Ellipsoid(kGold, k.Neck + k.Forward * 3.6 - k.Up * 1.2, 1.2, 1.2, 1.2));
}

struct TWeaponFrame {
    TVec3 Hand, Along, Across, Flat;
    TVec3 At(double along, double across = 0) const {
        return Hand + Along * along + Across * across;
    }
};

// Flat is square to both other axes, which must not be parallel.
TWeaponFrame WeaponFrame(const TSkeleton& k) {
    return {k.Hand[0], k.WeaponAxis, k.WeaponSide, Normalized(Cross(k.WeaponAxis, k.WeaponSide))};
}

} // namespace

// On an upright figure with no flare and CloakLength 1, the folds start 2 below the neck, so the
// hem ends at height 11.
void LongCloak(TSolids& out, const TSkeleton& k) {
    Cloak(out, k, k.Neck.Y - 13.0);
}

void ShortCape(TSolids& out, const TSkeleton& k) {
    Cloak(out, k, 17.0);
}

void LongSword(TSolids& out, const TSkeleton& k) {
    const TWeaponFrame w = WeaponFrame(k);
    out.push_back(Capsule(kLeather, w.At(-2.2), w.At(1.8), 1.0, 1.0));
    out.push_back(Ellipsoid(kGold, w.At(-2.9), 1.3, 1.3, 1.3));
    out.push_back(Box(kGold, w.At(2.4), w.Along * 0.6, w.Across * 3.6, w.Flat * 0.7));
    // Reaches from 2.9 to 22.9 along the sword, so it starts inside the guard and overlaps the
    // point, which begins at 22.8.
    out.push_back(Box(kSteel, w.At(12.9), w.Along * 10.0, w.Across * 1.3, w.Flat * 0.5));
    out.push_back(Capsule(kSteel, w.At(22.8), w.At(25.0), 1.0, 0.3));
}

void WarAxe(TSolids& out, const TSkeleton& k) {
    const TWeaponFrame w = WeaponFrame(k);
    out.push_back(Capsule(kWood, w.At(-3.0), w.At(14.5), 1.0, 1.0));
    out.push_back(Box(kSteel, w.At(12.0, 2.6), w.Along * 1.8, w.Across * 2.6, w.Flat * 0.6));
    out.push_back(Ellipsoid(kSteel, w.At(12.0, 5.0), w.Along * 3.8, w.Across * 1.4, w.Flat * 0.6));
    out.push_back(Capsule(kSteel, w.At(12.0, -0.5), w.At(12.0, -3.8), 1.0, 0.3));
    out.push_back(Ellipsoid(kSteel, w.At(14.8), 1.2, 1.2, 1.2));
}

void MagicStaff(TSolids& out, const TSkeleton& k) {
    const TWeaponFrame w = WeaponFrame(k);
    out.push_back(Capsule(kWood, w.At(-11.0), w.At(17.0), 1.0, 1.2));
    out.push_back(Ellipsoid(kGold, w.At(17.3), w.Along * 1.0, w.Across * 1.8, w.Flat * 1.8));
    out.push_back(Ellipsoid(kCrystal, w.At(19.8), 2.0, 2.0, 2.0));
}

} // namespace pelmora::demo
