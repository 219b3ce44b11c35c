/*
 * Draws the frames of two creatures, a slime and a llama. For each action, facing and frame it
 * builds the pose as a fresh list of solids, renders it and passes the image on with its entry
 * number. The callback gets no frame number, so the frames of one entry must be handed over in
 * playing order. The slime is shaped by three numbers, while the llama takes its leg and body
 * motion from the horse's poses.
 */
#include "demo/Creatures.h"

#include "core/data/BodyLayout.h"
#include "core/data/EntryLayout.h"
#include "demo/Horse.h"
#include "demo/Palette.h"

#include <algorithm>
#include <cmath>

namespace pelmora::demo {

namespace {

const TVec3 kSide = {1, 0, 0}, kUp = {0, 1, 0}, kForward = {0, 0, 1};

// One full sine over `count` frames, with `phase` in whole turns: 0.25 starts at the peak. Frame
// `count` would equal frame 0, so a loop closes without showing a pose twice.
double Wave(int frame, int count, double phase) {
    return std::sin(2 * kPi * (static_cast<double>(frame) / count + phase));
}

// The slime: a drop of jelly on the ground with two eyes on stalks. `squash` flattens it
// (1: round), `lean` tips its top forwards, `melt` (0 to 1) spreads it into a puddle.
TSolids Slime(double squash, double lean, double melt) {
    TSolids out;
    // Dividing by the root of squash keeps width squared times height constant, so the jelly seems
    // to keep its volume. Squash 1.25 gives height 11.25 and width about 8.05. Squash must stay
    // above zero; the calls below keep it between 0.7 and 1.3.
    const double height = 9.0 * squash * (1 - 0.8 * melt), width = 9.0 / std::sqrt(squash);
    // Fully melted from a round drop, the height falls from 9.0 to 1.8 while the spread grows to
    // 19.8.
    const double spread = width * (1 + 1.2 * melt);
    const TVec3 top = TVec3{0, height, 0} + kForward * (lean * 4);
    // The extra 0.5 sinks the base slightly into the ground and keeps a flat puddle from
    // vanishing.
    out.push_back(Ellipsoid(kCrystal, {0, height * 0.5, 0}, spread, height * 0.5 + 0.5, spread));
    out.push_back(Ellipsoid(kCrystal, top * 0.8, width * 0.6, height * 0.35 + 0.3, width * 0.6));
    // In the six-frame death, melt runs 0, 0.2, 0.4, 0.6, 0.8, 1, so the eyes are gone in the last
    // two frames.
    if (melt < 0.7)
        for (double s : {1.0, -1.0}) {
            const TVec3 stalk = top + kSide * (s * 2.5) + kUp * (2.5 * (1 - melt));
            out.push_back(Capsule(kCrystal, top * 0.9 + kSide * (s * 1.5), stalk, 1.2, 0.9));
            out.push_back(Ellipsoid(kFeature, stalk + kForward * 0.8, 1.1, 1.1, 1.1));
        }
    // Modelled small; grown to a third of a grown man's height.
    constexpr double kGrow = 1.6;
    // Scales positions as well as sizes, for both kinds of solid. Scaling about the origin leaves
    // the ground at Y = 0, and the round drop becomes 14.4 high.
    for (TSolid& s : out) {
        s.Center = s.Center * kGrow;
        s.AxisX = s.AxisX * kGrow;
        s.AxisY = s.AxisY * kGrow;
        s.AxisZ = s.AxisZ * kGrow;
        s.A = s.A * kGrow;
        s.B = s.B * kGrow;
        s.RadiusA *= kGrow;
        s.RadiusB *= kGrow;
    }
    return out;
}

// The llama: the horse's gaits drive a woolly body with a long upright neck, a small head with
// tall ears and a short tail. `graze` lowers the head to the ground (0 to 1).
TSolids Llama(const THorsePose& pose, double graze) {
    TSolids out;
    // Twenty is the reach of a straight leg: 3 down to the hip joint plus two parts of 8.5. The
    // final shift corrects the height for bent legs.
    const TVec3 centre = {0, 20 + pose.Lift, 0};
    // Places a point given relative to the body's centre, tilted with the body, so that neck, tail
    // and hips stay attached when it pitches.
    const auto at = [&](double x, double y, double z) {
        return centre + Rotate({x, y, z}, kSide, pose.Pitch);
    };
    out.push_back(Ellipsoid(kLinen, centre, 6.5, 6.5, 12.0));
    const TVec3 neckBase = at(0, 3, 9);
    // At rest the neck leans about 18 degrees forward (3 up, 1 forward). Full graze adds 110,
    // which points it well below the horizontal.
    const TVec3 neckDir = Normalized(Rotate(kUp * 3.0 + kForward, kSide, graze * Rad(110)));
    // The sine keeps the neck between 12 and 16 long whatever pose.Neck holds.
    const TVec3 neckTop = neckBase + neckDir * (14.0 + 2 * std::sin(pose.Neck));
    out.push_back(Capsule(kLinen, neckBase, neckTop, 3.6, 2.6));
    // The muzzle dips from a slope of 0.3 to 45 degrees as graze goes from 0 to 1.
    const TVec3 snout = Normalized(kForward * 1.0 - kUp * (0.3 + graze * 0.7));
    out.push_back(Ellipsoid(kLinen, neckTop + snout * 2.0, kSide * 2.6, kUp * 2.6, snout * 3.2));
    out.push_back(Ellipsoid(kLeather, neckTop + snout * 5.0, 1.7, 1.5, 1.5));
    for (double s : {1.0, -1.0}) {
        out.push_back(Ellipsoid(kFeature, neckTop + snout * 2.2 + kSide * (s * 2.3) + kUp * 0.8,
                                0.7, 0.7, 0.7));
        const TVec3 ear = neckTop + kSide * (s * 1.4) + kUp * 1.6;
        out.push_back(Capsule(kLinen, ear, ear + kUp * 3.6 + kSide * (s * 0.6), 0.9, 0.5));
    }
    const TVec3 tail = at(0, 3, -12);
    out.push_back(Capsule(
        kLinen, tail, tail - kForward * 2 + kUp * (pose.TailLift * 3 - 3) + kSide * (pose.Tail * 3),
        1.8, 1.2));
    for (int i = 0; i < 4; ++i) {
        // Legs 0 and 1 are the fore pair and 2 and 3 the hind pair, with even numbers on the +X
        // side.
        const double side = i % 2 == 0 ? 1 : -1;
        const bool fore = i < 2;
        const THorsePose::TLeg& leg = pose.Legs[i];
        const TVec3 hip = fore ? at(side * 3.5, -3, 8) : at(side * 3.8, -3, -9);
        // Angle 0 points straight down and a positive one swings forward. The shin uses Swing
        // minus Flex, so a positive Flex draws the foot back.
        const auto down = [](double angle) { return TVec3{0, -std::cos(angle), std::sin(angle)}; };
        const TVec3 knee = hip + down(leg.Swing) * 8.5;
        const TVec3 foot = knee + down(leg.Swing - leg.Flex) * 8.5;
        out.push_back(Capsule(kLinen, hip, knee, 2.6, 1.6));
        out.push_back(Capsule(kLinen, knee, foot, 1.3, 1.1));
        out.push_back(Ellipsoid(kMane, foot, 1.4, 1.0, 1.8));
    }
    // Stood on the ground: its lowest point at Y = 0.
    double lowest = 1e9;
    for (const TSolid& s : out)
        lowest = std::min(lowest, s.Kind == TSolid::TKind::Capsule
                                      ? std::min(s.A.Y - s.RadiusA, s.B.Y - s.RadiusB)
                                      : s.Center.Y - std::abs(s.AxisY.Y));
    // Puts the lowest point at pose.Lift, which is the ground only when Lift is 0. Without that
    // term a pose that leaves the ground would be pulled back down.
    const TVec3 lift = {0, pose.Lift - lowest, 0};
    for (TSolid& s : out) {
        // Centre and both ends are moved, so the shift holds for either kind of solid.
        s.Center = s.Center + lift;
        s.A = s.A + lift;
        s.B = s.B + lift;
    }
    return out;
}

// An action's number within the body's block, and how many frames are drawn for it.
struct TCreatureAction {
    int Action;
    int Frames;
};

} // namespace

void DrawCreatures(const std::function<void(int entry, const TIndexImage& image)>& add) {
    // One canvas for all renders, so it is not allocated again for each frame.
    TDepthImage scratch(kCanvasSize, kCanvasSize);
    const auto draw = [&](int entry, int facing, const TSolids& solids) {
        add(entry, RenderSolids(solids, TView(facing, kCanvasAnchorX, kCanvasAnchorY), scratch));
    };
    // The slime: walk (it creeps, squashing and stretching), stand, die 1, attack 1, get hit.
    const auto slimeBlock = static_cast<int>(LayoutBlock(TBodyLayout::High, kSlimeBody));
    for (const TCreatureAction& a : {TCreatureAction{0, 8}, {1, 6}, {2, 6}, {4, 6}, {10, 4}})
        for (int facing = 0; facing < entry::kFacings; ++facing)
            for (int f = 0; f < a.Frames; ++f) {
                // Runs from 0 to 1 with both ends included, unlike Wave, so the death's last frame
                // is fully melted. It needs at least two frames.
                const double t = static_cast<double>(f) / (a.Frames - 1);
                // Walking leans a quarter turn ahead of the squash, which makes it creep. Attack
                // and hit follow half a sine, so they start and end at the round resting shape;
                // the hit leans backwards.
                const TSolids solids =
                    a.Action == 0
                        ? Slime(1 + 0.25 * Wave(f, a.Frames, 0), 0.3 * Wave(f, a.Frames, 0.25), 0)
                    : a.Action == 1 ? Slime(1 + 0.08 * Wave(f, a.Frames, 0), 0, 0)
                    : a.Action == 2 ? Slime(1, 0, t)
                    : a.Action == 4
                        ? Slime(1 + 0.3 * std::sin(kPi * t), std::sin(kPi * t), 0)
                        : Slime(1 - 0.3 * std::sin(kPi * t), -0.6 * std::sin(kPi * t), 0);
                // Entries run by action, then facing: action 4 with facing 2 is the block's start
                // plus 4 * kFacings + 2.
                draw(slimeBlock + a.Action * entry::kFacings + facing, facing, solids);
            }
    // The llama: walk, run and stand (what a rider sees it do) and eat.
    const auto llamaBlock = static_cast<int>(LayoutBlock(TBodyLayout::Low, kLlamaBody));
    for (const TCreatureAction& a : {TCreatureAction{0, 8}, {1, 6}, {2, 6}, {3, 6}})
        for (int facing = 0; facing < entry::kFacings; ++facing)
            for (int f = 0; f < a.Frames; ++f) {
                // Eating holds the body in the first standing pose and moves only the neck. The
                // absolute value keeps graze between 0.7 and 1 and gives two nods in the six
                // frames.
                const TSolids solids =
                    a.Action == 0   ? Llama(HorseWalk(f), 0)
                    : a.Action == 1 ? Llama(HorseGallop(f), 0)
                    : a.Action == 2
                        ? Llama(HorseStand(f), 0)
                        : Llama(HorseStand(0), 0.7 + 0.3 * std::abs(Wave(f, a.Frames, 0)));
                draw(llamaBlock + a.Action * entry::kFacings + facing, facing, solids);
            }
}

} // namespace pelmora::demo
