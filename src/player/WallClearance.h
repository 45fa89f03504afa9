#pragma once

#include <optional>

#include "platform/Math.h"

class SceneObject;
class Transform;

// Keeps a follow camera out of the walls. A camera that trails its target at a fixed distance ends up in
// the next room or outside the house whenever the target walks along a wall or through a door, and its
// picture is then a wall. After the follow step has put the camera where it wants to be, Apply moves it
// onto the line from a point above the target (`lift` metres up) to that place, in front of the first
// solid, drawn surface on the line, `kMargin` short of it so that the near plane stays clear. It comes
// in at once and goes back out gently, so a camera passing a door jamb does not jump back and forth.
//
// It never comes nearer the pivot than `kMinDistance`: nearer, the figure fills the picture or the near
// plane cuts through it. Where a wall leaves less room than that, the camera rises instead, on the
// upward arc through its wanted direction, to the lowest angle with room enough (up to `kMostRise`
// above the horizontal), over the walls of a house that has no ceiling; it then looks down at the pivot.
// It rises at once and comes back down gently, as it comes in and goes out. The nearer or higher it
// stands, the more it looks at the pivot rather than at the target's feet, so the chest stays framed.
//
// The follow step eases from the camera's own pose; Apply remembers the pose the step chose and
// Restore puts it back at the start of the next step, so the easing never starts from a pulled-in pose.
// A camera that something else moved in between (a shake, a scene putting it somewhere) keeps that pose.
class WallClearance {
public:
    static constexpr float kMargin = 0.4f;      // metres in front of the surface
    static constexpr float kEaseOut = 3.0f;     // per second: the share of the way back out per second
    static constexpr float kMinDistance = 1.5f; // metres from the pivot, at the nearest
    static constexpr float kMostRise = 1.4f;    // radians above the horizontal (80 degrees)

    void Restore(Transform& camera) const;
    // `look`: metres above the target that the follow step looks at; near or risen, the look moves from
    // there up to the pivot.
    void Apply(Transform& camera, const SceneObject& target, float lift, float frameStep, float look = 0.0f);

    // Metres along the line from `from` towards `to` that are free of solid, drawn surfaces, the
    // colliders of `own` and of everything under it left out; the whole length when nothing is in the way.
    // Drawn: the collider's object has an enabled renderer with an opaque material, so see-through walls
    // and switched-off ones let the camera through, as do triggers and invisible boundaries.
    static float FreeLength(const Vec3& from, const Vec3& to, const SceneObject* own);

private:
    std::optional<Vec3> m_placed; // where Apply left the camera
    Vec3 m_wanted{0.0f};          // where the follow step wanted it
    float m_pull = 0.0f;          // how much nearer the pivot than wanted the camera stands
    float m_rise = 0.0f;          // radians above the wanted direction the camera stands
};
