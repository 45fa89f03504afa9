#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/Keys.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/controls/Gamepad.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"

namespace {

float Finite(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

bool AnyKey(std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [](const char* key) { return Input::KeyHeld(key); });
}

bool Held(const Ref<Button>& button) {
    return button && button->IsRunning() && button->held();
}

float Approach(float from, float to, float most) {
    return from + std::clamp(to - from, -most, most);
}

} // namespace

float VehicleController::LockAt(float speed) const {
    const float full = std::clamp(Finite(steerAngle, 35.0f), 0.0f, 80.0f);
    const float wheelbase = std::max(0.1f, std::abs(Finite(frontAxle, 1.3f) - Finite(rearAxle, -1.2f)));
    const float pull = std::max(0.0f, Finite(corneringLimit, 7.0f));
    const float squared = Finite(speed * speed, 0.0f);
    if (squared <= 0.0f) {
        return full;
    }
    // Round a circle of radius wheelbase / tan(angle) at speed v the tyres pull v^2 / radius sideways.
    return std::min(full, glm::degrees(std::atan(wheelbase * pull / squared)));
}

float VehicleController::ForwardSpeed() const {
    const RigidBody* body = object().Get<RigidBody>();
    return body ? glm::dot(body->velocity(), transform().forward()) : 0.0f;
}

bool VehicleController::WheelPosition(std::size_t wheel, Vec3& position, bool& touching) const {
    WheelState state;
    if (m_world == nullptr || m_world != Services::Get<PhysicsWorld>() ||
        !m_world->GetWheelState(m_vehicle, wheel, state)) {
        return false;
    }
    position = state.position;
    touching = state.touching;
    return true;
}

bool VehicleController::EnsureWheels() {
    PhysicsWorld* world = Services::Get<PhysicsWorld>();
    const RigidBody* body = object().Get<RigidBody>();
    if (world == nullptr || body == nullptr || !body->id().valid()) {
        if (!m_warnedNoBody) {
            Log::Warning(object().name() + ": the vehicle controller needs a rigid body in a physics world");
            m_warnedNoBody = true;
        }
        return false;
    }
    if (world == m_world && body->id() == m_body && m_vehicle.valid()) {
        return true;
    }
    ReleaseWheels();
    VehicleSettings settings;
    const float y = Finite(wheelHeight, -0.1f);
    const float x = std::abs(Finite(halfTrack, 0.8f));
    for (int i = 0; i < static_cast<int>(kWheels); ++i) {
        const bool front = i < 2;
        WheelSettings wheel;
        wheel.connection =
            Vec3(i % 2 == 0 ? -x : x, y, front ? Finite(frontAxle, 1.3f) : Finite(rearAxle, -1.2f));
        wheel.radius = wheelRadius;
        wheel.steered = front;
        wheel.driven = !front;
        settings.wheels.push_back(wheel);
    }
    settings.suspensionRest = suspensionRest;
    m_world = world;
    m_body = body->id();
    m_vehicle = world->CreateVehicle(m_body, settings);
    return m_vehicle.valid();
}

void VehicleController::ReleaseWheels() {
    if (m_world != nullptr && m_world == Services::Get<PhysicsWorld>()) {
        m_world->DestroyVehicle(m_vehicle);
    }
    m_world = nullptr;
    m_vehicle = VehicleId{};
    m_body = BodyId{};
}

void VehicleController::OnCreate() {
    EnsureWheels();
}

void VehicleController::OnEnable() {
    m_brakeHeldBefore = false;
    m_keySteer = 0.0f;
    EnsureWheels();
}

void VehicleController::OnDisable() {
    // The wheels stay under the car; the parking brake holds it while nobody drives.
    if (m_world != nullptr && m_world == Services::Get<PhysicsWorld>()) {
        const RigidBody* body = object().Get<RigidBody>();
        const float mass = body ? body->mass() : 1.0f;
        m_world->SetVehicleInput(m_vehicle, {0.0f, mass * Finite(braking, 9.0f), 0.0f});
    }
    m_wheelAngle = 0.0f;
    m_keySteer = 0.0f;
}

void VehicleController::OnDestroy() {
    ReleaseWheels();
}

void VehicleController::ReadControls(float step, float& throttle, float& steer) {
    throttle = 0.0f;
    steer = 0.0f;
    m_brakeReverses = false;
    const bool keys = useKeyboard && canControl;
    const bool brakeHeld = canControl && (Held(brakeButton) || (keys && AnyKey({Keys::Space})));
    // The brake button's state follows a finger's press and release; in between game code may set it.
    if (brakeHeld != m_brakeHeldBefore) {
        brakePressed = brakeHeld;
        m_brakeHeldBefore = brakeHeld;
    }
    float keySteer = 0.0f;
    if (canControl) {
        if (Held(throttleButton) || (keys && AnyKey({Keys::W, Keys::Up}))) {
            throttle += 1.0f;
        }
        if (keys && AnyKey({Keys::S, Keys::Down})) {
            throttle -= 1.0f;
        }
        if (Held(rightButton) || (keys && AnyKey({Keys::D, Keys::Right}))) {
            keySteer += 1.0f;
        }
        if (Held(leftButton) || (keys && AnyKey({Keys::A, Keys::Left}))) {
            keySteer -= 1.0f;
        }
    }
    // A key is all or nothing; held, it swings the steering over in game time, so the same hold turns
    // the car the same at any frame rate. Going back (or over to the other side) is quicker than going
    // out, as hands let a wheel spring back.
    const float in = std::max(0.0f, Finite(steerInRate, 2.5f)) * step;
    const float out = std::max(0.0f, Finite(steerOutRate, 5.0f)) * step;
    if (keySteer * m_keySteer < 0.0f) {
        m_keySteer = Approach(m_keySteer, 0.0f, out);
    } else if (std::abs(keySteer) < std::abs(m_keySteer)) {
        m_keySteer = Approach(m_keySteer, keySteer, out);
    } else {
        m_keySteer = Approach(m_keySteer, keySteer, in);
    }
    if (!canControl) {
        return;
    }
    steer = m_keySteer;
    if (keys) {
        // A game controller: the right trigger drives, the left one asks the other way (brakes while
        // rolling forward, then reverses, as S does), the left stick steers.
        throttle += Finite(Input::Axis(Gamepad::kDrive), 0.0f) - Finite(Input::Axis(Gamepad::kBrake), 0.0f);
        steer += Finite(Input::Axis(Gamepad::kStickX), 0.0f);
    }
    // A held brake with nothing asking forward is a pedal pressed the whole way: it stops the car, then
    // backs it up, so a car nosed into a kerb can always get out with the one button a phone shows.
    if (brakeHeld && throttle <= 0.0f) {
        m_brakeReverses = true;
        throttle = -1.0f;
    }
    throttle = std::clamp(throttle, -1.0f, 1.0f);
    steer = std::clamp(steer, -1.0f, 1.0f);
}

void VehicleController::OnPhysicsStep() {
    if (!EnsureWheels()) {
        return;
    }
    const float step = Time::PhysicsStepLength();
    float throttle = 0.0f;
    float steer = 0.0f;
    ReadControls(step, throttle, steer);
    const RigidBody* body = object().Get<RigidBody>();
    const float mass = body->mass();
    const float speed = ForwardSpeed();

    VehicleInput input;
    const float brake = mass * std::max(0.0f, Finite(braking, 9.0f));
    const float top = std::max(0.1f, Finite(topSpeed, 60.0f / 3.6f));
    const float back = std::max(0.1f, Finite(reverseSpeed, 5.0f));
    if (brakePressed && !(m_brakeReverses && speed <= kStandstillSpeed)) {
        input.brakeForce = brake;
    } else if (throttle * speed < 0.0f && std::abs(speed) > kStandstillSpeed) {
        // Asking the other way while still rolling brakes first, as a car's pedal does.
        input.brakeForce = brake * std::abs(throttle);
    } else if (engineRunning && throttle != 0.0f) {
        // Full force until close to the limit, then less and less: the car settles at its top speed.
        const float limit = throttle > 0.0f ? top : back;
        const float room = std::clamp((limit - std::abs(speed)) / (0.1f * limit), 0.0f, 1.0f);
        input.engineForce = throttle * mass * std::max(0.0f, Finite(acceleration, 4.0f)) * room;
    } else {
        input.brakeForce = mass * std::max(0.0f, Finite(rollingResistance, 1.0f));
    }

    // Whatever steers, less lock the faster the car goes, so a full turn at speed does not spin it.
    const float target = steer * LockAt(speed);
    const float turn = std::max(0.0f, Finite(steerRate, 150.0f)) * step;
    m_wheelAngle += std::clamp(target - m_wheelAngle, -turn, turn);
    input.steerAngle = glm::radians(m_wheelAngle);
    m_world->SetVehicleInput(m_vehicle, input);
}

void VehicleController::OnLateFrame() {
    for (std::size_t i = 0; i < kWheels; ++i) {
        SceneObject* model = wheelModels[i].get();
        Vec3 position;
        bool touching = false;
        if (model == nullptr || !WheelPosition(i, position, touching)) {
            continue;
        }
        const float angle = i < 2 ? m_wheelAngle : 0.0f;
        model->transform().SetPose(position,
                                   transform().rotation() * math::FromEuler(Vec3(0.0f, angle, 0.0f)));
    }
}
