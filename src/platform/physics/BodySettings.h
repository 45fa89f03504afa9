#pragma once

#include <cstdint>

// How a body moves. Dynamic bodies are moved by the simulation (gravity, velocity, contacts); kinematic
// bodies stay exactly where their pose was last set and push dynamic bodies out of the way.
enum class BodyType { Dynamic, Kinematic };

// Freeze flags: a frozen axis keeps its position or rotation under the simulation. Setting the pose
// directly still moves it.
namespace BodyConstraints {
inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kLockMoveX = 1u << 0;
inline constexpr std::uint32_t kLockMoveY = 1u << 1;
inline constexpr std::uint32_t kLockMoveZ = 1u << 2;
inline constexpr std::uint32_t kLockTurnX = 1u << 3;
inline constexpr std::uint32_t kLockTurnY = 1u << 4;
inline constexpr std::uint32_t kLockTurnZ = 1u << 5;
inline constexpr std::uint32_t kLockMove = kLockMoveX | kLockMoveY | kLockMoveZ;
inline constexpr std::uint32_t kLockTurn = kLockTurnX | kLockTurnY | kLockTurnZ;
inline constexpr std::uint32_t kLockAll = kLockMove | kLockTurn;
} // namespace BodyConstraints

// The tunable part of a body. Drag slows the body by a factor 1 / (1 + drag * step) every step, so any
// non-negative drag is stable; a mass of zero or less is refused with a log line and replaced by a small
// positive mass.
struct BodySettings {
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool usesGravity = true;
    std::uint32_t constraints = BodyConstraints::kNone;
};
