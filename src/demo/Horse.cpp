/*
 * Turns a frame number into joint angles, and joint angles into a horse made of ellipsoids,
 * capsules and a box. A gait function fills a THorsePose from sine waves; BuildHorse hands it to
 * Build, which places the parts about the barrel's centre and reports how low the hooves reach.
 * BuildHorse then enlarges the result and shifts it so that the lowest hoof meets Y = 0, plus the
 * pose's Lift.
 */
#include "demo/Horse.h"
#include "demo/Palette.h"

#include <algorithm>

namespace pelmora::demo {

namespace {

constexpr double kBarrelHeight = 30.0;
const TVec3 kSide = {1, 0, 0}, kUp = {0, 1, 0}, kForward = {0, 0, 1};

// Unit vector along a leg part: straight down at angle 0, tipping forwards (+Z) as the angle
// grows. It ignores the body's pitch, so the legs hang from tilted hips by the world's vertical.
TVec3 Down(double angle) {
    return {0, -std::cos(angle), std::sin(angle)};
}

// Solids of the body, pitched about the barrel's centre; returns the hooves' lowest point.
double Build(const THorsePose& pose, TSolids& out, TVec3& seat) {
    const TVec3 centre = {0, kBarrelHeight, 0};
    const auto at = [&](double x, double y, double z) {
        return centre + Rotate({x, y, z}, kSide, pose.Pitch);
    };
    const TVec3 up = Rotate(kUp, kSide, pose.Pitch), fwd = Rotate(kForward, kSide, pose.Pitch);
    const auto body = [&](int material, TVec3 c, double rx, double ry, double rz) {
        out.push_back(Ellipsoid(material, c, kSide * rx, up * ry, fwd * rz));
    };
    body(kCoat, centre, 7.5, 8.0, 17.0);
    body(kCoat, at(0, 1, 11), 7.0, 8.5, 8.0);
    body(kCoat, at(0, 1.5, -11.5), 8.0, 8.8, 8.5);

    const TVec3 neckBase = at(0, 4, 15);
    // Both up and fwd already carry the pitch, so the neck's angle comes on top of it; the minus
    // sign makes a positive Neck raise it. The head below takes half that angle.
    const TVec3 neckDir = Rotate(Normalized(up * 1.4 + fwd), kSide, -pose.Neck);
    const TVec3 neckTop = neckBase + neckDir * 15.0;
    out.push_back(Capsule(kCoat, neckBase, neckTop, 5.8, 3.6));
    const TVec3 headDir = Rotate(Normalized(fwd * 0.8 - up * 0.6), kSide, -pose.Neck * 0.5);
    const TVec3 headUp = Normalized(Cross(headDir, kSide));
    const TVec3 head = neckTop + headDir * 4.6;
    out.push_back(Ellipsoid(kCoat, head, kSide * 3.3, headUp * 3.4, headDir * 7.0));
    out.push_back(Ellipsoid(kMane, head + headDir * 5.6 - headUp * 0.6, kSide * 2.6, headUp * 2.4,
                            headDir * 1.8));
    for (double s : {1.0, -1.0}) {
        out.push_back(Ellipsoid(kFeature, head + kSide * (s * 2.9) + headUp * 1.0 - headDir * 1.0,
                                0.8, 0.8, 0.8));
        const TVec3 ear = neckTop + kSide * (s * 1.6) + headUp * 2.0;
        out.push_back(Capsule(kCoat, ear, ear + up * 3.2 - fwd * 0.6, 1.1, 0.4));
    }
    out.push_back(Capsule(kMane, at(0, 8.5, 12), neckTop + headUp * 2.6 - headDir * 1.5, 2.4, 1.8));

    const TVec3 tailRoot = at(0, 5, -19);
    const TVec3 tailMid =
        tailRoot + kSide * (pose.Tail * 4) + up * (pose.TailLift * 4 - 4) - fwd * 5;
    const TVec3 tailEnd = tailMid + kSide * (pose.Tail * 6) + kUp * (pose.TailLift * 6 - 11) -
                          fwd * (1 + pose.TailLift * 5);
    out.push_back(Capsule(kMane, tailRoot, tailMid, 2.2, 2.8));
    out.push_back(Capsule(kMane, tailMid, tailEnd, 2.8, 1.4));

    out.push_back(Box(kBlanket, at(0, 3.5, -1), kSide * 7.7, up * 4.6, fwd * 6.0));
    body(kLeather, at(0, 8.4, -1), 5.0, 2.2, 6.5);
    body(kLeather, at(0, 10.0, 4.2), 2.2, 1.8, 1.5);
    body(kLeather, at(0, 10.0, -6.0), 3.6, 2.0, 1.5);
    seat = at(0, 12.5, -1);

    double lowest = 1e9;
    for (int i = 0; i < 4; ++i) {
        const double side = i % 2 == 0 ? 1 : -1;
        const bool fore = i < 2;
        const THorsePose::TLeg& leg = pose.Legs[i];
        const TVec3 hip = fore ? at(side * 4.3, -2, 12) : at(side * 4.5, -1, -12.5);
        // Hind legs have a standing bend: with Swing and Flex at 0 the upper part leans 20 degrees
        // back and the lower 12 forwards. Flex acts below the knee alone, so Swing 10 and Flex 45
        // put a fore leg's lower part at -35 degrees.
        const double upperAngle = fore ? leg.Swing : leg.Swing - Rad(20);
        const double lowerAngle = fore ? leg.Swing - leg.Flex : leg.Swing + Rad(12) - leg.Flex;
        const TVec3 knee = hip + Down(upperAngle) * 13.0;
        const TVec3 fetlock = knee + Down(lowerAngle) * 12.0;
        const TVec3 hoof = fetlock + Down(lowerAngle * 0.5) * 2.6 + kForward * 0.5;
        out.push_back(Capsule(kCoat, hip, knee, fore ? 3.4 : 4.0, 2.0));
        out.push_back(Capsule(kCoat, knee, fetlock, 1.8, 1.4));
        out.push_back(Capsule(kMane, fetlock, hoof, 1.6, 1.9));
        // The 1.9 is the hoof capsule's end radius and must change with it. A straight fore leg
        // without pitch gives 28 - 13 - 12 - 2.6 - 1.9 = -1.5.
        lowest = std::min(lowest, hoof.Y - 1.9);
    }
    return lowest;
}

double Wave(int frame, int count, double phase) {
    return std::sin(2 * kPi * (static_cast<double>(frame) / count + phase));
}

} // namespace

THorse BuildHorse(const THorsePose& pose) {
    THorse horse;
    const double sole = Build(pose, horse.Solids, horse.Seat);
    // Modelled a little small; grown to stand well under a grown rider.
    constexpr double kGrow = 1.2;
    // The sole was measured before growing, so it is scaled here too: -1.5 becomes a lift of 1.8.
    // pose.Lift is added unscaled, in final units.
    const TVec3 lift = {0, pose.Lift - sole * kGrow, 0};
    // Kind needs no test, since drawing ignores the fields that a kind does not use. The axes are
    // directions with a length: they grow but must not be shifted.
    for (TSolid& s : horse.Solids) {
        s.Center = s.Center * kGrow + lift;
        s.AxisX = s.AxisX * kGrow;
        s.AxisY = s.AxisY * kGrow;
        s.AxisZ = s.AxisZ * kGrow;
        s.A = s.A * kGrow + lift;
        s.B = s.B * kGrow + lift;
        s.RadiusA *= kGrow;
        s.RadiusB *= kGrow;
    }
    horse.Seat = horse.Seat * kGrow + lift;
    return horse;
}

THorsePose HorseWalk(int frame) {
    THorsePose pose;
    // Four-beat walk: left hind, left fore, right hind, right fore.
    const double phases[4] = {0.75, 0.25, 0.5, 0.0};
    for (int i = 0; i < 4; ++i) {
        pose.Legs[i].Swing = Rad(17) * Wave(frame, 8, phases[i]);
        // A quarter cycle ahead of Swing, so the leg folds while it travels forwards and is
        // straight on the way back. For leg 3, frame 0 has Swing 0 and Flex 45 degrees, frame 2
        // has Swing 17 and Flex 0.
        pose.Legs[i].Flex = Rad(45) * std::max(0.0, Wave(frame, 8, phases[i] + 0.25));
    }
    pose.Neck = Rad(4) * Wave(frame, 8, 0.0);
    pose.Tail = 0.15 * Wave(frame, 8, 0.1);
    return pose;
}

THorsePose HorseGallop(int frame) {
    THorsePose pose;
    const double phases[4] = {0.55, 0.45, 0.08, 0.0};
    for (int i = 0; i < 4; ++i) {
        pose.Legs[i].Swing = Rad(34) * Wave(frame, 6, phases[i]);
        pose.Legs[i].Flex = Rad(75) * std::max(0.0, Wave(frame, 6, phases[i] + 0.25));
    }
    pose.Pitch = Rad(6) * Wave(frame, 6, 0.3);
    // Same phase as Pitch but opposite sign: the neck sinks as the nose goes down, which deepens
    // the plunge.
    pose.Neck = Rad(-10) * Wave(frame, 6, 0.3);
    pose.TailLift = 0.5 + 0.2 * Wave(frame, 6, 0.0);
    pose.Lift = 2.0 * std::max(0.0, Wave(frame, 6, 0.1));
    return pose;
}

THorsePose HorseStand(int frame) {
    THorsePose pose;
    pose.Neck = Rad(6) * Wave(frame, 6, 0.0) - Rad(4);
    pose.Tail = 0.35 * Wave(frame, 6, 0.25);
    pose.Legs[3].Swing = Rad(4);
    pose.Legs[3].Flex = Rad(20);
    return pose;
}

} // namespace pelmora::demo
