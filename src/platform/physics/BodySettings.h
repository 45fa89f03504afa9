#pragma once

#include <cstdint>

// How a body moves. Dynamic bodies are moved by the simulation (gravity, velocity, contacts); kinematic
// bodies stay exactly where their pose was last set and push dynamic bodies out of the way.
enum class BodyType { Dynamic, Kinematic };

// Freeze flags: a frozen axis keeps its position or rotation under the simulation. Setting the pose
// directly still moves it.
namespace BodyConstraints {
inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kFreezePositionX = 1u << 0;
inline constexpr std::uint32_t kFreezePositionY = 1u << 1;
inline constexpr std::uint32_t kFreezePositionZ = 1u << 2;
inline constexpr std::uint32_t kFreezeRotationX = 1u << 3;
inline constexpr std::uint32_t kFreezeRotationY = 1u << 4;
inline constexpr std::uint32_t kFreezeRotationZ = 1u << 5;
inline constexpr std::uint32_t kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ;
inline constexpr std::uint32_t kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ;
inline constexpr std::uint32_t kFreezeAll = kFreezePosition | kFreezeRotation;
} // namespace BodyConstraints

// The tunable part of a body. Drag slows the body by a factor 1 / (1 + drag * step) every step, so any
// non-negative drag is stable; a mass of zero or less is refused with a log line and replaced by a small
// positive mass.
struct BodySettings {
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    std::uint32_t constraints = BodyConstraints::kNone;
};
