#pragma once

#include "platform/Component.h"

// On the player character's body: a contact with the teacher fails the level (each new contact starts
// the level manager's LevelFailed again; the first scene load decides), and the contacts with the ground
// keep the walking controller's IsGrounded up to date (true at every physics step of a ground contact,
// false when one ends).
//
// The walking controller stops the body a skin short of every solid it walks into, so a player who
// follows the teacher and presses on never makes a solid contact with her back: the teacher also carries
// a touch volume (a trigger tagged "Teacher" a little wider than her body), and the body entering it
// counts as touching her just as a contact does.
class CollisionDetector : public Component {
public:
    void OnBodyEnter(Collider& other) override;
    void OnContactBegin(const Contact& contact) override;
    void OnContactStay(const Contact& contact) override;
    void OnContactEnd(const Contact& contact) override;
};
