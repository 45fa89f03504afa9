/*
 * Finds the figure's body and capsule for the view, and keeps resets and late frames minimal.
 */
#include "player/OrbitActor.h"

#include "platform/SceneObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"

bool OrbitActor::InitPhysics() {
    rigidbody = object().Get<RigidBody>();
    collider = object().FindInTree<CapsuleCollider>(false);
    // Without a capsule, radius keeps its earlier value and setup still returns true.
    if (const CapsuleCollider* capsule = collider.get()) {
        radius = capsule->radius();
    }
    return true;
}

void OrbitActor::Reset() {
    SetEnabled(true);
}

void OrbitActor::OnLateFrame() {}
