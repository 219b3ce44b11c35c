/*
 * Turns the joint angles of a pose into joint positions and axes. Solve first derives the upper
 * body's axes from twist and lean, then chains each limb outwards from the pelvis or chest, so a
 * joint depends on those before it. SoleHeight and Moved work on the finished skeleton and
 * together let a caller stand it on the ground.
 */
#include "demo/Skeleton.h"

#include <algorithm>

namespace pelmora::demo {

namespace {

constexpr double kThigh = 14.5, kShin = 13.5, kUpperArm = 11.5, kForearm = 10.5;
constexpr double kFootRadius = 1.7;

// A limb direction hanging down, swung forwards in the side plane and raised outwards.
TVec3 LimbDirection(double swing, double raise, double side, TVec3 x, TVec3 y, TVec3 z) {
    // Unit length for any angles: both zero gives straight down, a swing of pi straight up, a
    // raise of pi/2 straight out to the given side.
    const TVec3 d = {side * std::sin(raise), -std::cos(raise) * std::cos(swing),
                     std::cos(raise) * std::sin(swing)};
    return x * d.X + y * d.Y + z * d.Z;
}

} // namespace

TSkeleton Solve(const THumanPose& pose) {
    TSkeleton k;
    const TVec3 x0 = {1, 0, 0}, y0 = {0, 1, 0}, z0 = {0, 0, 1};
    // The hips turn a little with the shoulders, the upper body leans from the waist.
    const TVec3 hx = Rotate(x0, y0, pose.Twist * 0.3), hz = Rotate(z0, y0, pose.Twist * 0.3);
    k.Side = Rotate(x0, y0, pose.Twist);
    k.Up = Rotate(y0, k.Side, pose.Lean);
    k.Forward = Rotate(Rotate(z0, y0, pose.Twist), k.Side, pose.Lean);

    k.Pelvis = pose.Pelvis;
    k.Waist = k.Pelvis + y0 * 3.0 + k.Up * 3.5;
    k.Chest = k.Pelvis + y0 * 3.0 + k.Up * 10.5;
    k.Neck = k.Pelvis + y0 * 3.0 + k.Up * 17.5;
    k.HeadSide = Rotate(k.Side, k.Up, pose.HeadYaw);
    k.HeadForward = Rotate(Rotate(k.Forward, k.Up, pose.HeadYaw), k.HeadSide, pose.HeadPitch);
    k.HeadUp = Normalized(Cross(k.HeadForward, k.HeadSide));
    k.Head = k.Neck + k.Up * 2.0 + k.HeadUp * 5.2;

    for (int i = 0; i < 2; ++i) {
        const double side = i == 0 ? 1.0 : -1.0;
        const THumanPose::TLeg& leg = pose.Legs[i];
        k.Hip[i] = k.Pelvis + hx * (side * 4.0) - y0 * 1.5;
        // Legs hang from the hips' axes and the unleaned vertical, so leaning the body leaves them
        // in place.
        const TVec3 thigh = LimbDirection(leg.Swing, leg.Spread, side, hx, y0, hz);
        // A knee of 0.75 with a swing of 0.5 leaves the shin at -0.25, behind the vertical.
        const TVec3 shin = LimbDirection(leg.Swing - leg.Knee, leg.Spread, side, hx, y0, hz);
        k.Knee[i] = k.Hip[i] + thigh * kThigh;
        k.Ankle[i] = k.Knee[i] + shin * kShin;
        const double footPitch = leg.Swing - leg.Knee + leg.Foot;
        const TVec3 foot = Normalized(hz * std::cos(footPitch) + y0 * std::sin(footPitch));
        k.Toe[i] = k.Ankle[i] + foot * 5.0 - y0 * 1.0;
        k.Heel[i] = k.Ankle[i] - foot * 1.2 - y0 * 1.0;

        const THumanPose::TArm& arm = pose.Arms[i];
        k.Shoulder[i] = k.Chest + k.Side * (side * 7.6) + k.Up * 5.0;
        const TVec3 upper = LimbDirection(arm.Swing, arm.Raise, side, k.Side, k.Up, k.Forward);
        // The elbow bends about the upper arm's own crosswise axis.
        const TVec3 bendAxis = Rotate(-k.Side, k.Forward, side * arm.Raise);
        const TVec3 fore = Rotate(upper, bendAxis, arm.Elbow);
        k.Elbow[i] = k.Shoulder[i] + upper * kUpperArm;
        k.Wrist[i] = k.Elbow[i] + fore * kForearm;
        k.Hand[i] = k.Wrist[i] + fore * 1.6;
        if (i == 0) {
            // Only side 0 carries the weapon; with a grip of 0 it stands square to the forearm.
            k.WeaponAxis = Normalized(Rotate(fore, bendAxis, Rad(90) + pose.Grip));
            k.WeaponSide = Normalized(Cross(k.WeaponAxis, bendAxis));
        }
    }
    k.CloakFlare = pose.CloakFlare;
    k.CloakLength = pose.CloakLength;
    k.Lift = pose.Lift;
    k.Glow = pose.Glow;
    return k;
}

double SoleHeight(const TSkeleton& k) {
    double lowest = 1e9;
    for (int i = 0; i < 2; ++i)
        lowest = std::min({lowest, k.Toe[i].Y, k.Heel[i].Y, k.Ankle[i].Y - 1.0});
    return lowest - kFootRadius;
}

// Axes are directions and stay as they are. A joint position added to TSkeleton must be listed
// here too, or it is left behind when the figure moves.
TSkeleton Moved(TSkeleton k, TVec3 d) {
    for (TVec3* p : {&k.Pelvis, &k.Waist, &k.Chest, &k.Neck, &k.Head})
        *p = *p + d;
    for (int i = 0; i < 2; ++i)
        for (TVec3* p : {&k.Hip[i], &k.Knee[i], &k.Ankle[i], &k.Toe[i], &k.Heel[i], &k.Shoulder[i],
                         &k.Elbow[i], &k.Wrist[i], &k.Hand[i]})
            *p = *p + d;
    return k;
}

} // namespace pelmora::demo
