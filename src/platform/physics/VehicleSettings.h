#pragma once

#include <cstddef>
#include <vector>

#include "platform/Math.h"

// One wheel of a vehicle: where its suspension meets the body (in the body's own space, +Z forward, +Y
// up), its size, and whether it steers and whether the engine drives it.
struct WheelSettings {
    Vec3 connection{0.0f};
    float radius = 0.35f;
    bool steered = false;
    bool driven = false;
};

// The suspension and grip of a vehicle. Stiffness and damping are per unit of the body's mass, so the
// same numbers suit a light and a heavy car: with four wheels the body sinks about g / (4 * stiffness)
// into its springs at rest.
struct VehicleSettings {
    std::vector<WheelSettings> wheels;
    float suspensionRest = 0.3f;    // spring length at rest, metres
    float suspensionTravel = 0.25f; // how far a spring may compress, metres
    float suspensionStiffness = 22.0f;
    float compressionDamping = 2.8f;
    float relaxationDamping = 4.2f;
    float grip = 1.6f;          // friction between tyre and ground
    float rollInfluence = 0.1f; // below 1 a hard turn rolls the body less, so it does not tip over
};

// What the driver asks of the wheels for the next steps. Forces are newtons summed over the wheels
// concerned; the steering angle is in radians, positive to the right.
struct VehicleInput {
    float engineForce = 0.0f; // shared by the driven wheels; negative drives backwards
    float brakeForce = 0.0f;  // shared by every wheel; it only ever slows the wheels
    float steerAngle = 0.0f;  // of the steered wheels
};

// Where a wheel is after the last step, in world space, and whether it stands on something.
struct WheelState {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool touching = false;
    float suspensionLength = 0.0f;
};
