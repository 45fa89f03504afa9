#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

// The trigger and contact bookkeeping of the physics world, free of any physics library: each tick it is
// given the trigger pairs that overlap and the contact points of the solid pairs that touch, and it
// writes the events of PhysicsWorld::Step by comparing them with the tick before.
//
// Colliders are numbered by slot. A pair is unordered; its events name the lower slot as `a`, and a
// contact point's normal is the one the lower slot sees (pointing from b towards a). Within a tick the
// events come in this order, each group sorted by (lower slot, higher slot):
//   trigger leaves, contact ends, trigger enters, contact begins, trigger stays, contact stays.
// Contact begins and stays carry the pair's points of the tick, in the order they were added.
class PairEvents {
public:
    using IdOf = std::function<ColliderId(std::uint32_t slot)>;

    // Starts collecting a tick's pairs.
    void BeginTick();
    // A trigger pair that overlaps in this tick; the same pair may be added more than once.
    void AddOverlap(std::uint32_t a, std::uint32_t b);
    // One contact point of a solid pair that touches in this tick; `a` and `b` must differ.
    void AddContactPoint(std::uint32_t a, std::uint32_t b, const PhysicsContactPoint& point);
    // Writes the tick's events into `events` and their points into `points` (both cleared first), with
    // the collider handles `idOf` gives for the slots. This tick becomes the one the next compares with.
    void EndTick(const IdOf& idOf, std::vector<PhysicsEvent>& events,
                 std::vector<PhysicsContactPoint>& points);
    // Forgets every pair of `slot` from the last tick: it neither ends nor stays next tick, and begins
    // afresh if it is still there (a destroyed collider, or one whose settings changed).
    void Forget(std::uint32_t slot);

    // The pairs of the last finished tick, as (lower slot << 32 | higher slot), sorted.
    const std::vector<std::uint64_t>& overlaps() const { return m_overlaps; }
    const std::vector<std::uint64_t>& contacts() const { return m_contacts; }

    static std::uint64_t Key(std::uint32_t a, std::uint32_t b) {
        return a < b ? (static_cast<std::uint64_t>(a) << 32) | b : (static_cast<std::uint64_t>(b) << 32) | a;
    }
    static std::uint32_t Lower(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
    static std::uint32_t Higher(std::uint64_t key) { return static_cast<std::uint32_t>(key & 0xFFFFFFFFu); }

private:
    struct PendingPoint {
        std::uint64_t key = 0;
        PhysicsContactPoint point;
    };
    struct PairRange {
        std::uint64_t key = 0;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    void Emit(const IdOf& idOf, PhysicsEvent::Kind kind, std::uint64_t key, std::uint32_t firstPoint,
              std::uint32_t count, std::vector<PhysicsEvent>& events,
              std::vector<PhysicsContactPoint>& points) const;

    // The last finished tick, sorted pair keys.
    std::vector<std::uint64_t> m_overlaps;
    std::vector<std::uint64_t> m_contacts;
    // The tick being collected; kept between ticks so that a step does not allocate.
    std::vector<std::uint64_t> m_currentOverlaps;
    std::vector<PendingPoint> m_pendingPoints;
    std::vector<PairRange> m_currentContacts;
};
