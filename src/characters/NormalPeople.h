#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/navigation/NavAgent.h"

// One townsperson: walks the streets on its navigation agent towards `goal` (sent again after every
// frame's updates), pauses where it arrives, and turns on the player once provoked: a fighter (CanFight)
// follows and punches, a bystander runs. The player's striking limbs (colliders tagged "hand" or "leg")
// entering its trigger volume are a blow: in level 8 that fails the level, elsewhere it costs kBlow
// health, and at none left the townsperson falls and is removed 3 s later (in levels 3 and 9 each such
// death starts the level manager's LevelComplete, which acts once per level).
//
// Calm -> provoked (NormalMood false, never set back: a blow, the player within kNear of a bystander, or
// always in levels 3 and 9) -> dead. isAttacking (0.6 s from a punch), HitReaction (0.5 s from a blow) and
// Staying guard the per-frame update, the trigger reports and the three sequences from one another.
// Every sequence ends with the object, so the removal of a dead townsperson cuts them short safely.
//
// A provoked bystander runs away: whenever the player is within kNear, unless it is already running
// somewhere it is nearer to than the player, it heads for the patrol point (other than the one it stands
// at) farthest from the player among those it is nearer to than he is; a stay that ends leaves it there
// (not at the drawn point) unless the player has come near again; and once it stands at its goal it
// stands still instead of running on the spot.
class NormalPeople : public Component {
public:
    static constexpr float kBlow = 0.9f;
    static constexpr float kNear = 2.0f;         // a bystander runs, levels 3 and 9 punch
    static constexpr float kFollowWithin = 2.3f; // a punching fighter walks instead of running
    static constexpr float kPunchReach = 1.1f;
    static constexpr float kRunSpeed = 2.5f;
    static constexpr float kRemoveAfter = 3.0f;
    static constexpr float kPunchWindUp = 0.3f; // from the punch to the open hand
    static constexpr float kPunchOpen = 0.3f;   // the hand's collider is live this long
    static constexpr float kReaction = 0.5f;
    static constexpr float kArrived = 0.6f; // a running bystander this near its goal stops running
    // A patrol point this near is the one a bystander stands at (its volume reaches about this far).
    static constexpr float kAtPoint = 2.5f;

    Ref<SceneObject> goal; // a transform: where the agent is sent every frame
    Ref<NavAgent> agent;   // taken at start
    bool CanFight = false;
    bool NormalMood = true;
    float dist = 0.0f;
    std::vector<Ref<SceneObject>> PatrolingPoints;
    float Health = 1.0f;
    bool IsAlive = false;
    bool HitReaction = false;
    bool isAttacking = false;
    Ref<SceneObject> RightHand;
    bool Staying = false;

    // Starts a punch unless dead, reacting to a blow or already punching.
    void Fight();
    // The provoked behaviour, run every frame once NormalMood is false.
    void AfterHit();
    // Takes one blow (nothing while dead or reacting to the last one).
    void Damage();

    Sequence NormalizationAfterAttack();
    Sequence NormalizeAfterHitReaction();
    Sequence StayOnPoint();

    // The drawn patrol point, -1 when the scene gave none.
    std::int32_t patrolIndex() const { return m_currentNumber; }

    void OnStart() override;
    void OnLateFrame() override;
    void OnBodyEnter(Collider& other) override;

private:
    void CrossFade(std::string_view clip, float fadeSeconds);
    void FacePlayer();
    float MeasureDistance();
    void SetHandOpen(bool open);
    // goal becomes the drawn patrol point; without one the townsperson keeps standing where it is.
    void GoToPatrolPoint();
    // A provoked bystander's goal becomes the patrol point farthest from the player (see above).
    void Flee();
    bool AtGoal() const;

    std::int32_t m_currentNumber = -1;
};
