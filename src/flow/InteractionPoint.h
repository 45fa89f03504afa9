#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// What the level manager knows of a level's interaction point (the level root's child "TriggerPoint"):
// the pieces it shows when a cut scene ends, and the hand button press it stands in for in EndLevel. The
// point itself, with its per-level steps, lives with the objectives and derives from this.
class InteractionPoint : public Component {
public:
    // Element 0 is this point's hand button; the others are not used.
    std::vector<Ref<SceneObject>> HandBtn;
    Ref<SceneObject> L3nextPoint2; // shown by the level manager when the level-3 cut scene ends
    Ref<SceneObject> L9nextPoint2; // shown by the level manager when the level-9 cut scene ends
    Ref<SceneObject> Food;         // shown by the level manager when a cut scene ends

    // Carries out the level's step, as the player pressing the point's hand button does.
    virtual void HandBtnPressed() = 0;
};
