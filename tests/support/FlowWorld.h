#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/data/TomlDataReader.h"
#include "engine/headless/HeadlessHost.h"
#include "flow/LevelKeys.h"
#include "flow/SceneNames.h"
#include "platform/Log.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"
#include "platform/data/DataReader.h"
#include "scenes/GameScenes.h"
#include "scenes/services/SingleInstances.h"

// The game's flow scenes on a headless host with a memory settings store and the headless audio device.
// Every scene is the real one except the first, which only creates the single-instance managers (the
// first-run defaults among them) without a consent screen, so a test opens the scene it is about at once.
class FlowWorld {
public:
    static constexpr std::array<float, 10> kAllowances = {240, 320, 200, 440, 380, 320, 440, 200, 220, 440};

    explicit FlowWorld(float frameStep = 1.0f / 64.0f) {
        Log::Clear();
        Services::Install<SettingsStore>(store);
        Services::Install<AudioDevice>(audio);
        Services::Install<DataReader>(std::make_shared<TomlDataReader>());
        host.emplace(frameStep);
        Runtime& rt = host->runtime();
        rt.AddSystem(*audio);
        rt.RegisterScene(flow::kSplash, flow::kSplashIndex, CreateSingleInstanceManagers);
        rt.RegisterScene(flow::kMenuLoading, flow::kMenuLoadingIndex, BuildMenuLoadingScene);
        rt.RegisterScene(flow::kMainMenu, flow::kMainMenuIndex,
                         [](Runtime& r) { r.CreateObject("MainMenuStandIn"); });
        rt.RegisterScene(flow::kLevelSelections, flow::kLevelSelectionsIndex, BuildLevelSelectionsScene);
        rt.RegisterScene(flow::kGameLoading, flow::kGameLoadingIndex, BuildGameLoadingScene);
        rt.RegisterScene(flow::kGameplay, flow::kGameplayIndex, BuildGameplayScene);
        rt.RegisterScene(flow::kLevelCompleted, flow::kLevelCompletedIndex, BuildLevelCompletedScene);
        rt.RegisterScene(flow::kLevelFailed, flow::kLevelFailedIndex, BuildLevelFailedScene);
        rt.OpenScene(flow::kSplashIndex);
        host->RunFrame();
    }
    ~FlowWorld() {
        host.reset(); // every OnDestroy runs while the services are still there
        Services::Install<DataReader>(nullptr);
        Services::Install<AudioDevice>(nullptr);
        Services::Install<SettingsStore>(nullptr);
    }

    Runtime& runtime() { return host->runtime(); }
    const std::string& scene() { return runtime().activeSceneName(); }

    // The progress keys of a fresh install: level 1 playable, the others locked, no best results.
    void WriteFirstRunDefaults() {
        for (int level = 1; level <= flow::kLevelCount; ++level) {
            store->WriteInt(flow::LevelKey(level, "Locked"), level == 1 ? 0 : 1);
            store->WriteFloat(flow::LevelKey(level, "Time"),
                              kAllowances[static_cast<std::size_t>(level - 1)]);
            store->WriteFloat(flow::LevelKey(level, "MaxCompletedTime"), 0.0f);
        }
    }

    // Loads a scene and runs the frame that builds it.
    void Open(std::string_view name) {
        runtime().OpenScene(name);
        host->RunFrame();
    }
    void Open(int buildIndex) {
        runtime().OpenScene(buildIndex);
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
};
