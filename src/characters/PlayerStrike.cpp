/*
 * Turns a key press or a direct call into one timed blow. Punch and Kick share Strike, which
 * refuses or starts the clip, the sound and the Blow sequence; Blow then opens and closes the
 * limb's collider. m_striking links them, blocking a new strike until the sequence ends or the
 * body is disabled.
 */
#include "characters/PlayerStrike.h"

#include <cmath>

#include "characters/ScriptLinks.h"
#include "platform/Input.h"
#include "platform/Keys.h"
#include "platform/Transform.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"

namespace {
void SetOpen(SceneObject& limb, bool open) {
    if (Collider* collider = limb.Get<Collider>()) {
        collider->SetEnabled(open);
    }
}
} // namespace

void PlayerStrike::OnStart() {
    // A strike opens them; nothing else may.
    CloseLimbs();
}

void PlayerStrike::OnDisable() {
    CloseLimbs();
    // The lost sequence can no longer clear this, and Strike would refuse every later blow.
    m_striking = false;
}

void PlayerStrike::CloseLimbs() {
    for (const Ref<SceneObject>& limb : {hand, leg}) {
        if (limb) {
            SetOpen(*limb, false);
        }
    }
}

void PlayerStrike::OnFrame() {
    if (!keys || ScriptLinks::PlayerBody() != &object()) {
        return;
    }
    // If both keys go down in one frame, the punch wins.
    if (Input::KeyWentDown(Keys::F)) {
        Punch();
    } else if (Input::KeyWentDown(Keys::G)) {
        Kick();
    }
}

bool PlayerStrike::Reaches(const Transform& body, const Vec3& target) {
    Vec3 offset = target - body.position();
    offset.y = 0.0f;
    Vec3 facing = body.forward();
    facing.y = 0.0f;
    const float distance = glm::length(offset);
    // A body facing straight up or down has no direction on the ground to normalize.
    if (distance > kReach || glm::length(facing) < 1e-4f) {
        return false;
    }
    if (distance < 1e-4f) {
        return false; // standing inside it: no facing to strike along
    }
    const float cosine = glm::dot(offset / distance, glm::normalize(facing));
    // The cosine falls as the angle grows, hence at least cos 25°, about 0.906. A target 1.0 ahead
    // and 0.4 aside gives 0.93 and is hit; 0.5 aside gives 0.89 and is missed.
    return cosine >= std::cos(glm::radians(kReachAngle));
}

bool PlayerStrike::Punch() {
    return Strike(hand, "Punch");
}

bool PlayerStrike::Kick() {
    return Strike(leg, "Kick");
}

bool PlayerStrike::Strike(const Ref<SceneObject>& limb, const char* clip) {
    if (m_striking || !limb || !object().IsActive()) {
        return false;
    }
    if (strikes) {
        strikes->Play(clip);
    }
    if (AudioSource* voice = object().Get<AudioSource>(); voice && swingSound) {
        voice->PlayOver(swingSound);
    }
    StartSequence(Blow(limb));
    return true;
}

// Takes its own reference to the limb and tests it after each wait, as the limb may be destroyed
// meanwhile.
Sequence PlayerStrike::Blow(Ref<SceneObject> limb) {
    m_striking = true;
    co_await Wait(kWindUp);
    if (limb) {
        SetOpen(*limb, true);
    }
    co_await Wait(kOpen);
    if (limb) {
        SetOpen(*limb, false);
    }
    co_await Wait(kLength - kWindUp - kOpen);
    m_striking = false;
}
