/*
 * Steers one townsperson from three directions: the per-frame update, trigger reports, and timed
 * sequences that clear the flags the other two test. The update measures the player's distance,
 * lets AfterHit or Flee choose `goal` and a clip, and last sends the agent to wherever `goal`
 * points. Trigger reports bring in blows and arrivals. A goal equal to the townsperson's own
 * object is how it is told to stand still. OnStart has to run first, because it sets IsAlive and
 * draws the patrol point.
 */
#include "characters/NormalPeople.h"

#include "characters/ScriptLinks.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/animation/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace {
constexpr float kFade = 0.4f;
constexpr float kRunFade = 0.1f;
constexpr float kSettle = 0.5f;
constexpr float kFighterStay = 10.0f;
constexpr float kBystanderStay = 1.0f;
constexpr float kFighterSetOff = 1.5f;
constexpr float kBystanderSetOff = 0.5f;
} // namespace

void NormalPeople::OnStart() {
    agent = object().Get<NavAgent>();
    IsAlive = true;
    isAttacking = false;
    if (PatrolingPoints.empty()) {
        // Nothing to draw from: the stay sequence would read past the end of the list.
        m_currentNumber = -1;
        Log::Warning("NormalPeople: \"" + name() + "\" has no patrol points; it stays where it arrives");
    } else {
        m_currentNumber = Random::Between(0, static_cast<int>(PatrolingPoints.size()));
    }
    // The first frame's checks read the distance of "the previous frame": start from a real one.
    MeasureDistance();
}

// The distance tested in levels 3 and 9 is the one left by the last measurement, since AfterHit
// measures again only further down. A calm fighter is not measured at all: coming near does not
// provoke it, a blow does.
void NormalPeople::OnLateFrame() {
    const int level = ScriptLinks::CurrentLevel();
    if (level == 3) {
        NormalMood = false;
        if (dist < kNear) {
            Fight();
        }
    }
    if (level == 9) {
        NormalMood = false;
        if (dist < kNear) {
            Fight();
        }
    }
    if (!NormalMood) {
        AfterHit();
    } else if (!CanFight) {
        if (MeasureDistance() < kNear) {
            NormalMood = false;
            AfterHit();
        }
    }
    // This comes after the decisions above so that a goal changed this frame counts at once, and
    // it repeats each frame because the goal may be the moving player.
    if (agent && goal) {
        agent->SetGoal(goal->transform().position());
    }
}

void NormalPeople::AfterHit() {
    MeasureDistance();
    if (CanFight) {
        if (!IsAlive) {
            return;
        }
        SceneObject* body = ScriptLinks::PlayerBody();
        // While a punch is under way, a distance of 3.0 gives "Run" and 2.0 gives "Walk_Forward";
        // exactly 2.3 matches neither test and leaves goal and clip as they were.
        if (dist > kFollowWithin && !HitReaction && isAttacking) {
            goal = body;
            CrossFade("Run", kFade);
        }
        if (dist < kFollowWithin && !HitReaction && IsAlive && isAttacking) {
            goal = body;
            CrossFade("Walk_Forward", kFade);
        }
        // Must follow the two tests above: at 1.0 during a punch the walking branch has just set
        // the player as goal, and this puts it back to the townsperson itself so that it stops
        // within reach.
        if (dist <= kPunchReach && !HitReaction && IsAlive) {
            goal = &object();
            Fight();
        }
        return;
    }
    if (!IsAlive) {
        return;
    }
    // Staying holds back both the flight and the clip choice, so a pause at a point is played out
    // before the bystander runs again.
    if (dist < kNear && !Staying) {
        Flee();
    }
    if (agent) {
        agent->speed = kRunSpeed;
    }
    if (!Staying) {
        // Arrived where it ran to, it stands: running on the spot reads as no flight at all.
        CrossFade(AtGoal() ? "IdleSimple" : "Run", kRunFade);
    }
}

void NormalPeople::Flee() {
    const SceneObject* body = ScriptLinks::PlayerBody();
    if (!body) {
        return;
    }
    const Vec3 player = body->transform().position();
    const Vec3 self = transform().position();
    // How much nearer the bystander is to a place than the player: a place the player would reach first
    // is no refuge.
    const auto lead = [&](const SceneObject& place) {
        const Vec3 at = place.transform().position();
        return glm::distance(at, player) - glm::distance(at, self);
    };
    // Keeps the present refuge while it is still good, so the choice is not made afresh each
    // frame. Its own object and the player's body are no refuges, though either can be the goal at
    // this moment.
    if (goal && goal.get() != &object() && goal.get() != body &&
        glm::distance(goal->transform().position(), self) >= kAtPoint && lead(*goal) > 0.0f) {
        return; // already running somewhere the player is behind it
    }
    // Of the places it would reach before the player, the one farthest from him; cornered (none), the one
    // it gets nearest to first.
    SceneObject* best = nullptr;
    bool bestAhead = false;
    float bestScore = 0.0f;
    for (const Ref<SceneObject>& point : PatrolingPoints) {
        if (!point || glm::distance(point->transform().position(), self) < kAtPoint) {
            continue; // the one it stands at is where the player found it
        }
        const float l = lead(*point);
        const bool ahead = l > 0.0f;
        // The score has two meanings: distance from the player for places ahead of him, and the
        // lead, zero or negative, for the rest.
        const float score = ahead ? glm::distance(point->transform().position(), player) : l;
        // Being ahead outranks any score, so the two kinds are never weighed against each other.
        // Ahead points 12 and 20 from the player give the one at 20; with none ahead, leads of -6
        // and -1 give the one at -1.
        if (!best || (ahead && !bestAhead) || (ahead == bestAhead && score > bestScore)) {
            best = point.get();
            bestAhead = ahead;
            bestScore = score;
        }
    }
    // With no usable point the old goal stands.
    if (best) {
        goal = best;
    }
}

bool NormalPeople::AtGoal() const {
    // No goal, or itself as goal, counts as arrived, so a bystander with nowhere to run stands
    // idle.
    if (!goal || goal.get() == &object()) {
        return true;
    }
    Vec3 offset = goal->transform().position() - transform().position();
    // Height is left out, so a goal placed above or below the ground can still be reached.
    offset.y = 0.0f;
    return glm::length(offset) < kArrived;
}

void NormalPeople::Fight() {
    if (!IsAlive || HitReaction || isAttacking) {
        return;
    }
    FacePlayer();
    // Set before anything waits: in levels 3 and 9 one update can call Fight directly and again
    // through AfterHit, and the second call must be turned away.
    isAttacking = true;
    const int draw = Random::Between(1, 4);
    CrossFade(draw <= 2 ? "Punch1" : "Punch2", kFade);
    StartSequence(NormalizationAfterAttack());
}

Sequence NormalPeople::NormalizationAfterAttack() {
    co_await Wait(kPunchWindUp);
    SetHandOpen(true);
    co_await Wait(kPunchOpen);
    // From here, 0.6 s after the punch began, Fight accepts a new one.
    isAttacking = false;
    SetHandOpen(false);
}

void NormalPeople::Damage() {
    if (!IsAlive || HitReaction) {
        return;
    }
    HitReaction = true;
    // From the default health of 1.0 the first blow leaves 0.1 and the second brings death at
    // -0.8.
    Health -= kBlow;
    if (Health <= 0.0f) {
        IsAlive = false;
        Destroy(object(), kRemoveAfter);
        CrossFade("Death", kFade);
        for (Collider* collider : object().GetAll<Collider>()) {
            // Solid colliders go so that the fallen body blocks nobody; sensors stay on, and
            // Damage ignores what they still report because IsAlive is already false.
            if (!collider->IsSensor()) {
                collider->SetEnabled(false);
            }
        }
        if (RigidBody* body = object().Get<RigidBody>()) {
            // With its solid colliders off nothing would hold the body up, so it is taken out of
            // the simulation's forces.
            body->SetKinematic(true);
        }
        goal = &object();
        const int level = ScriptLinks::CurrentLevel();
        if (level == 3 || level == 9) {
            ScriptLinks::StartLevelComplete(*this);
        }
        return;
    }
    StartSequence(NormalizeAfterHitReaction());
}

Sequence NormalPeople::NormalizeAfterHitReaction() {
    // Read before the wait, so a change of CanFight during the reaction does not alter how this
    // one ends.
    const bool fighter = CanFight;
    CrossFade("HitReaction", kFade);
    co_await Wait(kReaction);
    if (fighter) {
        FacePlayer();
    }
    CrossFade("IdleSimple", kFade);
    // Cleared last: until now further blows cost nothing and no punch can start.
    HitReaction = false;
}

void NormalPeople::OnBodyEnter(Collider& other) {
    if (ScriptLinks::IsTagged(other, "hand") || ScriptLinks::IsTagged(other, "leg")) {
        if (ScriptLinks::CurrentLevel() == 8) {
            ScriptLinks::StartLevelFailed(*this, FailReason::StruckPasserby);
        } else {
            Damage();
            // Set even when Damage ignored the blow.
            NormalMood = false;
        }
    }
    // Arrival is recognised by name, so points that share a name count as the same place.
    if (goal && ScriptLinks::IsNamed(other, goal->name())) {
        StartSequence(StayOnPoint());
    }
}

// A fighter sets off after 10.5 s and is free again at 12.0 s; a bystander after 1.5 s and 2.0 s.
// Staying lasts through the set-off time, so a report of the goal's volume while it is leaving
// starts no second stay.
Sequence NormalPeople::StayOnPoint() {
    if (Staying) {
        co_return;
    }
    Staying = true;
    goal = &object();
    co_await Wait(kSettle);
    CrossFade("IdleSimple", kFade);
    if (CanFight) {
        co_await Wait(kFighterStay);
        GoToPatrolPoint();
        CrossFade("Walk_Forward", kFade);
        co_await Wait(kFighterSetOff);
    } else {
        co_await Wait(kBystanderStay);
        GoToPatrolPoint();
        CrossFade("Run", kRunFade);
        co_await Wait(kBystanderSetOff);
    }
    Staying = false;
}

void NormalPeople::GoToPatrolPoint() {
    if (!CanFight && !NormalMood) {
        // It ran here from the player: it stays unless the player has come after it.
        if (MeasureDistance() < kNear) {
            Flee();
        }
        return;
    }
    // The number is drawn once at start, so the same point is used each time. The upper bound is
    // tested again because the list is public and may have shrunk since.
    if (m_currentNumber < 0 || static_cast<std::size_t>(m_currentNumber) >= PatrolingPoints.size()) {
        return;
    }
    if (const Ref<SceneObject>& point = PatrolingPoints[static_cast<std::size_t>(m_currentNumber)]) {
        goal = point;
    }
}

void NormalPeople::CrossFade(std::string_view clip, float fadeSeconds) {
    if (Animation* animation = object().Get<Animation>()) {
        animation->CrossFade(clip, fadeSeconds);
    }
}

void NormalPeople::FacePlayer() {
    if (const SceneObject* body = ScriptLinks::PlayerBody()) {
        ScriptLinks::Face(transform(), body->transform());
    }
}

// Without a player body the result is huge, so no test for nearness passes.
float NormalPeople::MeasureDistance() {
    dist = ScriptLinks::DistanceToPlayer(transform());
    return dist;
}

void NormalPeople::SetHandOpen(bool open) {
    if (!RightHand) {
        return;
    }
    if (Collider* hand = RightHand->Get<Collider>()) {
        hand->SetEnabled(open);
    }
}
