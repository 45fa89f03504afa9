#pragma once

#include "platform/Component.h"

// A level-6 volume whose reaction is not tied to its entry event: OntriggerEnter opens room 1's outer
// wall for a player collider when scene data calls it.
class TransparentWallLevel6 : public Component {
public:
    void OntriggerEnter(Collider& other);
};
