#pragma once

#include <optional>

#include "platform/Math.h"

class SceneObject;
class Transform;

// Keeps a follow camera out of the walls without losing the way ahead. A camera that trails its target
// at a fixed distance ends up in the next room or outside the house whenever the target walks along a
// wall or through a door, and its picture is then a wall. After the follow step has put the camera
// where it wants to be, Apply looks for room on lines from a point above the target (`lift` metres up):
// first on the wanted line, then a little higher (never above `kMostElevation`), then swung round the
// target's vertical axis towards the open side (up to `kMostSwing` either way). On the first line with
// `kMinDistance` of room the camera stands in front of the first solid, drawn surface, `kMargin` short
// of it so that the near plane stays clear.
//
// Where no line has that much room (a wall at the figure's back, a corridor), it does not climb to look
// down on the head, which shows nothing of where the figure is going: it comes in over the shoulder on
// the line with the most room, down to `kNearest`, rising to just over the head and stepping aside to
// the more open side, and looks past the figure so that the way ahead fills the picture with the
// shoulders at its foot. However it stands, it never looks down steeper than `kMostPitch` and never
// stands inside a surface.
//
// It comes in and rises at once; it goes back out, down and round gently, so a camera passing a door
// jamb does not jump back and forth. The follow step eases from the camera's own pose; Apply remembers
// the pose the step chose and Restore puts it back at the start of the next step, so the easing never
// starts from a pulled-in or swung pose. A camera that something else moved in between (a shake, a
// scene putting it somewhere) keeps that pose.
class WallClearance {
public:
    static constexpr float kMargin = 0.4f;        // metres in front of the surface
    static constexpr float kEaseOut = 3.0f;       // per second: the share of the way back out per second
    static constexpr float kMinDistance = 1.5f;   // metres from the pivot where room allows
    static constexpr float kNearest = 0.55f;      // metres from the pivot, over the shoulder
    static constexpr float kMostElevation = 0.6f; // radians above the horizontal it rises to (34 degrees)
    static constexpr float kMostSwing = 0.7f;     // radians round the target either way (40 degrees)
    static constexpr float kMostPitch = 0.785f;   // radians below the horizontal it looks (45 degrees)

    void Restore(Transform& camera) const;
    // `lookHeight`: metres above the target that the follow step looks at; near, risen or swung, the look
    // moves from there up to the pivot and on past it.
    void Apply(Transform& camera, const SceneObject& target, float lift, float frameStep,
               float lookHeight = 0.0f);

    // Metres along the line from `from` towards `to` that are free of solid, drawn surfaces, the
    // colliders of `own` and of everything under it left out; the whole length when nothing is in the way.
    // Drawn: the collider's object, or the body it belongs to, has an enabled renderer with an opaque
    // material, so see-through walls and switched-off ones let the camera through, as do triggers and
    // invisible boundaries.
    static float FreeLength(const Vec3& from, const Vec3& to, const SceneObject* own);

private:
    std::optional<Vec3> m_placed; // where Apply left the camera
    Vec3 m_wanted{0.0f};          // where the follow step wanted it
    Quat m_wantedTurn{1.0f, 0.0f, 0.0f, 0.0f};
    float m_pull = 0.0f;  // how much nearer the pivot than wanted the camera stands
    float m_rise = 0.0f;  // radians above the wanted direction the camera stands
    float m_swing = 0.0f; // radians round the pivot from the wanted direction
    float m_side = 1.0f;  // which shoulder the camera comes in over: +1 right, -1 left
};
