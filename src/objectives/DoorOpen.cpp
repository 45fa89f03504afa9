/*
 * Plays one of two named clips as the player enters or leaves, through a shared helper.
 */
#include "objectives/DoorOpen.h"

#include <string>

#include "objectives/ObjectiveLinks.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/animation/Animation.h"

// The animation is searched for on each call, so no link has to be set in the scene data; a failed
// search only warns.
void DoorOpen::PlayDoor(const char* clip) {
    if (Animation* door = object().FindUpTree<Animation>()) {
        door->Play(clip);
    } else {
        Log::Warning("DoorOpen: \"" + object().name() + "\" has no door animation on it or above it");
    }
}

void DoorOpen::OnBodyEnter(Collider& other) {
    if (ObjectiveLinks::IsTagged(other, "Player")) {
        PlayDoor("NewDoorOpen");
    }
}

void DoorOpen::OnBodyLeave(Collider& other) {
    if (ObjectiveLinks::IsTagged(other, "Player")) {
        PlayDoor("NewDoorClose");
    }
}
