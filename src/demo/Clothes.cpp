/*
 * Builds garments as solids laid over the body on the same joints, each a little larger than the
 * limb or trunk part it covers. The leg garments finish with a shared boot shape, and the upper
 * ones start from a shared chest, waist and shoulder shape. A single growth value thickens that
 * shape for armour, and the belt has to grow with it. All functions append to the caller's list
 * and leave the skeleton unchanged.
 */
#include "demo/Outfit.h"
#include "demo/Palette.h"

namespace pelmora::demo {

namespace {

// World up, used to place what hangs from the pelvis, so skirts drop straight down; k.Up is used
// for parts fixed to the trunk.
const TVec3 kUp = {0, 1, 0};

void Boots(TSolids& out, const TSkeleton& k, int material, double top) {
    for (int i = 0; i < 2; ++i) {
        // `top` is the share of the shin the boot covers, measured from the ankle: 0.2 ends low,
        // 0.7 close to the knee.
        out.push_back(Capsule(material, Lerp(k.Ankle[i], k.Knee[i], top), k.Ankle[i], 3.0, 2.5));
        out.push_back(Capsule(material, k.Heel[i], k.Toe[i], 2.4, 2.1));
    }
}

// `grow` is added to each radius. Even at 0 the chest is 7.8 wide, outside the body's 7.0 and the
// woman's linen at 7.3.
void Upper(TSolids& out, const TSkeleton& k, int material, double grow) {
    out.push_back(Ellipsoid(material, k.Chest, k.Side * (7.8 + grow), k.Up * (7.2 + grow),
                            k.Forward * (4.9 + grow)));
    out.push_back(Ellipsoid(material, k.Waist, k.Side * (6.7 + grow), k.Up * (5.8 + grow),
                            k.Forward * (4.5 + grow)));
    for (int i = 0; i < 2; ++i)
        out.push_back(Ellipsoid(material, k.Shoulder[i], 3.5 + grow, 3.5 + grow, 3.5 + grow));
}

void Belt(TSolids& out, const TSkeleton& k, double grow) {
    const TVec3 at = k.Waist - k.Up * 2.2;
    // Must stay outside the waist made by Upper: 7.1 against 6.7 for the tunic, and for plate 7.7
    // against 7.2.
    out.push_back(
        Ellipsoid(kLeather, at, k.Side * (7.1 + grow), k.Up * 1.2, k.Forward * (5.0 + grow)));
    // Centred on the belt's front surface, so half of the buckle stands out.
    out.push_back(
        Ellipsoid(kGold, at + k.Forward * (5.0 + grow), k.Side * 1.2, k.Up * 1.0, k.Forward * 0.7));
}

} // namespace

void Trousers(TSolids& out, const TSkeleton& k) {
    out.push_back(Ellipsoid(kKhaki, k.Pelvis + kUp * 0.5, 6.9, 5.0, 4.7));
    for (int i = 0; i < 2; ++i) {
        out.push_back(Capsule(kKhaki, k.Hip[i], k.Knee[i], 4.1, 3.2));
        // The leg stops half way down the shin. The boot starts 0.55 up from the ankle, so the two
        // overlap and no skin shows between them.
        out.push_back(Capsule(kKhaki, k.Knee[i], Lerp(k.Knee[i], k.Ankle[i], 0.5), 3.1, 2.8));
    }
    Boots(out, k, kLeather, 0.55);
}

void PlateLeggings(TSolids& out, const TSkeleton& k) {
    out.push_back(Ellipsoid(kSteel, k.Pelvis + kUp * 0.5, 7.0, 5.0, 4.8));
    for (int i = 0; i < 2; ++i) {
        out.push_back(Capsule(kSteel, k.Hip[i], k.Knee[i], 4.2, 3.3));
        out.push_back(Capsule(kSteel, k.Knee[i], k.Ankle[i], 3.2, 2.6));
        // The direction from heel to toe serves as the leg's forward, which pushes the knee plate
        // out in front even when the foot is turned.
        out.push_back(Ellipsoid(kSteel, k.Knee[i] + (k.Toe[i] - k.Heel[i]) * 0.15, 3.4, 3.4, 3.4));
    }
    Boots(out, k, kSteel, 0.2);
}

void Kilt(TSolids& out, const TSkeleton& k) {
    out.push_back(Ellipsoid(kCloth, k.Pelvis + kUp * 1.0, 6.9, 4.0, 4.7));
    out.push_back(Ellipsoid(kCloth, k.Pelvis - kUp * 3.5, 7.9, 8.0, 6.0));
    Boots(out, k, kLeather, 0.7);
}

// The skirt is six overlapping ellipsoids, from 1.5 above the pelvis to 5.0 below it, 1.3 apart.
// Each is 3.2 in half-height, and they widen from 6.9 to 7.9.
void Tunic(TSolids& out, const TSkeleton& k) {
    Upper(out, k, kCloth, 0);
    // Rings close enough that the skirt's surface shows no steps.
    for (int r = 0; r < 6; ++r)
        out.push_back(Ellipsoid(kCloth, k.Pelvis + kUp * (1.5 - 1.3 * r), 6.9 + 0.2 * r, 3.2,
                                5.0 + 0.15 * r));
    for (int i = 0; i < 2; ++i)
        out.push_back(
            Capsule(kCloth, k.Shoulder[i], Lerp(k.Shoulder[i], k.Elbow[i], 0.75), 3.2, 2.8));
    Belt(out, k, 0);
}

void PlateArmour(TSolids& out, const TSkeleton& k) {
    Upper(out, k, kSteel, 0.5);
    out.push_back(Ellipsoid(kSteel, k.Pelvis - kUp * 2.5, 7.6, 5.6, 5.5));
    for (int i = 0; i < 2; ++i) {
        // Index 0 is taken as the shoulder on the +Side, so each plate is pushed outwards, away
        // from the neck.
        const double side = i == 0 ? 1 : -1;
        out.push_back(Ellipsoid(kSteel, k.Shoulder[i] + k.Up * 1.2 + k.Side * (side * 0.6),
                                k.Side * 4.4, k.Up * 3.3, k.Forward * 4.4));
        out.push_back(Capsule(kSteel, k.Shoulder[i], k.Elbow[i], 3.1, 2.7));
        out.push_back(Ellipsoid(kSteel, k.Elbow[i], 2.9, 2.9, 2.9));
        out.push_back(Capsule(kSteel, k.Elbow[i], k.Wrist[i], 2.6, 2.3));
    }
    out.push_back(Ellipsoid(kGold, k.Neck - k.Up * 1.0, k.Side * 4.0, k.Up * 1.6, k.Forward * 3.6));
    Belt(out, k, 0.6);
}

void Robe(TSolids& out, const TSkeleton& k) {
    Upper(out, k, kCloth, 0);
    for (int i = 0; i < 2; ++i) {
        out.push_back(Capsule(kCloth, k.Shoulder[i], k.Elbow[i], 3.2, 3.0));
        out.push_back(Capsule(kCloth, k.Elbow[i], k.Wrist[i], 3.0, 3.5));
    }
    // The skirt falls from the waist towards the feet and follows the legs' swing.
    const TVec3 top = k.Pelvis + kUp * 1.0;
    // The mean of both legs: opposite swings largely cancel out, and the hem moves only as far as
    // the legs do together.
    const TVec3 knees = Lerp(k.Knee[0], k.Knee[1], 0.5);
    const TVec3 ankles = Lerp(k.Ankle[0], k.Ankle[1], 0.5);
    const TVec3 bottom = Lerp(knees, ankles, 0.7) + kUp * 1.5;
    out.push_back(Ellipsoid(kCloth, top, 7.4, 4.0, 6.0));
    // The lower end is raised by 9.0 because its rounded cap, 8.8 in radius, would otherwise hang
    // far below the hem.
    out.push_back(Capsule(kCloth, top, bottom + kUp * 9.0, 6.8, 8.8));
    out.push_back(Ellipsoid(kCloth, bottom + kUp * 2.5, 9.4, 2.6, 8.6)); // the hem
    // Sits at the belt's height but thinner and without a buckle.
    const TVec3 at = k.Waist - k.Up * 2.2;
    out.push_back(Ellipsoid(kGold, at, k.Side * 7.0, k.Up * 0.8, k.Forward * 4.9));
}

} // namespace pelmora::demo
