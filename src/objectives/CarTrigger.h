#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

class LevelManager;

// The player car's trigger volume. A player on foot coming close gets the enter-car button; a glowing
// road checkpoint ("Glow Trigger") ends level 2 with its cut scene (unless it is the parking spot
// "ParkingPoint") and, in level 8, slows the car (drag 3) and offers the drive-out button; the area
// gates ("LevelTrigger" in level 7, "CityTrigger" in level 10) hide the area the car leaves on entry,
// and on exit show the area ahead and close the gate behind (its collider turns solid), so a car that
// backs out the way it came still closes it. The four tag tests run one after another on every body.
class CarTrigger : public Component {
public:
    Ref<SceneObject> PlayerCarBtn; // the enter-car button
    Ref<SceneObject> DriveOutBtn;  // the drive-out button

    void OnBodyEnter(Collider& other) override;
    void OnBodyLeave(Collider& other) override;

private:
    void StartLevel2Ending(LevelManager& manager);
};
