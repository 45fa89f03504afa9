/*
 * Writes one actor's movement as lists of timed keys, which AddTo puts into a clip. The
 * constructor gives every track a key at time 0, so later calls can read a track's last key
 * without checking for an empty list. Keys are appended and not sorted here, so beats must be
 * added in time order.
 */
#include "scenes/levels/CutSceneActor.h"

#include <cmath>
#include <utility>

#include "platform/animation/AnimationClip.h"

namespace scenes::levels {

namespace {

// A track keeps its last value up to `time`, so that what is keyed next starts from there.
void Hold(figure::Keys& keys, float time) {
    // A track already keyed at `time` gets no second key there, as when a beat starts just as a
    // walk ends.
    if (time > keys.back().first) {
        keys.push_back({time, keys.back().second});
    }
}

} // namespace

CutSceneActor::CutSceneActor(std::string path, const Vec3& at, float heading) : m_path(std::move(path)) {
    m_position = {{0.0f, at}};
    m_heading = {{0.0f, Vec3(0.0f, heading, 0.0f)}};
    Key(0.0f, Limbs{});
}

void CutSceneActor::Turn(float time, float heading) {
    Hold(m_heading, time);
    m_heading.push_back({time + kBlend, Vec3(0.0f, heading, 0.0f)});
}

void CutSceneActor::Pose(float from, float to, const Limbs& pose) {
    HoldPose(from);
    Key(from + kBlend, pose);
    Key(to, pose);
}

void CutSceneActor::Sway(float from, float to, float period, const Limbs& a, const Limbs& b) {
    HoldPose(from);
    int n = 0;
    // With `from` 0, `to` 2 and `period` 1, the keys are a, b, a, b at 0.25, 0.75, 1.25 and 1.75.
    // `period` must be above 0 or the loop never ends.
    for (float t = from + kBlend; t < to; t += period * 0.5f, ++n) {
        Key(t, n % 2 == 0 ? a : b);
    }
}

void CutSceneActor::Walk(float from, float to, const Vec3& goal, float step) {
    // Must be read before the goal is keyed, because at() returns the last position key.
    const Vec3 way = goal - at();
    Turn(from, glm::degrees(std::atan2(way.x, way.z)));
    Hold(m_position, from);
    m_position.push_back({to, goal});
    HoldPose(from);
    const bool running = step <= kRunningStep;
    const float swing = running ? 40.0f : 25.0f;
    const Vec3 lean(running ? 10.0f : 0.0f, 0.0f, 0.0f);
    int n = 0;
    // Strides stop short of the final blend to leave time to come to rest: from 0 to 2 in steps of
    // 0.5, they fall at 0.25, 0.75 and 1.25.
    for (float t = from + kBlend; t < to - kBlend; t += step, ++n) {
        const float s = n % 2 == 0 ? 1.0f : -1.0f;
        // Each arm swings against the leg on its own side, at 0.8 of its angle: 32 degrees to 40
        // in a run.
        Key(t, Limbs{Vec3(-s * swing * 0.8f, 0, 0), Vec3(s * swing * 0.8f, 0, 0), Vec3(s * swing, 0, 0),
                     Vec3(-s * swing, 0, 0), lean});
    }
    Key(to, Limbs{});
}

void CutSceneActor::AddTo(AnimationClip& clip) const {
    clip.Position(m_path, m_position)
        .RotationEuler(m_path, m_heading)
        .RotationEuler(m_path + "/Figure", m_lean)
        .RotationEuler(m_path + "/Figure/ArmL", m_armL)
        .RotationEuler(m_path + "/Figure/ArmR", m_armR)
        .RotationEuler(m_path + "/Figure/LegL", m_legL)
        .RotationEuler(m_path + "/Figure/LegR", m_legR);
}

void CutSceneActor::HoldPose(float time) {
    for (figure::Keys* keys : {&m_armL, &m_armR, &m_legL, &m_legR, &m_lean}) {
        Hold(*keys, time);
    }
}

void CutSceneActor::Key(float time, const Limbs& pose) {
    m_armL.push_back({time, pose.armL});
    m_armR.push_back({time, pose.armR});
    m_legL.push_back({time, pose.legL});
    m_legR.push_back({time, pose.legR});
    m_lean.push_back({time, pose.lean});
}

} // namespace scenes::levels
