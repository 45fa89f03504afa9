#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

// A view into the world. Only one camera draws a frame: the one Camera::Current() names, else the first
// enabled camera on an active object. Toggling camera objects (walking camera, car camera, cut-scene
// camera) is how scenes switch views; the change shows on the next drawn frame.
//
// The camera looks along its object's +Z with +Y up (left-handed). Fields may be changed at any time on
// the main thread.
class Camera : public Component {
public:
    float verticalFov = 60.0f; // vertical, degrees, kept within [1, 179] when used
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    Vec4 backgroundColor{0.55f, 0.75f, 0.92f, 1.0f}; // the sky
    // Metres from the eye where the fog towards the sky begins and where it is complete; (0, 0) keeps
    // the renderer's own. A camera high above the world (a map, a picture of an area) pushes it away.
    Vec2 fogRange{0.0f, 0.0f};

    // The first enabled camera on an active object tagged "MainCamera", depth first through the scene;
    // nullptr when there is none.
    static Camera* Current();
    // The camera that draws: main(), else the first enabled camera on an active object, else nullptr.
    static Camera* Drawing();

    // World to view: the inverse of the object's position and rotation (scale ignored).
    Mat4 ViewMatrix() const;
    // View to clip space for an OpenGL depth range of [-1, 1]. An aspect that is not positive or not
    // finite counts as 1; planes are kept positive and ordered, so no NaN comes out.
    Mat4 ProjectionMatrix(float aspect) const;
};
