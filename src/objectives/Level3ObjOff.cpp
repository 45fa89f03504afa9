/*
 * Hides a group of objects at start and shows it again on each late frame that finds the player
 * object set but inactive.
 */
#include "objectives/Level3ObjOff.h"

#include "objectives/ObjectiveLinks.h"

void Level3ObjOff::OnStart() {
    ObjectiveLinks::Show(LevelObjects, false);
}

void Level3ObjOff::OnLateFrame() {
    if (Player && !Player->IsActive()) {
        ObjectiveLinks::Show(LevelObjects, true);
    }
}
