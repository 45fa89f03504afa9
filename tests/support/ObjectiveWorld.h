#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/physics/BulletPhysicsWorld.h"
#include "flow/LevelKeys.h"
#include "flow/LevelManager.h"
#include "platform/Log.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "player/PlayerController.h"
#include "scenes/services/AudioManagers.h"

// A small level scene on a headless host with a real Bullet world and a memory settings store:
// "ScriptManager" with the level manager and the walking controller, the ten level roots (each with
// "SpawnPoint", "TriggerPoint" and three step arrows, the first on), the two parents, and helpers for a
// player body, the car and trigger volumes. Tests add the pieces they are about, then call Start.
class ObjectiveWorld : public ::testing::Test {
protected:
    static constexpr float kAllowance = 300.0f;

    ObjectiveWorld() {
        Log::Clear();
        Services::Install<SettingsStore>(store);
        Services::Install<PhysicsWorld>(physics);
        Services::Install<AudioDevice>(audio);
        host = std::make_unique<HeadlessHost>(1.0f / 60.0f);
        host->runtime().AddSystem(*physics);
        host->runtime().AddSystem(*audio);
    }
    ~ObjectiveWorld() override {
        host.reset();
        Services::Install<AudioDevice>(nullptr);
        Services::Install<PhysicsWorld>(nullptr);
        Services::Install<SettingsStore>(nullptr);
    }

    Runtime& rt() { return host->runtime(); }

    // Removes every object and the stored keys, for the next case of a table.
    void TearDownScene() {
        for (SceneObject* root : rt().Roots()) {
            DestroyNow(*root);
        }
        audio->ClearRecord();
        store = std::make_shared<MemorySettingsStore>();
        Services::Install<SettingsStore>(store);
        Log::Clear();
        manager = nullptr;
        controller = nullptr;
        host->RunFrame();
    }

    // The level manager of `level`, its scene built but not yet started.
    LevelManager& Build(int level) {
        store->WriteInt("CurrentLevel", level);
        for (int n = 1; n <= LevelManager::kLevels; ++n) {
            store->WriteFloat(flow::LevelKey(n, "Time"), kAllowance);
        }
        SceneObject& holder = rt().CreateObject("ScriptManager");
        manager = holder.Add<LevelManager>();
        controller = holder.Add<PlayerController>();
        SceneObject& levels = rt().CreateObject("Levels");
        for (int n = 1; n <= LevelManager::kLevels; ++n) {
            SceneObject& root = rt().CreateObject("Level" + std::to_string(n), &levels);
            rt().CreateObject("SpawnPoint", &root).transform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
            rt().CreateObject("TriggerPoint", &root);
            SceneObject& arrows = rt().CreateObject("Arrows", &root);
            for (int a = 0; a < 3; ++a) {
                rt().CreateObject("Arrow" + std::to_string(a), &arrows).SetActivated(a == 0);
            }
            root.SetActivated(false);
            manager->Level[static_cast<std::size_t>(n - 1)] = &root;
        }
        manager->DadPlayer = &rt().CreateObject("DadPlayer");
        manager->MomPlayer = &rt().CreateObject("MomPlayer");
        for (SceneObject* parent : {manager->DadPlayer.get(), manager->MomPlayer.get()}) {
            parent->SetActivated(false);
        }
        controller->Dad = manager->DadPlayer;
        controller->Mom = manager->MomPlayer;
        return *manager;
    }
    // The game's music and sound managers ("SoundManager" with the game's clips) on the headless device.
    void WithSounds() { CreateAudioManagers(rt()); }
    // How many times the clip of that name (GameSounds's names) has started in this scene.
    int Played(std::string_view clip) {
        int count = 0;
        for (const HeadlessAudioDevice::PlayRecord& record : audio->Played()) {
            count += record.clip == clip ? 1 : 0;
        }
        return count;
    }
    // Whether every voice of that clip has ended.
    bool Ended(std::string_view clip) {
        for (const HeadlessAudioDevice::PlayRecord& record : audio->Played()) {
            if (record.clip == clip && !record.endTime) {
                return false;
            }
        }
        return true;
    }

    // Runs the first frames: every component starts, the level is set up.
    void Start() { host->RunFrames(2); }

    SceneObject& Root(int level) { return *manager->Level[static_cast<std::size_t>(level - 1)]; }
    SceneObject& Arrow(int level, int index) { return *Root(level).FindChild("Arrows")->child(index); }
    bool ArrowsOn(int level, std::initializer_list<bool> expected) {
        int i = 0;
        for (bool on : expected) {
            if (Arrow(level, i++).IsActivatedSelf() != on) {
                return false;
            }
        }
        return true;
    }

    // A trigger volume of `size` at `at`, with a marker child "Glow" (the first child).
    SceneObject& Volume(const std::string& name, const Vec3& at, const Vec3& size = Vec3(2.0f),
                        SceneObject* parent = nullptr, const std::string& tag = "Untagged") {
        SceneObject& o = rt().CreateObject(name, parent);
        o.SetTag(tag);
        o.transform().SetPosition(at);
        BoxCollider* box = o.Add<BoxCollider>();
        box->SetSize(size);
        box->SetSensor(true);
        rt().CreateObject("Glow", &o);
        return o;
    }
    // A plain object standing for a widget or a prop, active or not.
    SceneObject& Thing(const std::string& name, bool active = false, SceneObject* parent = nullptr) {
        SceneObject& o = rt().CreateObject(name, parent);
        o.SetActivated(active);
        return o;
    }
    // A body that floats where it is put (no gravity), tagged `tag`.
    SceneObject& Body(const std::string& name, const Vec3& at, const std::string& tag = "Player") {
        SceneObject& o = rt().CreateObject(name);
        o.SetTag(tag);
        o.transform().SetPosition(at);
        o.Add<RigidBody>()->SetUsesGravity(false);
        o.Add<CapsuleCollider>()->SetRadius(0.3f);
        return o;
    }
    // The player car "PlayerCar" tagged "Player" (floating, no gravity) with a disabled vehicle
    // controller: playerCar is its child "CarBody", whose child 1 "BodyCollider" carries its box.
    SceneObject& Car(const Vec3& at) {
        SceneObject& car = rt().CreateObject("PlayerCar");
        car.SetTag("Player");
        car.transform().SetPosition(at);
        RigidBody* body = car.Add<RigidBody>();
        body->SetUsesGravity(false);
        body->SetKinematic(true);
        car.Add<VehicleController>()->SetEnabled(false);
        SceneObject& shell = rt().CreateObject("CarBody", &car);
        rt().CreateObject("Chassis", &shell);
        rt().CreateObject("BodyCollider", &shell).Add<BoxCollider>()->SetSize(Vec3(1.8f, 1.4f, 4.0f));
        manager->mainPlayerCar = &car;
        manager->playerCar = &shell;
        return car;
    }
    // Moves a body and runs a few frames, so that the physics reports what it now overlaps.
    void MoveTo(SceneObject& body, const Vec3& at) {
        body.transform().SetPosition(at);
        host->RunFrames(3);
    }
    float StoredResult(int level) { return Settings::ReadFloat(flow::LevelKey(level, "CompleteTime")); }
    bool Completed(int level) { return Settings::Stored(flow::LevelKey(level, "CompleteTime")); }

    std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>();
    std::shared_ptr<BulletPhysicsWorld> physics = std::make_shared<BulletPhysicsWorld>();
    std::shared_ptr<HeadlessAudioDevice> audio = std::make_shared<HeadlessAudioDevice>();
    std::unique_ptr<HeadlessHost> host;
    LevelManager* manager = nullptr;
    PlayerController* controller = nullptr;
};
