/*
 * Turns the body's physics reports into level state: touching a "Teacher" collider starts the
 * failure through ScriptLinks, and contact with "ground" sets the controller's IsGrounded. Without
 * a controller the write is skipped.
 */
#include "characters/CollisionDetector.h"

#include "characters/ScriptLinks.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "player/PlayerController.h"

void CollisionDetector::OnContactBegin(const Contact& contact) {
    if (contact.otherCollider && ScriptLinks::IsTagged(*contact.otherCollider, "Teacher")) {
        ScriptLinks::StartLevelFailed(*this, FailReason::TouchedTeacher);
    }
}

void CollisionDetector::OnBodyEnter(Collider& other) {
    if (other.IsSensor() && ScriptLinks::IsTagged(other, "Teacher")) {
        ScriptLinks::StartLevelFailed(*this, FailReason::TouchedTeacher);
    }
}

void CollisionDetector::OnContactStay(const Contact& contact) {
    if (contact.otherCollider && ScriptLinks::IsTagged(*contact.otherCollider, "ground")) {
        if (PlayerController* controller = ScriptLinks::Controller()) {
            // Repeated at each stay because OnContactEnd writes false even when the body leaves
            // just one of two ground colliders; the next stay on the other restores true.
            controller->IsGrounded = true;
        }
    }
}

void CollisionDetector::OnContactEnd(const Contact& contact) {
    if (contact.otherCollider && ScriptLinks::IsTagged(*contact.otherCollider, "ground")) {
        if (PlayerController* controller = ScriptLinks::Controller()) {
            controller->IsGrounded = false;
        }
    }
}
