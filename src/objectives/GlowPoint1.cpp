/*
 * Unlike GlowPoint, this consults neither the level nor HandbuttonPressed before it starts
 * LevelComplete.
 */
#include "objectives/GlowPoint1.h"

#include "flow/LevelManager.h"
#include "objectives/ObjectiveLinks.h"

void GlowPoint1::OnBodyEnter(Collider& other) {
    if (!ObjectiveLinks::IsTagged(other, "Player")) {
        return;
    }
    if (LevelManager* manager = ObjectiveLinks::Manager("GlowPoint1")) {
        StartSequence(manager->LevelComplete());
    }
}
