#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// What the hand cursor knows of a step's arrow: the goal it shows the way to. Turning the arrow belongs to
// the objectives' arrow, which derives from this.
class ArrowGoal : public Component {
public:
    Ref<SceneObject> Target; // a transform
};
