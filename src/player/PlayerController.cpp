#include "player/PlayerController.h"

#include <cmath>
#include <limits>

#include "flow/LevelManager.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Time.h"
#include "platform/animation/Animation.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CastFilter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "player/WaterTrigger.h"

Ref<PlayerController> PlayerController::instance;

namespace {

// A floor or a gentle slope under the body never blocks a move along the ground.
constexpr float kFloorNormalY = 0.7f;

void CollectColliders(const SceneObject& object, std::vector<ColliderId>& out) {
    for (const Collider* collider : object.GetAll<Collider>()) {
        out.push_back(collider->id());
    }
    for (const SceneObject* child : object.children()) {
        CollectColliders(*child, out);
    }
}

} // namespace

void PlayerController::OnCreate() {
    if (!instance) {
        instance = this;
    }
}

void PlayerController::OnLateFrame() {
    playerS();
    PlayerBasicMovement();
    const float yaw = transform().localEuler().y;
    transform().SetLocalEuler(Vec3(0.0f, yaw, 0.0f));
}

int PlayerController::CurrentLevel() const {
    const LevelManager* levels = object().Get<LevelManager>();
    return levels ? levels->CurrentLevel : 0;
}

void PlayerController::playerS() {
    switch (CurrentLevel()) {
    case 1:
    case 6:
        PlayerBody = Mom;
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
        PlayerBody = Dad;
        break;
    default:
        break;
    }
}

bool PlayerController::Swimming() const {
    const SceneObject* water = FindObject("WaterProDaytime");
    const WaterTrigger* trigger = water ? water->Get<WaterTrigger>() : nullptr;
    return trigger && trigger->Swimming;
}

void PlayerController::CrossFade(std::string_view clip, float fadeSeconds) {
    if (!PlayerBody) {
        return;
    }
    Animation* animation = PlayerBody->Get<Animation>();
    if (!animation) {
        animation = PlayerBody->FindInTree<Animation>(true);
    }
    if (animation) {
        animation->CrossFade(clip, fadeSeconds);
    }
}

void PlayerController::Move(Transform& body, const Vec3& delta) {
    Vec3 remaining = delta;
    const CapsuleCollider* capsule = body.object().Get<CapsuleCollider>();
    if (capsule) {
        // The ball starts inside the body's own shapes, and often inside a trigger volume: the world leaves
        // those out before testing any shape, so the sweep never starts in penetration.
        m_ownColliders.clear();
        CollectColliders(body.object(), m_ownColliders);
    }
    for (int leg = 0; leg < kSlideLegs; ++leg) {
        const float length = glm::length(remaining);
        if (!(length > 1e-6f) || !std::isfinite(length)) {
            return;
        }
        const Vec3 direction = remaining / length;
        float allowed = length;
        Vec3 wallNormal(0.0f);
        // Sweep the body's capsule (as a ball at its waist) along the move; the nearest solid surface that
        // faces against the move and is not the body itself ends it.
        if (capsule) {
            const Bounds box = capsule->bounds();
            // A little inside the capsule, so the ball starts touching nothing the capsule does not touch.
            const float radius = std::max(0.05f, std::min(capsule->radius(), box.extents().y) * 0.95f);
            CastFilter filter;
            filter.solidOnly = true;
            filter.ignored = m_ownColliders;
            for (const RayHit& hit :
                 Physics::SphereSweepHits(box.center(), radius, direction, length + kWallSkin, filter)) {
                if (!hit.collider || hit.normal.y >= kFloorNormalY ||
                    glm::dot(hit.normal, direction) >= 0.0f) {
                    continue;
                }
                const float reach = std::max(0.0f, hit.distance - kWallSkin);
                if (reach < allowed) {
                    allowed = reach;
                    wallNormal = hit.normal;
                }
            }
        }
        if (allowed > 0.0f) {
            body.SetPosition(body.position() + direction * allowed);
        }
        // What the wall took of the move goes on along the wall: a body that meets a door jamb or a
        // wall at a slant slides past it instead of sticking where it touched.
        Vec3 along(wallNormal.x, 0.0f, wallNormal.z);
        if (allowed >= length || !(glm::length(along) > 1e-4f)) {
            return;
        }
        along = glm::normalize(along);
        const Vec3 rest = direction * (length - allowed);
        remaining = rest - along * glm::dot(rest, along);
        remaining.y = 0.0f;
    }
}

// The movement lines are written every frame: debug lines, kept in the record, off the terminal.
void PlayerController::PlayerBasicMovement() {
    if (!PlayerBody) {
        return;
    }
    Transform& body = PlayerBody->transform();
    const float dt = Time::FrameStep();

    // 1. Turn: a positive AxisX turns left, that is against the positive (clockwise) heading.
    if (AxisX > 0.0f) {
        Log::Debug("Left");
    } else if (AxisX < 0.0f) {
        Log::Debug("Right");
    }
    if (AxisX > 0.0f || AxisX < 0.0f) {
        body.RotateAboutUp(-kTurnRate * AxisX * dt);
    }

    // 2. Forward: holding (in the levels that have a holding walk) is asked before swimming.
    if (AxisY > 0.0f) {
        const int level = CurrentLevel();
        float speed = kRunSpeed;
        if (Trigger && (level == 1 || level == 3 || level == 9)) {
            Log::Debug("Walk Forward");
            CrossFade("WalkingHolding", 0.3f);
            speed = kHoldingSpeed;
        } else if (Swimming()) {
            Log::Debug("SwimForward");
            CrossFade("Swim", 0.3f);
            speed = kSwimSpeed;
        } else {
            Log::Debug("Runing");
            CrossFade("Runing", 0.2f);
        }
        Move(body, body.forward() * (AxisY * dt * speed));
    }

    // 3. Backward, at speed 1; the carrying flag plays no part.
    if (AxisY < 0.0f) {
        Move(body, body.forward() * (AxisY * dt * kBackSpeed));
        if (Swimming()) {
            Log::Debug("SwimBackward");
            CrossFade("Swim", 0.3f);
        } else {
            Log::Debug("Walk_Backward");
            CrossFade("Walk_Backward", 0.2f);
        }
    }

    // 4. Standing, only with both axes exactly 0: a body that only turns keeps its last clip.
    if (AxisX == 0.0f && AxisY == 0.0f) {
        CrossFade("Idle", 0.2f);
        if (IsGrounded) {
            Log::Debug("Idle");
            CrossFade("Idle", 0.3f);
        } else if (Swimming()) {
            Log::Debug("SwimIdle");
            CrossFade("SwimIdle", 0.3f);
        }
    }
}
