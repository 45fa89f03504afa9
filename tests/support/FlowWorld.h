#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/headless/HeadlessHost.h"
#include "flow/LevelKeys.h"
#include "platform/Log.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Runtime.h"
#include "platform/Sequence.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "scenes/AudioManagers.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneNames.h"

// The game's flow scenes on a headless host with a memory settings store and the headless audio device.
// The level selection, gameplay and result scenes are the real ones; the splash scene only creates the
// audio managers, and the loading scenes and the main menu are stand-ins that keep the road's timing
// (menu loading: index 2 after 2 s; loading: time scale 1, index 5 after 1 s + 1 s).
class FlowWorld {
public:
    static constexpr std::array<float, 10> kAllowances = {240, 320, 200, 440, 380, 320, 440, 200, 220, 440};

    explicit FlowWorld(float frameStep = 1.0f / 64.0f) {
        Log::Clear();
        Services::Install<SettingsStore>(store);
        Services::Install<AudioDevice>(audio);
        host.emplace(frameStep);
        Runtime& rt = host->runtime();
        rt.AddSystem(*audio);
        rt.RegisterScene(scenes::kSplash, scenes::kSplashIndex, [](Runtime& r) { CreateAudioManagers(r); });
        rt.RegisterScene(scenes::kMenuLoading, scenes::kMenuLoadingIndex,
                         [](Runtime& r) { r.CreateObject("MenuLoader").AddComponent<Loader>(2); });
        rt.RegisterScene(scenes::kMainMenu, scenes::kMainMenuIndex,
                         [](Runtime& r) { r.CreateObject("MainMenuStandIn"); });
        rt.RegisterScene(scenes::kLevelSelections, scenes::kLevelSelectionsIndex, BuildLevelSelectionsScene);
        rt.RegisterScene(scenes::kGameLoading, scenes::kGameLoadingIndex,
                         [](Runtime& r) { r.CreateObject("GameLoader").AddComponent<Loader>(5); });
        rt.RegisterScene(scenes::kGameplay, scenes::kGameplayIndex, BuildGameplayScene);
        rt.RegisterScene(scenes::kLevelCompleted, scenes::kLevelCompletedIndex, BuildLevelCompletedScene);
        rt.RegisterScene(scenes::kLevelFailed, scenes::kLevelFailedIndex, BuildLevelFailedScene);
        rt.LoadScene(scenes::kSplashIndex);
        host->RunFrame();
    }
    ~FlowWorld() {
        host.reset(); // every OnDestroy runs while the services are still there
        Services::Install<AudioDevice>(nullptr);
        Services::Install<SettingsStore>(nullptr);
    }

    Runtime& runtime() { return host->runtime(); }
    const std::string& scene() { return runtime().activeSceneName(); }

    // The progress keys of a fresh install: level 1 playable, the others locked, no best results.
    void WriteFirstRunDefaults() {
        for (int level = 1; level <= flow::kLevelCount; ++level) {
            store->SetInt(flow::LevelKey(level, "Locked"), level == 1 ? 0 : 1);
            store->SetFloat(flow::LevelKey(level, "Time"), kAllowances[static_cast<std::size_t>(level - 1)]);
            store->SetFloat(flow::LevelKey(level, "MaxCompletedTime"), 0.0f);
        }
    }

    // Loads a scene and runs the frame that builds it.
    void Open(std::string_view name) {
        runtime().LoadScene(name);
        host->RunFrame();
    }
    void Open(int buildIndex) {
        runtime().LoadScene(buildIndex);
        host->RunFrame();
    }

    // Runs frames until the active scene is `name` (true) or `seconds` of real time have passed.
    bool RunUntilScene(std::string_view name, double seconds) {
        const double end = runtime().time().realTime + seconds;
        while (runtime().activeSceneName() != name && runtime().time().realTime < end) {
            host->RunFrame();
        }
        return runtime().activeSceneName() == name;
    }

    std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>();
    std::shared_ptr<HeadlessAudioDevice> audio = std::make_shared<HeadlessAudioDevice>();
    std::optional<HeadlessHost> host;

private:
    // Stand-in for the loading scenes: time scale 1, then the scene at `target` 2 s later.
    class Loader : public Component {
    public:
        explicit Loader(int target) : m_target(target) {}
        void OnStart() override {
            Time::SetTimeScale(1.0f);
            StartSequence(WaitForLoading());
        }

    private:
        Sequence WaitForLoading() {
            co_await Wait(1.0f);
            co_await Wait(1.0f);
            Scenes::Load(m_target);
        }
        int m_target;
    };
};
