/*
 * Turns contact callbacks into a flag that other code can read at any time, counting only
 * colliders that pass the Player tag test.
 */
#include "objectives/Parking.h"

#include "objectives/ObjectiveLinks.h"

void Parking::OnBodyStay(Collider& other) {
    if (ObjectiveLinks::IsTagged(other, "Player")) {
        CarParked = true;
    }
}

void Parking::OnBodyLeave(Collider& other) {
    if (ObjectiveLinks::IsTagged(other, "Player")) {
        // One tagged collider leaving clears the flag, even if another is still inside; the next
        // stay callback sets it again.
        CarParked = false;
    }
}
