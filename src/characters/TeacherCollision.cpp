/*
 * Keeps a walker going between two points by letting each route volume it enters send it to the
 * opposite one. A ball interrupts this through TeacherHit, which mutes the volumes until a Walk
 * sequence clears it and restarts the route. HitCount only grows, and the late update compares it
 * with the limit.
 */
#include "characters/TeacherCollision.h"

#include "characters/ScriptLinks.h"
#include "platform/Log.h"
#include "platform/animation/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"

namespace {
constexpr float kFade = 0.4f;

void CrossFade(SceneObject& object, const char* clip) {
    if (Animation* animation = object.Get<Animation>()) {
        animation->CrossFade(clip, kFade);
    }
}
} // namespace

void TeacherCollision::OnStart() {
    Agent = object().Get<NavAgent>();
    TeacherHit = false;
    nextPoint();
}

// The two halves are independent: a missing destination still lets her turn, and a missing facing
// point still lets her walk.
void TeacherCollision::Head(const Ref<SceneObject>& to, const Ref<SceneObject>& facing) {
    if (Agent && to) {
        Agent->SetGoal(to->transform().position());
    }
    if (facing) {
        ScriptLinks::Face(transform(), facing->transform());
    }
}

void TeacherCollision::nextPoint() {
    Head(pPoint1, pPoint2);
}

void TeacherCollision::nextPoint1() {
    Head(pPoint2, pPoint1);
}

void TeacherCollision::OnBodyEnter(Collider& other) {
    if (ScriptLinks::IsTagged(other, "Destiantion1") && !TeacherHit) {
        Log::Info("Destiantion1");
        nextPoint();
    }
    if (ScriptLinks::IsTagged(other, "Destination") && !TeacherHit) {
        Log::Info("Destination");
        nextPoint1();
    }
}

void TeacherCollision::OnContactBegin(const Contact& contact) {
    if (!contact.otherCollider || !ScriptLinks::IsTagged(*contact.otherCollider, "ball")) {
        return;
    }
    // Balls count while she is already standing too.
    ++HitCount;
    Log::Info("Ball Hit");
    TeacherHit = true;
    if (Agent && Teacher) {
        Agent->SetGoal(Teacher->transform().position());
    }
    CrossFade(object(), "Idle");
    // Each hit has its own wait: after hits at 0 s and 4 s she sets off at 6 s, and at 10 s is
    // headed for pPoint1 again.
    StartSequence(Walk());
}

Sequence TeacherCollision::Walk() {
    co_await Wait(kStand);
    TeacherHit = false;
    nextPoint();
    CrossFade(object(), "WalkingTexting");
}

void TeacherCollision::OnLateFrame() {
    // At or past the fourth: two balls in one step must not skip the completion.
    if (!m_completed && HitCount >= kHitsToComplete) {
        // HitCount stays at or above the limit, so without this flag each later frame would start
        // the completion again.
        m_completed = true;
        Log::Info("Level Complete");
        ScriptLinks::StartLevelComplete(*this);
    }
}
