/*
 * Launches the object once by setting its velocity outright, whatever its mass.
 */
#include "characters/PaperBall.h"

#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/physics/RigidBody.h"

void PaperBall::OnStart() {
    if (RigidBody* body = object().Get<RigidBody>()) {
        body->SetVelocity(transform().forward() * kSpeed);
    }
}
