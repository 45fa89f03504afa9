#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

// A soft dark patch on the ground under its object, turned with the object's heading: the shadow of a
// figure or a car where the software renderer cannot afford a shadow map. Drawn while it runs, at the
// object's height plus `lift` (figures and the car stand with their object at the ground), `size`
// metres across and along the object, darkest (`darkness` of the ground's light taken away) at its middle.
class BlobShadow : public Component {
public:
    Vec2 size{0.9f, 0.9f};
    Vec2 offset{0.0f, 0.0f}; // across and along the object, metres
    float lift = 0.03f;
    float darkness = 0.55f;
};
