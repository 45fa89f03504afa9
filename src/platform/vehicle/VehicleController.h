#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class SceneObject;

// The player car's driving: engine, brakes and steering on the car's rigid body, with its own touch
// canvas (throttle, brake, left, right) and chase camera. Game code only switches it: the component's
// enabled state, `engineRunning`, `canControl`, the brake button's pressed state, and the car's rigid
// body made kinematic (frozen where it stands) or not. Main thread only.
class VehicleController : public Component {
public:
    // Scene data.
    Ref<SceneObject> touchCanvas; // holds the throttle, brake, left and right buttons
    Ref<SceneObject> chaseCamera;

    // While false the engine gives no force (the car still rolls and brakes).
    bool engineRunning = false;
    // While false neither the touch canvas, the keys nor SetDriveInput steer or drive the car.
    bool canControl = false;
    // The brake button's pressed state; game code may hold it down (a car that has arrived).
    bool brakePressed = false;

    // What a finger, the keys or the scripted driver ask for, each -1..1 (values outside are clamped):
    // throttle forward (negative: reverse), steer to the right (negative: left).
    void SetDriveInput(float throttle, float steer);
    float throttle() const { return m_throttle; }
    float steer() const { return m_steer; }

    // Signed speed along the car's forward axis, m/s.
    float ForwardSpeed() const;

private:
    float m_throttle = 0.0f;
    float m_steer = 0.0f;
};
