/*
 * Runs the thrower on two repeating timers and a per-frame check. OnStart draws one interval and
 * gives it to both timers, so each throw animation starts together with a delayed release.
 * OnBodyEnter counts hits and plays the reaction; OnLateFrame reads that count, starts the fall
 * once and turns the figure to the player.
 */
#include "characters/EnemyThrow.h"

#include "characters/ScriptLinks.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/animation/Animation.h"
#include "platform/physics/Collider.h"

namespace {
void CrossFade(SceneObject& object, const char* clip, float fade) {
    if (Animation* animation = object.Get<Animation>()) {
        animation->CrossFade(clip, fade);
    }
}
} // namespace

void EnemyThrow::OnStart() {
    // The upper bound is left out, so 2 and 7 give whole seconds from 2 to 6. With 3, throws start
    // at 10, 13 and 16 s and release at 10.75, 13.75 and 16.75 s.
    m_rate = Random::Between(kFewestSeconds, kMostSeconds + 1);
    const auto interval = static_cast<float>(m_rate);
    CallEvery(&EnemyThrow::shootPlayer, kFirstThrow, interval);
    CallEvery(&EnemyThrow::animatePayer, kFirstThrow, interval);
}

void EnemyThrow::animatePayer() {
    CrossFade(object(), "Throw", 0.1f);
    Log::Info("player ko maro2");
}

void EnemyThrow::shootPlayer() {
    StartSequence(delayForShooting());
}

Sequence EnemyThrow::delayForShooting() {
    co_await Wait(kRelease);
    // Tested after the wait, since either reference may have gone during those 0.75 s.
    if (!Fruits || !shootPoint) {
        co_return;
    }
    Runtime& runtime = object().runtime();
    SceneObject& copy = runtime.Clone(*Fruits);
    // Placed before it is switched on, so that its body joins the world at the shoot point.
    copy.transform().SetPose(shootPoint->transform().position(), shootPoint->transform().rotation());
    copy.SetActivated(true);
    runtime.Destroy(copy, kBallLife);
    Log::Info("player ko maro");
}

void EnemyThrow::OnLateFrame() {
    // Counted up to five or past it within one step alike: the fall starts once.
    if (!m_falling && HitCount >= kHitsToFall) {
        m_falling = true;
        CrossFade(object(), "Death", 0.5f);
        Destroy(object(), kRemoveAfter);
    }
    if (const SceneObject* body = ScriptLinks::PlayerBody()) {
        ScriptLinks::Face(transform(), body->transform());
    }
}

void EnemyThrow::OnBodyEnter(Collider& other) {
    if (ScriptLinks::IsTagged(other, "ball")) {
        ++HitCount;
        CrossFade(object(), "HitReaction", 1.0f);
    }
}
