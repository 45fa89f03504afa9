#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// A spare hand-button point: a player entering shows Handbtn until it has been pressed once, and hides it
// on entries after that. Leaving changes nothing.
class Test : public Component {
public:
    bool buttonpressed = false;
    Ref<SceneObject> Handbtn;

    void HandPressed();

    void OnBodyEnter(Collider& other) override;
};
