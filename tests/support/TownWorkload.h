#pragma once

#include "platform/Math.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <cstdint>
#include <vector>

// The "town" frame-cost workload on any PhysicsWorld: N kinematic townspeople patrolling in a grid, a
// kinematic player circling the town, and N/4 static trigger zones, each centred on the start of every
// fourth townsperson's patrol. Bodies are placed by setting their poses; the only pairs are zone-body
// pairs. Frames run at a fixed 1/60 s and physics at 50 Hz, so frame f runs
// floor(5f/6) - floor(5(f-1)/6) ticks; every tick sets the poses of tick k, steps, and counts the
// zones' enter and leave events of that step. Every frame each townsperson also checks whether the
// player is nearer than 10 m. Shared by the benchmark and the test that checks its counts.
class TownWorkload {
public:
    static constexpr double kTick = 1.0 / 50.0;

    struct Counts {
        std::int64_t entered = 0;
        std::int64_t exited = 0;
        std::int64_t nearChecks = 0;
        std::int64_t triggerEvents() const { return entered + exited; }
    };

    // Builds the scene (ground, bodies at their tick-0 poses, zones) in `world`, which must be empty.
    TownWorkload(PhysicsWorld& world, int count) : m_world(world), m_count(count) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        const double half = (side - 1) * 0.5;
        ColliderSettings ground;
        ground.shape = ColliderShape::Box(Vec3(200.0f, 1.0f, 200.0f));
        ground.position = Vec3(0.0f, -0.5f, 0.0f);
        world.CreateCollider(ground);

        BodySettings kinematic;
        kinematic.type = BodyType::Kinematic;
        ColliderSettings capsule;
        capsule.shape = ColliderShape::Capsule(0.4f, 1.8f);
        for (int i = 0; i < count; ++i) {
            Person p;
            p.cx = (i % side - half) * 4.0;
            p.cz = (i / side - half) * 4.0;
            p.u0 = (i % 8) * 0.76;
            p.position = PersonAt(p, 0);
            p.body = world.CreateBody(kinematic, p.position, Quat(1.0f, 0.0f, 0.0f, 0.0f));
            capsule.body = p.body;
            world.CreateCollider(capsule);
            m_people.push_back(p);
        }
        m_playerPosition = PlayerAt(0);
        m_player = world.CreateBody(kinematic, m_playerPosition, Quat(1.0f, 0.0f, 0.0f, 0.0f));
        capsule.body = m_player;
        world.CreateCollider(capsule);

        ColliderSettings zone;
        zone.shape = ColliderShape::Box(Vec3(1.04f, 2.0f, 1.0f));
        zone.isSensor = true;
        for (int j = 0; j < count / 4; ++j) {
            const Person& host = m_people[static_cast<std::size_t>(4 * j)];
            zone.position = Vec3(static_cast<float>(host.cx), 1.0f, static_cast<float>(host.cz));
            const std::uint32_t slot = world.CreateCollider(zone).slot;
            if (m_isZone.size() <= slot) {
                m_isZone.resize(slot + 1, 0);
            }
            m_isZone[slot] = 1;
        }
    }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++m_frame;
            const std::int64_t ticks = (5 * m_frame) / 6 - (5 * (m_frame - 1)) / 6;
            for (std::int64_t t = 0; t < ticks; ++t) {
                Tick();
            }
            for (const Person& p : m_people) {
                if (glm::distance(p.position, m_playerPosition) < 10.0f) {
                    ++m_counts.nearChecks;
                }
            }
        }
    }

    const Counts& counts() const { return m_counts; }
    int count() const { return m_count; }
    std::int64_t ticks() const { return m_tick; }

private:
    struct Person {
        double cx = 0.0;
        double cz = 0.0;
        double u0 = 0.0;
        Vec3 position{0.0f};
        BodyId body;
    };

    static Vec3 PersonAt(const Person& p, std::int64_t tick) {
        const double u = std::fmod(p.u0 + 0.04 * static_cast<double>(tick), 6.0);
        const double s = u <= 3.0 ? u : 6.0 - u;
        return {static_cast<float>(p.cx - 1.5 + s), 1.0f, static_cast<float>(p.cz)};
    }

    static Vec3 PlayerAt(std::int64_t tick) {
        const double a = (5.0 / 15.5) * static_cast<double>(tick) / 50.0;
        return {static_cast<float>(15.5 * std::cos(a)), 1.0f, static_cast<float>(15.5 * std::sin(a))};
    }

    bool IsZone(std::uint32_t slot) const { return slot < m_isZone.size() && m_isZone[slot] != 0; }

    void Tick() {
        ++m_tick;
        const Quat identity(1.0f, 0.0f, 0.0f, 0.0f);
        for (Person& p : m_people) {
            p.position = PersonAt(p, m_tick);
            m_world.SetBodyPose(p.body, p.position, identity);
        }
        m_playerPosition = PlayerAt(m_tick);
        m_world.SetBodyPose(m_player, m_playerPosition, identity);
        m_world.Step(static_cast<float>(kTick));
        for (const PhysicsEvent& e : m_world.Events()) {
            const bool zone = IsZone(e.a.slot) || IsZone(e.b.slot);
            if (!zone) {
                continue;
            }
            if (e.kind == PhysicsEvent::Kind::TriggerEnter) {
                ++m_counts.entered;
            } else if (e.kind == PhysicsEvent::Kind::TriggerLeave) {
                ++m_counts.exited;
            }
        }
    }

    PhysicsWorld& m_world;
    int m_count;
    std::vector<Person> m_people;
    BodyId m_player;
    Vec3 m_playerPosition{0.0f};
    std::vector<char> m_isZone; // by collider slot
    std::int64_t m_frame = 0;
    std::int64_t m_tick = 0;
    Counts m_counts;
};
