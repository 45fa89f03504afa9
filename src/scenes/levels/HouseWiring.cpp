#include "flow/LevelManager.h"
#include "objectives/DoorOpen.h"
#include "objectives/TransWall.h"
#include "objectives/TransparentOn.h"
#include "objectives/TransparentWall2.h"
#include "objectives/TransparentWall3.h"
#include "objectives/TransparentWall4.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

namespace {

// The house builds its doors and its see-through volumes as bare volumes; the components that make
// them act are the levels' business, so they are attached here, by the volumes' names.
template <class T> void Attach(SceneObject& house, const char* path) {
    if (SceneObject* volume = house.FindChild(path)) {
        volume->Add<T>();
    } else {
        Log::Warning(std::string("WireHouse: the house has no \"") + path + "\"");
    }
}

} // namespace

void WireHouse(Runtime& runtime, LevelManager& manager) {
    (void)runtime;
    if (!manager.PlayerHouse) {
        return;
    }
    SceneObject& house = *manager.PlayerHouse;
    // Every door swings open for the player walking through it and shuts behind.
    if (SceneObject* doors = house.FindChild("Doors")) {
        for (std::size_t i = 0; i < doors->childNumber(); ++i) {
            if (SceneObject* trigger = doors->child(i)->FindChild("DoorTrigger")) {
                trigger->Add<DoorOpen>();
            }
        }
    }
    // Level 1: into the children's room (the hall's walls by its door and the kitchen's open), into the
    // kitchen, and from the kitchen
    // through to the dining room, whose wall shuts again once the mother has walked on past it.
    Attach<TransparentWall2>(house, "SeeThroughVolumes/SeeThroughRoom1");
    Attach<TransparentWall3>(house, "SeeThroughVolumes/SeeThroughKitchen");
    Attach<TransparentWall4>(house, "SeeThroughVolumes/SeeThroughRoom3");
    Attach<TransparentOn>(house, "SeeThroughVolumes/SeeThroughRoom3Back");
    // Level 6: out of the living room on the way to the front door.
    Attach<TransWall>(house, "SeeThroughVolumes/SeeThroughLevel6");
}

} // namespace scenes::levels
