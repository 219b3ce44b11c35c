#pragma once

#include "demo/Vec3.h"

namespace pelmora::demo {

// Joint angles of the human figure for one frame, in radians. Side 0 is the figure's right
// (+X), side 1 its left.
struct THumanPose {
    struct TLeg {
        double Swing = 0;  // thigh forwards from hanging straight down
        double Spread = 0; // thigh outwards
        double Knee = 0;   // shin bent back from the thigh
        double Foot = 0;   // toes raised from flat
    };
    struct TArm {
        double Swing = 0; // upper arm forwards (pi: straight up)
        double Raise = 0; // upper arm outwards
        double Elbow = 0; // forearm bent forwards
    };
    TVec3 Pelvis{0, 32, 0}; // where the pelvis sits; standing poses are put on the ground later
    double Lean = 0;        // upper body forwards
    double Twist = 0;       // upper body turned to the figure's right
    double HeadPitch = 0;   // face down
    double HeadYaw = 0;     // face turned to the figure's right
    double Grip = 0;        // weapon tilted from square to the forearm, towards the knuckles
    double CloakFlare = 0;  // cloak hem blown back
    double CloakLength = 1; // fraction of the full length the cloak hangs down
    double Lift = 0;        // feet off the ground
    double Glow = 0;        // a spell's light between the hands, 0 (none) to 1
    TLeg Legs[2];
    TArm Arms[2];
};

// Joint positions in the figure's own space.
struct TSkeleton {
    TVec3 Side, Up, Forward;             // upper body axes (lean and twist applied)
    TVec3 HeadSide, HeadUp, HeadForward; // head axes
    TVec3 Pelvis, Waist, Chest, Neck, Head;
    TVec3 Hip[2], Knee[2], Ankle[2], Toe[2], Heel[2];
    TVec3 Shoulder[2], Elbow[2], Wrist[2], Hand[2];
    TVec3 WeaponAxis; // from the right hand along the weapon
    TVec3 WeaponSide; // across the weapon's flat
    double CloakFlare = 0;
    double CloakLength = 1;
    double Lift = 0;
    double Glow = 0;
};

TSkeleton Solve(const THumanPose& pose);

// The lowest point of the feet, to stand a figure on the ground.
double SoleHeight(const TSkeleton& skeleton);

// The same skeleton moved by `offset`.
TSkeleton Moved(TSkeleton skeleton, TVec3 offset);

} // namespace pelmora::demo
