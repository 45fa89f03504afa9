#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

class LevelManager;

// A tall, softly glowing column of light over the current step's goal, so a player finds from afar where
// to go: the target of the step's arrow (the last one showing of the level's "Arrows", as the hand cursor
// reads it), or, while no arrow shows and the route line is drawn, the route's end. It moves to the goal
// of each new step in the frame the step's arrow changes, and is out while there is no goal, the story is
// read or a cut scene plays. Near the goal it fades out, so the glow on the ground takes over and the
// column never veils the player or fills the camera.
//
// The column is the object's children, each with a drawer whose material (one each) the beacon tints every
// frame: the beacon stands at the goal's foot and turns nothing, moves nothing else, and has no collider.
// Presentation only; main thread.
class GoalBeacon : public Component {
public:
    // Metres within which the column is gone and beyond which it shines at full strength, measured across
    // the ground from the player (on foot or in the car) or from the camera, whichever is nearer.
    float fadeNear = 3.0f;
    float fadeFar = 9.0f;
    // Seconds of one slow swell of the light, and how much of it swells.
    float pulsePeriod = 2.4f;
    float pulseDepth = 0.18f;

    // The goal the column stands on this frame, or null while it is out.
    const SceneObject* goal() const { return m_goal.get(); }
    // 0 (out) to 1 (full): the fade by nearness, before the pulse.
    float strength() const { return m_strength; }
    // The column shows: it has a goal and is not faded out.
    bool shown() const { return m_goal && m_strength > 0.0f; }

    // The current step's goal in the level `manager` plays, or null.
    static const SceneObject* StepGoal(const LevelManager& manager);

    void OnStart() override;
    void OnLateFrame() override;

private:
    void Light(bool on, float strength);

    Ref<const SceneObject> m_goal;
    float m_strength = 0.0f;
    // Each piece's own alpha at full strength, read when the beacon starts.
    std::vector<float> m_alpha;
};
