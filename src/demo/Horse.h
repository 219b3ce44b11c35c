#pragma once

#include "demo/Outfit.h"

namespace pelmora::demo {

// The horse's joint angles for one frame, in radians. Legs: 0 right fore, 1 left fore,
// 2 right hind, 3 left hind.
struct THorsePose {
    struct TLeg {
        double Swing = 0; // leg forwards
        double Flex = 0;  // lower leg folded back
    };
    double Pitch = 0;    // nose down
    double Neck = 0;     // neck raised
    double Tail = 0;     // tail swung to the horse's right
    double TailLift = 0; // tail raised
    double Lift = 0;     // off the ground, for the gallop's flight
    TLeg Legs[4];
};

struct THorse {
    TSolids Solids;
    TVec3 Seat; // where the rider's pelvis sits
};

// The horse standing on the ground (Y = 0) under the origin.
THorse BuildHorse(const THorsePose& pose);

// The horse's gaits: walk (8 frames), gallop (6 frames) and standing (6 frames).
THorsePose HorseWalk(int frame);
THorsePose HorseGallop(int frame);
THorsePose HorseStand(int frame);

} // namespace pelmora::demo
