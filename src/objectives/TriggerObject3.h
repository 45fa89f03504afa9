#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"

// The task point, the last volume of an errand chain. In levels 4 and 6 a player body arriving completes
// the level at once (the hand button never shows); in the other levels it offers the hand button, whose
// press (Task3) runs End: level 1 serves the three bowls and completes, the others only play the sound.
// It keeps no state: every entry and every press acts again.
class TriggerObject3 : public Component {
public:
    Ref<SceneObject> HandBtn; // its press calls Task3
    Ref<SceneObject> DBowl;
    Ref<SceneObject> GBowl;
    Ref<SceneObject> BBowl;
    Ref<SceneObject> HandBowl;
    Ref<SceneObject> Basket;
    Ref<SceneObject> HandBasket;
    bool showMessage = false;
    std::int32_t messageNumber = 0;

    void Task3();
    Sequence End();

    void OnStart() override;
    void OnBodyEnter(Collider& other) override;
    void OnBodyLeave(Collider& other) override;
};
