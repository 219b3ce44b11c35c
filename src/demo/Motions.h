#pragma once

#include "demo/Horse.h"
#include "demo/Skeleton.h"

namespace pelmora::demo {

enum class TMotion { Walk, Run, Stand, Slash, Cast, Ride, Gallop, MountedStand };

int FrameCount(TMotion motion);
bool IsMounted(TMotion motion);

// One frame of an action: the rider's skeleton standing on the ground (Y = 0) and, for the
// mounted actions, the horse it sits on.
struct TScene {
    TSkeleton Figure;
    bool Mounted = false;
    THorse Horse;
};

TScene MakeScene(TMotion motion, int frame);

// The human poses, before they are put on the ground.
THumanPose WalkPose(int frame, int count);
THumanPose RunPose(int frame, int count);
THumanPose StandPose(int frame, int count);
THumanPose SlashPose(int frame);
THumanPose CastPose(int frame);
THumanPose SeatedPose(int frame, int count, double lean, double bounce);

} // namespace pelmora::demo
