/*
 * Forwards collision matrix access to the installed world. Nothing is stored here, so a
 * SetCollision made without a world is not replayed later.
 */
#include "platform/physics/PhysicsLayers.h"

#include "platform/Services.h"
#include "platform/physics/PhysicsWorld.h"

void PhysicsLayers::SetCollision(int layerA, int layerB, bool collide) {
    if (PhysicsWorld* world = Services::Get<PhysicsWorld>()) {
        world->SetLayerCollision(layerA, layerB, collide);
    }
}

bool PhysicsLayers::GetCollision(int layerA, int layerB) {
    const PhysicsWorld* world = Services::Get<PhysicsWorld>();
    return world == nullptr || world->GetLayerCollision(layerA, layerB);
}
