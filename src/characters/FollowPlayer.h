#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/navigation/NavAgent.h"

// A pursuer: walks after the father over the navigation mesh and stands at his side. It follows the
// figure that is shown of him: `Player`, or while that is hidden (a cut scene), `StandIn`. Its place is
// beside him, a little behind his shoulder, far enough that the two bodies stay a gap apart, and off the
// line behind him where the follow camera looks from, so it never hides him from the player. The clip
// is chosen from the distance to that place measured at the end of the previous frame, so it lags by
// one frame (the first frame uses 0 and shows "Idle"): "Walk_Forward" while it is kStandWithin or more
// away, "Idle" nearer.
class FollowPlayer : public Component {
public:
    // Within this of its place the pursuer stands; farther off it walks.
    static constexpr float kStandWithin = 0.3f;
    static constexpr float kFade = 0.2f;
    // Between the two bodies' surfaces while it stands beside him.
    static constexpr float kGap = 0.9f;
    // How far behind the line through his shoulders its place lies, as a share of the distance apart.
    static constexpr float kBehind = 0.35f;

    Ref<SceneObject> Player;  // whom to follow (a transform)
    Ref<SceneObject> StandIn; // shown in Player's place while Player is hidden; may be empty
    Ref<NavAgent> Agent;      // taken at start
    bool isAlive = false;     // following is on; set at start
    float dist = 0.0f;        // distance to its place at the end of the previous frame

    // One step of the pursuit, run every frame by the component itself.
    void PlayerDetection();

    // The figure followed now: Player while it is shown, else StandIn while that is, else nullptr.
    SceneObject* Followed() const;
    // How far apart the two centres stand: both bodies' radii and the gap.
    float Apart(const SceneObject& figure) const;
    // Where it stands beside `figure`: on the side it is on now, a little behind his shoulder.
    Vec3 Place(const SceneObject& figure) const;

    void OnStart() override;
    void OnLateFrame() override;

private:
    const SceneObject* m_followed = nullptr; // the figure followed last frame
};
