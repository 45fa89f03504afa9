#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/audio/AudioClip.h"

class Animation;
class Transform;

// The player's own blows, on a player body: Punch and Kick play the body's "Punch" or "Kick" clip on
// `strikes` (an animation of its own, so the walking controller's clips do not cut it short) and open
// the trigger collider of `hand` (tagged "hand") or `leg` (tagged "leg") only while the blow lands:
// from kWindUp to kWindUp + kOpen of the kLength clip. One strike at a time; a press meanwhile does
// nothing. With `keys` set, the keys F (punch) and G (kick) strike too while this body is the walking
// controller's PlayerBody. Every strike is heard: `swingSound` over the body's AudioSource as it starts,
// whether or not it meets anybody.
class PlayerStrike : public Component {
public:
    static constexpr float kLength = 0.6f;
    static constexpr float kWindUp = 0.15f;
    static constexpr float kOpen = 0.3f;
    // Where both blows land on a townsperson (its centre, on the ground plane): within kReach ahead of
    // the body and at most kReachAngle degrees off its facing.
    static constexpr float kReach = 1.15f;
    static constexpr float kReachAngle = 25.0f;

    Ref<SceneObject> hand;
    Ref<SceneObject> leg;
    Ref<Animation> strikes;
    bool keys = false;
    std::shared_ptr<const AudioClip> swingSound;

    // Whether a blow of `body` (a player body standing at its transform) lands on somebody whose centre
    // stands at `target`.
    static bool Reaches(const Transform& body, const Vec3& target);

    // False when a strike is already under way (or the limb is missing).
    bool Punch();
    bool Kick();
    bool striking() const { return m_striking; }

    void OnStart() override;
    void OnFrame() override;
    // A body switched off mid-strike loses the strike's sequence: close the limbs here instead.
    void OnDisable() override;

private:
    void CloseLimbs();
    bool Strike(const Ref<SceneObject>& limb, const char* clip);
    Sequence Blow(Ref<SceneObject> limb);

    bool m_striking = false;
};
