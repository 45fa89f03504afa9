/*
 * Finds what changed between two ticks by comparing sorted lists of pair keys. BeginTick empties
 * the collecting buffers, the Add calls append to them in any order, and EndTick sorts them, looks
 * each pair up in the other tick's list and has Emit write the events. EndTick then turns the
 * collected keys into the finished tick, the state the next comparison reads. Forget edits only
 * that finished state, so pairs already collected for the running tick stay.
 */
#include "engine/physics/PairEvents.h"

#include <algorithm>

void PairEvents::BeginTick() {
    m_currentOverlaps.clear();
    m_pendingPoints.clear();
    m_currentContacts.clear();
}

void PairEvents::AddOverlap(std::uint32_t a, std::uint32_t b) {
    // Key puts the smaller slot in the high half, so (7, 3) and (3, 7) give the same key and
    // collapse into one in EndTick.
    m_currentOverlaps.push_back(Key(a, b));
}

void PairEvents::AddContactPoint(std::uint32_t a, std::uint32_t b, const PhysicsContactPoint& point) {
    m_pendingPoints.push_back(PendingPoint{Key(a, b), point});
}

void PairEvents::Emit(const IdOf& idOf, PhysicsEvent::Kind kind, std::uint64_t key, std::uint32_t firstPoint,
                      std::uint32_t count, std::vector<PhysicsEvent>& events,
                      std::vector<PhysicsContactPoint>& points) const {
    PhysicsEvent e;
    e.kind = kind;
    // Leaves and ends name pairs of the last tick, so `idOf` must still answer for their slots
    // unless Forget removed them.
    e.a = idOf(Lower(key));
    e.b = idOf(Higher(key));
    // Indexes the output array, so it is read before the points are copied there; `firstPoint`
    // indexes m_pendingPoints instead.
    e.firstPoint = static_cast<std::uint32_t>(points.size());
    e.pointCount = count;
    for (std::uint32_t i = firstPoint; i < firstPoint + count; ++i) {
        points.push_back(m_pendingPoints[i].point);
    }
    events.push_back(e);
}

void PairEvents::EndTick(const IdOf& idOf, std::vector<PhysicsEvent>& events,
                         std::vector<PhysicsContactPoint>& points) {
    events.clear();
    points.clear();
    // std::unique drops only adjacent duplicates, and the binary searches below need the same
    // order.
    std::sort(m_currentOverlaps.begin(), m_currentOverlaps.end());
    m_currentOverlaps.erase(std::unique(m_currentOverlaps.begin(), m_currentOverlaps.end()),
                            m_currentOverlaps.end());
    // Stable: the points of one pair keep the order they came in.
    std::stable_sort(m_pendingPoints.begin(), m_pendingPoints.end(),
                     [](const PendingPoint& x, const PendingPoint& y) { return x.key < y.key; });
    // Cuts the sorted points into one range per pair: keys K, K, L become {K, first 0, count 2}
    // and {L, first 2, count 1}.
    for (std::uint32_t i = 0; i < m_pendingPoints.size(); ++i) {
        if (m_currentContacts.empty() || m_currentContacts.back().key != m_pendingPoints[i].key) {
            m_currentContacts.push_back({m_pendingPoints[i].key, i, 0});
        }
        ++m_currentContacts.back().count;
    }

    const auto overlapsNow = [this](std::uint64_t k) {
        return std::binary_search(m_currentOverlaps.begin(), m_currentOverlaps.end(), k);
    };
    const auto touchesNow = [this](std::uint64_t k) {
        auto it = std::lower_bound(m_currentContacts.begin(), m_currentContacts.end(), k,
                                   [](const PairRange& r, std::uint64_t key) { return r.key < key; });
        return it != m_currentContacts.end() && it->key == k;
    };
    const auto overlappedBefore = [this](std::uint64_t k) {
        return std::binary_search(m_overlaps.begin(), m_overlaps.end(), k);
    };
    const auto touchedBefore = [this](std::uint64_t k) {
        return std::binary_search(m_contacts.begin(), m_contacts.end(), k);
    };

    // Ends first, so that a body moving from one volume into the next leaves before it enters.
    for (std::uint64_t k : m_overlaps) {
        if (!overlapsNow(k)) {
            Emit(idOf, PhysicsEvent::Kind::TriggerLeave, k, 0, 0, events, points);
        }
    }
    for (std::uint64_t k : m_contacts) {
        if (!touchesNow(k)) {
            Emit(idOf, PhysicsEvent::Kind::ContactEnd, k, 0, 0, events, points);
        }
    }
    for (std::uint64_t k : m_currentOverlaps) {
        if (!overlappedBefore(k)) {
            Emit(idOf, PhysicsEvent::Kind::TriggerEnter, k, 0, 0, events, points);
        }
    }
    for (const PairRange& r : m_currentContacts) {
        if (!touchedBefore(r.key)) {
            Emit(idOf, PhysicsEvent::Kind::ContactBegin, r.key, r.first, r.count, events, points);
        }
    }
    for (std::uint64_t k : m_currentOverlaps) {
        if (overlappedBefore(k)) {
            Emit(idOf, PhysicsEvent::Kind::TriggerStay, k, 0, 0, events, points);
        }
    }
    for (const PairRange& r : m_currentContacts) {
        if (touchedBefore(r.key)) {
            Emit(idOf, PhysicsEvent::Kind::ContactStay, r.key, r.first, r.count, events, points);
        }
    }

    // Must follow every comparison, since it overwrites the last tick. The old buffer goes back to
    // collecting and BeginTick clears it.
    m_overlaps.swap(m_currentOverlaps);
    m_contacts.clear();
    // Only the keys are kept: the ranges index m_pendingPoints, which the next BeginTick empties.
    for (const PairRange& r : m_currentContacts) {
        m_contacts.push_back(r.key);
    }
}

void PairEvents::Forget(std::uint32_t slot) {
    const auto involves = [slot](std::uint64_t key) { return Lower(key) == slot || Higher(key) == slot; };
    // remove_if keeps the remaining keys in order, so the lists stay sorted for the next EndTick.
    m_overlaps.erase(std::remove_if(m_overlaps.begin(), m_overlaps.end(), involves), m_overlaps.end());
    m_contacts.erase(std::remove_if(m_contacts.begin(), m_contacts.end(), involves), m_contacts.end());
}
