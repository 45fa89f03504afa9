#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"

#include <cmath>
#include <cstdint>
#include <vector>

// The "town" workload (see TownWorkload.h for the rules) as game code would build it: scene objects with
// kinematic RigidBody and CapsuleCollider components placed by setting their transforms in
// OnPhysicsStep, trigger BoxCollider zones counting OnBodyEnter and OnBodyLeave, and every townsperson
// checking its distance to the player in OnFrame. The runtime's own frame loop (60 frames and 50
// physics ticks a second under the headless host) decides how many ticks a frame runs. The runtime must
// have a physics world installed and added as a system.
class TownScene {
public:
    struct Counts {
        std::int64_t entered = 0;
        std::int64_t exited = 0;
        std::int64_t nearChecks = 0;
        std::int64_t ticks = 0;
        std::int64_t triggerEvents() const { return entered + exited; }
    };

    TownScene(Runtime& runtime, int count) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        const double half = (side - 1) * 0.5;
        // Added first, so its OnPhysicsStep advances the tick before anyone reads it.
        SceneObject& clockObject = runtime.CreateObject("TownClock");
        clockObject.Add<Clock>(&m_counts);

        SceneObject& ground = runtime.CreateObject("Ground");
        ground.transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground.Add<BoxCollider>()->SetSize(Vec3(200.0f, 1.0f, 200.0f));

        SceneObject& player = runtime.CreateObject("Player");
        player.SetTag("Player");
        player.transform().SetPosition(PlayerAt(0));
        AddCapsuleBody(player);
        player.Add<Walker>(&m_counts, nullptr, 0.0, 0.0, 0.0);

        for (int i = 0; i < count; ++i) {
            const double cx = (i % side - half) * 4.0;
            const double cz = (i / side - half) * 4.0;
            SceneObject& person = runtime.CreateObject("Townsperson");
            // Placed before the body joins the world, as a scene builder places its objects.
            person.transform().SetPosition(PersonAt(cx, cz, (i % 8) * 0.76, 0));
            AddCapsuleBody(person);
            person.Add<Walker>(&m_counts, &player.transform(), cx, cz, (i % 8) * 0.76);
            if (i % 4 == 0 && i / 4 < count / 4) {
                SceneObject& zone = runtime.CreateObject("Zone");
                zone.transform().SetPosition(Vec3(static_cast<float>(cx), 1.0f, static_cast<float>(cz)));
                BoxCollider* box = zone.Add<BoxCollider>();
                box->SetSize(Vec3(1.04f, 2.0f, 1.0f));
                box->SetSensor(true);
                zone.Add<Zone>(&m_counts);
            }
        }
    }

    const Counts& counts() const { return m_counts; }

    static Vec3 PersonAt(double cx, double cz, double u0, std::int64_t tick) {
        const double u = std::fmod(u0 + 0.04 * static_cast<double>(tick), 6.0);
        const double s = u <= 3.0 ? u : 6.0 - u;
        return {static_cast<float>(cx - 1.5 + s), 1.0f, static_cast<float>(cz)};
    }

    static Vec3 PlayerAt(std::int64_t tick) {
        const double a = (5.0 / 15.5) * static_cast<double>(tick) / 50.0;
        return {static_cast<float>(15.5 * std::cos(a)), 1.0f, static_cast<float>(15.5 * std::sin(a))};
    }

private:
    class Clock : public Component {
    public:
        explicit Clock(Counts* counts) : m_counts(counts) {}
        void OnPhysicsStep() override { ++m_counts->ticks; }

    private:
        Counts* m_counts;
    };

    // A townsperson (with the player's transform to watch) or, without one, the player itself.
    class Walker : public Component {
    public:
        Walker(Counts* counts, const Transform* player, double cx, double cz, double u0)
            : m_counts(counts), m_player(player), m_cx(cx), m_cz(cz), m_u0(u0) {}
        void OnCreate() override { Place(0); }
        void OnPhysicsStep() override { Place(m_counts->ticks); }
        void OnFrame() override {
            if (m_player != nullptr && glm::distance(transform().position(), m_player->position()) < 10.0f) {
                ++m_counts->nearChecks;
            }
        }

    private:
        void Place(std::int64_t tick) {
            transform().SetPosition(m_player != nullptr ? PersonAt(m_cx, m_cz, m_u0, tick) : PlayerAt(tick));
        }
        Counts* m_counts;
        const Transform* m_player;
        double m_cx;
        double m_cz;
        double m_u0;
    };

    class Zone : public Component {
    public:
        explicit Zone(Counts* counts) : m_counts(counts) {}
        void OnBodyEnter(Collider&) override { ++m_counts->entered; }
        void OnBodyLeave(Collider&) override { ++m_counts->exited; }

    private:
        Counts* m_counts;
    };

    static void AddCapsuleBody(SceneObject& object) {
        object.Add<RigidBody>()->SetKinematic(true);
        CapsuleCollider* capsule = object.Add<CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
    }

    Counts m_counts;
};
