#pragma once

#include <cstdint>

// The 32 collision layers. Every collider sits on one layer; two colliders interact (contacts, trigger
// reports) only if the world's collision matrix lets their layers meet, and a query sees a collider
// only if the query's mask has the collider's layer bit. Layer numbers outside 0..31 are refused with a
// log line by whoever receives them.
class PhysicsLayers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;

    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    // What a query sees unless told otherwise: every layer but "ignore raycast".
    static constexpr std::uint32_t kDefaultCastLayers = kAllLayers & ~(1u << kIgnoreRaycast);

    static constexpr bool IsValid(int layer) { return layer >= 0 && layer < kCount; }
    static constexpr std::uint32_t Mask(int layer) { return IsValid(layer) ? (1u << layer) : 0u; }

    // Forwarded to the installed physics world; without one, SetCollision does nothing and GetCollision
    // reads true (the matrix starts with every pair of layers meeting).
    static void SetCollision(int layerA, int layerB, bool collide);
    static bool GetCollision(int layerA, int layerB);
};
