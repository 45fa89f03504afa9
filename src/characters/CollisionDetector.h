#pragma once

#include "platform/Component.h"

// On the player character's body: a contact with the teacher fails the level (each new contact starts
// the level manager's LevelFailed again; the first scene load decides), and the contacts with the ground
// keep the walking controller's IsGrounded up to date (true at every physics step of a ground contact,
// false when one ends).
class CollisionDetector : public Component {
public:
    void OnContactBegin(const Contact& contact) override;
    void OnContactStay(const Contact& contact) override;
    void OnContactEnd(const Contact& contact) override;
};
