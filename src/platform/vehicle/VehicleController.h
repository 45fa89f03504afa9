#pragma once

#include <array>
#include <cstddef>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/PhysicsIds.h"

class Button;
class PhysicsWorld;
class RigidBody;
class SceneObject;

// The player car's driving: four wheels with suspension under the car's rigid body (the physics world's
// raycast vehicle), engine, brakes and steering, with its own touch canvas (throttle, brake, left,
// right) and chase camera. Game code only switches it: the component's enabled state, `engineRunning`,
// `canControl`, the brake button's pressed state, and the car's rigid body made kinematic (frozen where
// it stands) or not.
//
// The car needs a RigidBody on the same object, added before this component, and its colliders; the
// wheels are built when the object first becomes active and follow the body whenever it is rebuilt.
// While the component is disabled the wheels still carry the car, the engine gives nothing and the
// parking brake holds it. Main thread only.
class VehicleController : public Component {
public:
    static constexpr std::size_t kWheels = 4; // front left, front right, rear left, rear right
    // Forward speed (m/s) under which asking the other way drives that way instead of braking.
    static constexpr float kStandstillSpeed = 0.5f;

    // Scene data.
    Ref<SceneObject> touchCanvas; // holds the throttle, brake, left and right buttons
    // The camera object that chases the car. The controller does not move it: a chase-camera component
    // on it follows the car, and the level switches the object on and off.
    Ref<SceneObject> chaseCamera;
    // The touch canvas's buttons; held with a finger or the mouse they drive as the keys do.
    Ref<Button> throttleButton;
    Ref<Button> brakeButton;
    Ref<Button> leftButton;
    Ref<Button> rightButton;
    // The wheels' looks (front left, front right, rear left, rear right), placed where the wheels are
    // after every frame and turned with the steering; any may stay empty.
    std::array<Ref<SceneObject>, kWheels> wheelModels;

    // While false the engine gives no force (the car still rolls and brakes).
    bool engineRunning = false;
    // While false neither the touch canvas, the keys nor a game controller steer or drive the car.
    bool canControl = false;
    // The brake button's pressed state; game code may hold it down (a car that has arrived). Pressing
    // the brake button or the space key sets it, letting go clears it. Held by a person (the button or
    // the key, with nothing asking forward) it brakes down to a standstill and then reverses, as S
    // does; set by game code alone it only holds the car.
    bool brakePressed = false;
    // Arrows and WASD drive, space brakes, while the controller has control; keys, buttons and a game
    // controller add up, so throttle, brake and steering work together.
    bool useKeyboard = true;

    // Tuning.
    float topSpeed = 60.0f / 3.6f;  // m/s forward
    float reverseSpeed = 5.0f;      // m/s backward
    float acceleration = 4.0f;      // m/s^2 of engine at full throttle, times the car's mass
    float braking = 9.0f;           // m/s^2 of the brake, times the mass
    float rollingResistance = 1.0f; // m/s^2 when coasting, so a car let go of comes to rest
    float steerAngle = 35.0f;       // degrees of full lock, at a crawl
    // The sideways pull (m/s^2) a full lock may ask of the tyres at speed: the lock falls with the
    // square of the speed beyond a crawl, so a held key draws a wider curve the faster the car goes
    // (about 4 degrees and a 35 m circle at 16 m/s) instead of spinning it.
    float corneringLimit = 7.0f;
    float steerRate = 150.0f; // degrees per second the wheels turn towards the asked angle
    // A key or a steering button held swings the steering over in 1 / steerInRate seconds and let go
    // brings it back in 1 / steerOutRate, as a driver's hands turn a wheel; a stick steers as far as it
    // is pushed at once.
    float steerInRate = 2.5f;
    float steerOutRate = 5.0f;

    // Wheel layout in the car's own space (origin at the body's centre, +Z forward).
    float halfTrack = 0.8f;    // from the middle to each wheel's suspension, sideways
    float frontAxle = 1.3f;    // z of the front wheels
    float rearAxle = -1.2f;    // z of the rear wheels
    float wheelHeight = -0.1f; // y where the springs meet the body
    float wheelRadius = 0.35f;
    float suspensionRest = 0.3f;

    // Signed speed along the car's forward axis, m/s.
    float ForwardSpeed() const;
    // The front wheels' angle now, degrees, positive to the right.
    float wheelAngle() const { return m_wheelAngle; }
    // The largest wheel angle (degrees) at `speed` m/s either way: full lock at a crawl, less and less
    // beyond it.
    float LockAt(float speed) const;
    // Whether the wheels stand under the car in a physics world.
    bool HasWheels() const { return m_vehicle.valid(); }
    // Where a wheel is (world space) and whether it touches the ground; false without wheels.
    bool WheelPosition(std::size_t wheel, Vec3& position, bool& touching) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    // (Re)builds the wheels when the body joined a world or was made anew; false without a live body.
    bool EnsureWheels();
    void ReleaseWheels();
    // Throttle and steer from every source that has control this step of `step` seconds, and the brake
    // button's edges.
    void ReadControls(float step, float& throttle, float& steer);

    float m_wheelAngle = 0.0f;
    // Where the keys and the steering buttons have swung the steering to, -1 (left) to 1 (right).
    float m_keySteer = 0.0f;
    bool m_brakeHeldBefore = false;
    // This step a person holds the brake with nothing asking forward: at a standstill it reverses.
    bool m_brakeReverses = false;

    PhysicsWorld* m_world = nullptr;
    VehicleId m_vehicle;
    BodyId m_body;
    bool m_warnedNoBody = false;
};
