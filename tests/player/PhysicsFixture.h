/*
 * Gives each test a physics world and a headless runtime of its own. The constructor registers the
 * world as the PhysicsWorld service, then builds the host and adds the same world to its runtime
 * as a system; tests fill the scene through Box and rt(), then run frames on the host.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/headless/HeadlessHost.h"
#include "engine/physics/BulletPhysicsWorld.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

// A headless host with a real Bullet world installed and stepping in its frames.
class PhysicsFixture : public ::testing::Test {
protected:
    explicit PhysicsFixture(float frameStep = 1.0f / 60.0f) {
        Log::Clear();
        Services::Install<PhysicsWorld>(world);
        host = std::make_unique<HeadlessHost>(frameStep);
        host->runtime().AddSystem(*world);
    }
    ~PhysicsFixture() override {
        // The host goes first, so its scene is torn down while the world is still registered and
        // alive.
        host.reset();
        Services::Install<PhysicsWorld>(nullptr);
    }

    Runtime& rt() { return host->runtime(); }

    // A static box of `size` centred at `center`.
    SceneObject& Box(const std::string& name, const Vec3& center, const Vec3& size,
                     const std::string& tag = "Untagged", SceneObject* parent = nullptr) {
        SceneObject& o = rt().CreateObject(name, parent);
        o.SetTag(tag);
        o.transform().SetPosition(center);
        o.Add<BoxCollider>()->SetSize(size);
        return o;
    }

    // Default initialisers run before the constructor body, so the world exists by the time it is
    // installed.
    std::shared_ptr<BulletPhysicsWorld> world = std::make_shared<BulletPhysicsWorld>();
    std::unique_ptr<HeadlessHost> host;
};
