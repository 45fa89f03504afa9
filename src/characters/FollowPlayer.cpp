#include "characters/FollowPlayer.h"

#include "characters/ScriptLinks.h"
#include "platform/animation/Animation.h"

void FollowPlayer::OnStart() {
    Agent = object().Get<NavAgent>();
    isAlive = true;
}

void FollowPlayer::OnLateFrame() {
    PlayerDetection();
    if (Player) {
        dist = glm::distance(transform().position(), Player->transform().position());
    }
}

void FollowPlayer::PlayerDetection() {
    if (!isAlive || !Player) {
        return;
    }
    ScriptLinks::Face(transform(), Player->transform());
    if (Agent) {
        Agent->stopDistance = kStandWithin;
        Agent->SetGoal(Player->transform().position());
    }
    Animation* animation = object().Get<Animation>();
    if (!animation) {
        return;
    }
    const char* clip = dist < kStandWithin + kStandSlack ? "Idle" : "Walk_Forward";
    if (!animation->IsPlaying(clip)) {
        animation->CrossFade(clip, kFade);
    }
}
