#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/headless/HeadlessHost.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "support/RecordingSettingsStore.h"
#include "support/TempFolder.h"

// A fixture for runs of the game in one process: a temporary data folder with a real SQLite settings
// file, and runs that each start on a fresh runtime and a store reopened on that file, as a new process
// would. `writes()` is what game code wrote in the current run; `entries` lists every scene built in it
// with the frame that built it (frame 1 is a run's first frame).
struct SceneEntry {
    std::string scene;
    std::uint64_t frame;
    bool operator==(const SceneEntry&) const = default;
};

inline void PrintTo(const SceneEntry& entry, std::ostream* out) {
    *out << entry.scene << "@" << entry.frame;
}

class GameRun : public ::testing::Test {
protected:
    ~GameRun() override { EndRun(); }

    // Ends the current run in order (the store saves as it closes), then opens the store again and
    // starts a runtime on which `registerScenes` registers the scenes. Nothing is loaded yet.
    template <class Register> Runtime& NewRun(Register registerScenes, float frameStep = 1.0f / 60.0f) {
        EndRun();
        recorder = std::make_shared<RecordingSettingsStore>(
            std::make_shared<SqliteSettingsStore>(SqliteSettingsStore::DefaultPath(dataDir)));
        Services::Install<SettingsStore>(recorder);
        host = std::make_unique<HeadlessHost>(frameStep);
        Runtime& rt = host->runtime();
        entries.clear();
        rt.SetSceneEnteredListener([this](const std::string& name) {
            // Called while the load is applied, before the frame's clock moves on.
            entries.push_back({name, host->runtime().time().frameNumber + 1});
        });
        registerScenes(rt);
        return rt;
    }

    // The runtime is gone (every OnDestroy ran) before the store closes, as in the game.
    void EndRun() {
        host.reset();
        recorder.reset();
        Services::Clear();
    }

    Runtime& rt() { return host->runtime(); }
    const std::vector<std::string>& writes() const { return recorder->writes(); }
    std::uint64_t frame() { return rt().time().frameNumber; }

    TempFolder dataDir{"fe-flow"};
    std::unique_ptr<HeadlessHost> host;
    std::shared_ptr<RecordingSettingsStore> recorder;
    std::vector<SceneEntry> entries;
};
