/*
 * Builds the scene for one frame of a motion: a pose is chosen, solved into a skeleton and placed.
 * A rider's pelvis is shifted onto the horse's seat before solving, while a figure on foot is
 * solved first and then moved to its height above the ground.
 */
#include "demo/Motions.h"

namespace pelmora::demo {

int FrameCount(TMotion motion) {
    switch (motion) {
    case TMotion::Stand:
    case TMotion::Gallop:
    case TMotion::MountedStand:
        return 6;
    default:
        return 8;
    }
}

bool IsMounted(TMotion motion) {
    return motion == TMotion::Ride || motion == TMotion::Gallop || motion == TMotion::MountedStand;
}

TScene MakeScene(TMotion motion, int frame) {
    const int count = FrameCount(motion);
    TScene scene;
    if (IsMounted(motion)) {
        THumanPose pose;
        if (motion == TMotion::Ride) {
            scene.Horse = BuildHorse(HorseWalk(frame));
            // Two full sine periods fit into one loop here, against one in the gallop: with 8
            // frames, frame 1 gives sin(pi/2), so 0.6.
            pose = SeatedPose(frame, count, 5, 0.6 * std::sin(4 * kPi * frame / count));
        } else if (motion == TMotion::Gallop) {
            scene.Horse = BuildHorse(HorseGallop(frame));
            pose = SeatedPose(frame, count, 20, 1.0 * std::sin(2 * kPi * frame / count));
        } else {
            scene.Horse = BuildHorse(HorseStand(frame));
            pose = SeatedPose(frame, count, 2, 0);
        }
        pose.Pelvis = pose.Pelvis + scene.Horse.Seat;
        scene.Mounted = true;
        scene.Figure = Solve(pose);
        return scene;
    }
    THumanPose pose;
    switch (motion) {
    case TMotion::Walk:
        pose = WalkPose(frame, count);
        break;
    case TMotion::Run:
        pose = RunPose(frame, count);
        break;
    case TMotion::Slash:
        pose = SlashPose(frame);
        break;
    case TMotion::Cast:
        pose = CastPose(frame);
        break;
    default:
        pose = StandPose(frame, count);
        break;
    }
    const TSkeleton k = Solve(pose);
    // The lowest sole ends at Y = Lift: soles at -1.2 with a lift of 3 move the figure up by 4.2.
    scene.Figure = Moved(k, {0, pose.Lift - SoleHeight(k), 0});
    return scene;
}

} // namespace pelmora::demo
