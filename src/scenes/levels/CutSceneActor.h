#pragma once

#include <string>

#include "platform/Math.h"
#include "scenes/art/FigureParts.h"

class AnimationClip;

namespace scenes::levels {

// A pose of a greybox figure: the turn of each limb about its joint and the lean of the whole figure, in
// degrees. The default is standing at rest.
struct Limbs {
    Vec3 armL{0.0f};
    Vec3 armR{0.0f};
    Vec3 legL{0.0f};
    Vec3 legR{0.0f};
    Vec3 lean{0.0f};
};

// One actor's part of a cut scene's clip, written beat by beat from the start in increasing time: where
// the figure stands and which way it faces, and its pose. Each beat holds what came before until the beat
// starts and keys its own pose kBlend later, so the figure moves from one beat into the next instead of
// jumping. `path` is the actor's object below the object that plays the clip (which holds its "Figure").
class CutSceneActor {
public:
    static constexpr float kBlend = 0.25f;
    // A step of at most this long is a run: longer strides, arms pumping, leaning into it.
    static constexpr float kRunningStep = 0.4f;

    CutSceneActor(std::string path, const Vec3& at, float heading);

    const Vec3& at() const { return m_position.back().second; }

    // Turns to `heading` (degrees) over the blend from `time`.
    void Turn(float time, float heading);
    // Holds `pose` from `from` (after the blend) to `to`.
    void Pose(float from, float to, const Limbs& pose);
    // Between two poses every half `period`, from `from` to `to`.
    void Sway(float from, float to, float period, const Limbs& a, const Limbs& b);
    // Walks in a straight line to `goal`, facing it, from `from` to arrive at `to`, one step every `step`
    // seconds; it stands at rest on arrival.
    void Walk(float from, float to, const Vec3& goal, float step);

    // The actor's tracks: its position and heading, the figure's lean and its four limbs.
    void AddTo(AnimationClip& clip) const;

private:
    void HoldPose(float time);
    void Key(float time, const Limbs& pose);

    std::string m_path;
    figure::Keys m_position, m_heading, m_armL, m_armR, m_legL, m_legR, m_lean;
};

} // namespace scenes::levels
