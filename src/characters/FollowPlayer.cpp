#include "characters/FollowPlayer.h"

#include <algorithm>

#include "characters/ScriptLinks.h"
#include "platform/animation/Animation.h"
#include "platform/physics/CapsuleCollider.h"

namespace {

// A figure without a body of its own (a cut scene's actor) is as wide as a grown-up's.
constexpr float kFigureRadius = 0.3f;

float RadiusOf(const SceneObject& figure, float otherwise) {
    const CapsuleCollider* capsule = figure.Get<CapsuleCollider>();
    if (capsule == nullptr) {
        return otherwise;
    }
    const Vec3 scale = figure.transform().worldScale();
    return capsule->radius() * std::max(scale.x, scale.z);
}

Vec3 Flat(Vec3 v) {
    v.y = 0.0f;
    return v;
}

} // namespace

void FollowPlayer::OnStart() {
    Agent = object().Get<NavAgent>();
    isAlive = true;
}

SceneObject* FollowPlayer::Followed() const {
    if (Player && Player->IsActive()) {
        return Player.get();
    }
    if (StandIn && StandIn->IsActive()) {
        return StandIn.get();
    }
    return nullptr;
}

float FollowPlayer::Apart(const SceneObject& figure) const {
    const float father = RadiusOf(figure, Player ? RadiusOf(*Player, kFigureRadius) : kFigureRadius);
    return father + RadiusOf(object(), kFigureRadius) + kGap;
}

Vec3 FollowPlayer::Place(const SceneObject& figure) const {
    const Transform& him = figure.transform();
    const Vec3 forward = Flat(him.forward());
    const Vec3 right = Flat(him.right());
    const float side = glm::dot(Flat(transform().position() - him.position()), right) < 0.0f ? -1.0f : 1.0f;
    const Vec3 across = glm::normalize(right * side - forward * kBehind);
    return him.position() + across * Apart(figure);
}

void FollowPlayer::OnLateFrame() {
    PlayerDetection();
    if (const SceneObject* figure = Followed()) {
        dist = glm::length(Flat(Place(*figure) - transform().position()));
    }
}

void FollowPlayer::PlayerDetection() {
    SceneObject* figure = isAlive ? Followed() : nullptr;
    const bool cut = figure != m_followed;
    m_followed = figure;
    if (figure == nullptr) {
        return;
    }
    const Vec3 place = Place(*figure);
    // A cut scene's father appears (or the player's comes back) where he is; the picture has just cut, so
    // the child steps out of him unseen rather than walking out of his body.
    const float between = glm::length(Flat(transform().position() - figure->transform().position()));
    if (cut && Agent && between < Apart(*figure)) {
        Agent->PlaceAt(place);
    }
    ScriptLinks::Face(transform(), figure->transform());
    if (Agent) {
        Agent->stopDistance = 0.0f;
        Agent->SetGoal(place);
    }
    Animation* animation = object().Get<Animation>();
    if (!animation) {
        return;
    }
    const char* clip = dist < kStandWithin ? "Idle" : "Walk_Forward";
    if (!animation->IsPlaying(clip)) {
        animation->CrossFade(clip, kFade);
    }
}
