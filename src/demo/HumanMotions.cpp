/*
 * Computes human poses, frame by frame, as joint angles written in degrees and stored in radians.
 * Walking, running, standing and riding are cycles driven by sines of Phase, so frame `count`
 * would equal frame 0 and the loop closes. The slash and the spell are one-off actions read from
 * key tables instead. Arms[0] is the right arm, which HoldWeapon sets for the cyclic poses, and
 * Arms[1] the left.
 */
#include "demo/Motions.h"

#include <algorithm>

namespace pelmora::demo {

namespace {

// Angle in radians within the cycle: frame 2 of 8 gives a quarter turn. The product is a double
// before it is divided, so no fraction is lost to integer division.
double Phase(int frame, int count) {
    return 2 * kPi * frame / count;
}

// Right arm with the weapon held before the body, left arm free.
void HoldWeapon(THumanPose& pose, double swing, double elbow, double grip) {
    pose.Arms[0].Swing = Rad(swing);
    pose.Arms[0].Elbow = Rad(elbow);
    pose.Arms[0].Raise = Rad(12);
    pose.Grip = Rad(grip);
}

} // namespace

THumanPose WalkPose(int frame, int count) {
    const double p = Phase(frame, count), s = std::sin(p), c = std::cos(p);
    THumanPose pose;
    pose.Lean = Rad(4);
    pose.Twist = Rad(6) * s;
    pose.HeadPitch = Rad(3);
    // The legs swing in opposition, and each bends further while its own swing is increasing. At
    // frame 0 Legs[0] passes the middle bent 48 degrees while Legs[1] has 6; a quarter cycle later
    // both have 6.
    pose.Legs[0] = {Rad(25) * s, 0, Rad(6 + 42 * std::max(0.0, c)), Rad(5)};
    pose.Legs[1] = {Rad(-25) * s, 0, Rad(6 + 42 * std::max(0.0, -c)), Rad(5)};
    // The left arm swings in step with Legs[0], against Legs[1]; the weapon arm goes the other
    // way, with a smaller swing.
    pose.Arms[1] = {Rad(24) * s, Rad(6), Rad(18 + 14 * std::max(0.0, s))};
    HoldWeapon(pose, 14 - 10 * s, 30, -72);
    pose.CloakFlare = Rad(12 + 4 * std::sin(2 * p));
    return pose;
}

THumanPose RunPose(int frame, int count) {
    const double p = Phase(frame, count), s = std::sin(p), c = std::cos(p);
    THumanPose pose;
    pose.Lean = Rad(14);
    pose.Twist = Rad(10) * s;
    pose.HeadPitch = Rad(-8);
    pose.Legs[0] = {Rad(5 + 40 * s), 0, Rad(14 + 85 * std::max(0.0, c)), Rad(8)};
    pose.Legs[1] = {Rad(5 - 40 * s), 0, Rad(14 + 85 * std::max(0.0, -c)), Rad(8)};
    pose.Arms[1] = {Rad(42) * s, Rad(8), Rad(85)};
    HoldWeapon(pose, 22 - 28 * s, 70, -40);
    // Squaring the sine gives two rises per cycle, one for each stride: the body is highest when
    // the legs are furthest apart and down at 0 as they pass.
    pose.Lift = 2.5 * s * s;
    pose.CloakFlare = Rad(38 + 6 * std::sin(2 * p));
    return pose;
}

THumanPose StandPose(int frame, int count) {
    // At rest: breathing, a look round and the weight shifting from foot to foot.
    const double q = std::sin(Phase(frame, count));
    THumanPose pose;
    pose.Lean = Rad(1 + 2 * q);
    pose.Twist = Rad(5) * q;
    pose.HeadYaw = Rad(24) * q;
    // Clamping q and -q at 0 lets one leg bend at a time: at q = 1 the third values are 12 and 4
    // degrees, at q = -1 they are 4 and 12.
    pose.Legs[0] = {Rad(2), Rad(3), Rad(4 + 8 * std::max(0.0, q)), 0};
    pose.Legs[1] = {Rad(-2), Rad(3), Rad(4 + 8 * std::max(0.0, -q)), 0};
    pose.Arms[1] = {Rad(4 + 8 * q), Rad(7), Rad(12 + 8 * q)};
    HoldWeapon(pose, 12 + 6 * q, 25 + 6 * q, -62);
    pose.CloakFlare = Rad(3 + 2 * q);
    return pose;
}

THumanPose SlashPose(int frame) {
    // Per frame: right arm swing, raise, elbow, grip; twist, lean; left arm swing, raise.
    static const double keys[8][8] = {
        {30, 10, 50, -20, 0, 4, 10, 15},     {90, 25, 80, 10, 15, 0, 20, 25},
        {150, 20, 105, 25, 30, -6, 30, 30},  {172, 15, 65, 15, 25, -4, 25, 32},
        {115, 10, 15, -5, -10, 10, 0, 30},   {45, 5, 5, -25, -30, 18, -20, 28},
        {15, 10, 15, -35, -25, 14, -10, 22}, {22, 10, 35, -28, -10, 6, 5, 16},
    };
    // Frames outside 0 to 7 hold the first or last key, which also keeps the table access in
    // range.
    const double* k = keys[std::clamp(frame, 0, 7)];
    THumanPose pose;
    pose.Arms[0] = {Rad(k[0]), Rad(k[1]), Rad(k[2])};
    pose.Grip = Rad(k[3]);
    pose.Twist = Rad(k[4]);
    pose.Lean = Rad(k[5]);
    pose.Arms[1] = {Rad(k[6]), Rad(k[7]), Rad(35)};
    // The step forwards belongs to frames 4 to 6, in which the raised arm comes down: Legs[1]
    // swings 24 degrees there and 16.8 in the others.
    const double lunge = frame >= 4 && frame <= 6 ? 1.0 : 0.4;
    pose.Legs[1] = {Rad(12 + 12 * lunge), Rad(4), Rad(15 + 20 * lunge), 0};
    pose.Legs[0] = {Rad(-10 - 6 * lunge), Rad(4), Rad(8), 0};
    pose.HeadPitch = Rad(5);
    pose.CloakFlare = Rad(8 + 10 * lunge);
    return pose;
}

THumanPose CastPose(int frame) {
    // Per frame: both arms' swing, raise, elbow; lean, head pitch, glow.
    static const double keys[8][6] = {
        {10, 8, 20, 0, 0, 0},        {45, 5, 75, 2, 5, 0},        {70, 5, 105, 0, 0, 0.2},
        {140, 25, 25, -6, -10, 0.5}, {165, 30, 10, -8, -12, 0.8}, {90, 10, 0, 8, 0, 1.0},
        {82, 8, 10, 10, 0, 0.6},     {40, 8, 30, 4, 0, 0},
    };
    const double* k = keys[std::clamp(frame, 0, 7)];
    THumanPose pose;
    for (auto& arm : pose.Arms)
        arm = {Rad(k[0]), Rad(k[1]), Rad(k[2])};
    pose.Grip = Rad(-20);
    pose.Lean = Rad(k[3]);
    pose.HeadPitch = Rad(k[4]);
    pose.Glow = k[5];
    pose.Legs[0] = {Rad(-6), Rad(6), Rad(10), 0};
    pose.Legs[1] = {Rad(10), Rad(6), Rad(14), 0};
    // The cloak follows the glow, from 6 degrees without any to 16 at frame 5, where the glow
    // peaks at 1.
    pose.CloakFlare = Rad(6 + 10 * k[5]);
    return pose;
}

THumanPose SeatedPose(int frame, int count, double lean, double bounce) {
    const double s = std::sin(Phase(frame, count));
    THumanPose pose;
    pose.Pelvis = {0, bounce, 0};
    pose.Lean = Rad(lean);
    pose.Twist = Rad(3) * s;
    // The head turns back by half the lean, so leaning 10 degrees forwards tips it by -5. Only the
    // twist depends on the frame; lean and bounce come from the caller.
    pose.HeadPitch = Rad(-lean * 0.5);
    for (auto& leg : pose.Legs)
        leg = {Rad(68), Rad(26), Rad(80), Rad(12)};
    pose.Arms[1] = {Rad(40 + lean), Rad(6), Rad(55)};
    HoldWeapon(pose, 32 + lean, 62, -5);
    pose.CloakLength = 0.45;
    pose.CloakFlare = Rad(22 + 1.4 * lean);
    return pose;
}

} // namespace pelmora::demo
