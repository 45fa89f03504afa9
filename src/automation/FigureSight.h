#pragma once

#include <string>

#include "platform/FrameSystem.h"
#include "platform/Math.h"

class Camera;
class SceneObject;

// Whether the player can see their own figure: a line from the camera that draws the frame to the
// figure's chest (or the car's roof while driving) that no solid, drawn surface crosses. Solid: a
// collider taking part in the physics world that is not a trigger. Drawn: its object carries a renderer
// that is enabled on an active object with an opaque material; a wall made see-through, or one whose
// renderer is switched off, hides nothing, and neither do the invisible walls at the map's edge.
// Read-only; main thread; good for the frame it is asked in, after the cameras have moved.
namespace figure_sight {

enum class Mode {
    None,   // not a frame of play: no level clock running, the game paused, or another camera drawing
    OnFoot, // the walking follow camera draws the player's figure
    InCar,  // the car's follow camera draws the player's car
};

struct Sight {
    Mode mode = Mode::None;
    bool visible = false;
    // Degrees the camera looks below the horizontal (negative: above it).
    float pitch = 0.0f;
    // The point kAhead metres in front of the figure at chest height falls inside the picture
    // (a 16:9 screen): the player sees where they are going.
    bool aheadInView = false;
};

// The steepest the camera may look down and still show the way ahead, degrees.
constexpr float kMostPitch = 50.0f;
// How far in front of the figure the way ahead is looked for, metres.
constexpr float kAhead = 5.0f;

// Whether `point` falls inside the picture `camera` draws on a screen of `aspect` (width / height).
bool InPicture(const Camera& camera, const Vec3& point, float aspect);

// Nothing solid and drawn lies on the segment from `eye` to `point`, the colliders on `own` and under
// it left out (the figure or the car itself).
bool ClearLine(const Vec3& eye, const Vec3& point, const SceneObject* own);

// The figure's point the line runs to: the chest of a walking figure, the top of the car's body.
Vec3 ChestOf(const SceneObject& figure);
Vec3 RoofOf(const SceneObject& car);

// This frame as the level's player sees it, read from the level manager of the running scene.
Sight Look();

// Tallies every frame of play, on foot and in the car apart, at the end of each frame (after the
// cameras' after-frame step, where the picture is taken). Register with Runtime::AddSystem for as long
// as the frames should count.
class Tally : public FrameSystem {
public:
    void EndFrame(float frameStep) override;

    int footFrames = 0;
    int footSeen = 0;
    int carFrames = 0;
    int carSeen = 0;
    int footLevel = 0; // frames on foot the camera looked down no steeper than kMostPitch
    int footAhead = 0; // frames on foot the way ahead was in the picture

    // Per cent of the frames the figure was seen; 100 when there were none.
    double FootShare() const;
    double CarShare() const;
    double LevelShare() const;
    double AheadShare() const;
    // "on foot 97.3% of 1234 frames (pitch within 50 degrees 98.0%, way ahead in the picture 90.1%),
    // in the car 100.0% of 456 frames"
    std::string Describe() const;
};

} // namespace figure_sight
