#include "player/WaterTrigger.h"

#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace {

// The collider may be a part of the body; the body is the object with the rigid body.
bool IsPlayer(const Collider& other) {
    if (other.object().HasTag("Player")) {
        return true;
    }
    const RigidBody* body = other.AttachedBody();
    return body && body->object().HasTag("Player");
}

} // namespace

void WaterTrigger::OnBodyStay(Collider& other) {
    if (IsPlayer(other)) {
        Swimming = true;
    }
}

void WaterTrigger::OnBodyLeave(Collider& other) {
    if (IsPlayer(other)) {
        Swimming = false;
    }
}
