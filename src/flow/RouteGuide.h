#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// What the level manager knows of the route line shown while driving: where it leads. Drawing the line
// belongs to the objectives' route guide, which derives from this.
class RouteGuide : public Component {
public:
    Ref<SceneObject> destination; // a transform; no route while unset
};
