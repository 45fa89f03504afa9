#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/navigation/NavAgent.h"

// A pursuer: walks after `Player` over the navigation mesh and stands once within 3 units. The clip is
// chosen from the distance measured at the end of the previous frame, so it lags the distance by one
// frame (the first frame uses 0 and shows "Idle").
// It stands ("Idle") closer than kStandWithin + kStandSlack and walks ("Walk_Forward") farther off.
class FollowPlayer : public Component {
public:
    static constexpr float kStandWithin = 3.0f;
    static constexpr float kFade = 0.2f;
    // The agent halts at its stopping distance give or take a few centimetres, from beyond it: a pursuer
    // standing there reads as within reach, so it does not walk on the spot.
    static constexpr float kStandSlack = 0.1f;

    Ref<SceneObject> Player; // whom to follow (a transform)
    Ref<NavAgent> Agent;     // taken at start
    bool isAlive = false;    // following is on; set at start
    float dist = 0.0f;       // distance to Player at the end of the previous frame

    // One step of the pursuit, run every frame by the component itself.
    void PlayerDetection();

    void OnStart() override;
    void OnLateFrame() override;
};
