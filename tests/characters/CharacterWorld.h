#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/CollisionDetector.h"
#include "characters/PlayerStrike.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/navigation/DetourNavigationWorld.h"
#include "engine/physics/BulletPhysicsWorld.h"
#include "flow/LevelManager.h"
#include "platform/Log.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/animation/Animation.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/PlayerController.h"
#include "scenes/art/CharacterFigures.h"
#include "scenes/gameplay/PlayerRig.h"
#include "support/RecordingSettingsStore.h"

// A small street on the real backends (and the headless sound device): a 60 m square of ground (tagged
// "ground", walkable for the navigation mesh), the father's figure with his blows and contact detector at the
// origin facing +Z, and "ScriptManager" with a disabled level manager (only its level number and its end
// sequences are used) and the walking controller. The result scenes are stand-ins, so a test sees which one
// loads.
class CharacterWorld : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    CharacterWorld() {
        Log::Clear();
        Random::Seed(7);
        Services::Install<SettingsStore>(store);
        Services::Install<PhysicsWorld>(physics);
        Services::Install<NavigationWorld>(navigation);
        Services::Install<AudioDevice>(audio);
        host = std::make_unique<HeadlessHost>(kStep);
        rt().AddSystem(*audio);
        rt().AddSystem(*physics);
        rt().AddSystem(*navigation);
        rt().RegisterScene("Street", 0, [this](Runtime&) { BuildStreet(); });
        rt().RegisterScene("levelCompleted", 6, [](Runtime& r) { r.CreateObject("CompletedStandIn"); });
        rt().RegisterScene("levelFailed", 7, [](Runtime& r) { r.CreateObject("FailedStandIn"); });
        rt().OpenScene("Street");
        host->RunFrame();
    }
    // Loads the street again (after a result scene): a new player, level manager and controller.
    void ReloadStreet() {
        rt().OpenScene("Street");
        host->RunFrame();
    }
    void BuildStreet() {
        SceneObject& ground = rt().CreateObject("Ground");
        ground.SetTag("ground");
        ground.transform().SetPosition(Vec3(0, -0.5f, 0));
        ground.Add<BoxCollider>()->SetSize(Vec3(60, 1, 60));
        ground.Add<NavMeshSource>()->size = Vec3(60, 1, 60);

        player = &rt().CreateObject("DadPlayer");
        scenes::BuildPlayerFigure(rt(), *player, Vec4(0, 0, 1, 1), Vec4(0.2f), 1.0f);
        strike = &scenes::AddPlayerStrike(rt(), *player);
        player->Add<CollisionDetector>();

        SceneObject& scriptManager = rt().CreateObject("ScriptManager");
        scriptManager.SetActivated(false);
        levels = scriptManager.Add<LevelManager>();
        levels->SetEnabled(false);
        controller = scriptManager.Add<PlayerController>();
        controller->Dad = player;
        controller->Mom = player;
        controller->PlayerBody = player;
        scriptManager.SetActivated(true);
        levels->CurrentLevel = 5;
    }
    ~CharacterWorld() override {
        host.reset();
        Services::Install<AudioDevice>(nullptr);
        Services::Install<NavigationWorld>(nullptr);
        Services::Install<PhysicsWorld>(nullptr);
        Services::Install<SettingsStore>(nullptr);
    }

    Runtime& rt() { return host->runtime(); }
    double Now() { return rt().time().time; }
    std::string Scene() { return rt().activeSceneName(); }

    static std::string Clip(const SceneObject& object) {
        const Animation* animation = object.Get<Animation>();
        return animation ? animation->currentClipName() : std::string();
    }
    static bool Open(const SceneObject& limb) {
        const Collider* collider = limb.Get<Collider>();
        return collider && collider->enabled();
    }
    static void Place(SceneObject& object, const Vec3& at, float heading = 0.0f) {
        object.transform().SetPose(at, math::FromEuler(Vec3(0, heading, 0)));
    }
    // Runs frames until `done` holds (true) or `seconds` of game time have passed (false).
    template <class Done> bool RunUntil(Done done, double seconds) {
        const double end = Now() + seconds;
        while (!done()) {
            if (Now() >= end) {
                return false;
            }
            host->RunFrame();
        }
        return true;
    }
    // How many times the clip of that name (GameSounds's names) has started.
    int Played(std::string_view clip) const {
        int count = 0;
        for (const HeadlessAudioDevice::PlayRecord& record : audio->Played()) {
            count += record.clip == clip ? 1 : 0;
        }
        return count;
    }
    int Writes(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : store->writes()) {
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<RecordingSettingsStore> store =
        std::make_shared<RecordingSettingsStore>(std::make_shared<MemorySettingsStore>());
    std::shared_ptr<BulletPhysicsWorld> physics = std::make_shared<BulletPhysicsWorld>();
    std::shared_ptr<DetourNavigationWorld> navigation = std::make_shared<DetourNavigationWorld>();
    std::shared_ptr<HeadlessAudioDevice> audio = std::make_shared<HeadlessAudioDevice>();
    std::unique_ptr<HeadlessHost> host; // goes first: its bodies and agents leave living worlds
    SceneObject* player = nullptr;
    PlayerStrike* strike = nullptr;
    LevelManager* levels = nullptr;
    PlayerController* controller = nullptr;
};
