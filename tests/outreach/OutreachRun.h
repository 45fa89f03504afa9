#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/headless/HeadlessHost.h"
#include "engine/http/CurlHttpClient.h"
#include "engine/http/HttpImageFetcher.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/http/HttpClient.h"
#include "platform/http/ImageFetcher.h"
#include "support/RecordingSettingsStore.h"
#include "support/TempFolder.h"

// Runs of the game's outreach parts in one process, each on a fresh runtime with the real backends: a
// SQLite settings file in a temporary folder (kept from run to run, as an installation keeps it), the
// libcurl client and the image fetcher with its cache in that folder.
class OutreachRun : public ::testing::Test {
protected:
    ~OutreachRun() override { EndRun(); }

    // Starts a run whose only scene ("Test", index 0) is what `build` makes; the scene is loaded and its
    // first frame run.
    Runtime& NewRun(std::function<void(Runtime&)> build) {
        EndRun();
        recorder = std::make_shared<RecordingSettingsStore>(
            std::make_shared<SqliteSettingsStore>(SqliteSettingsStore::DefaultPath(dataDir)));
        Services::Install<SettingsStore>(recorder);
        host = std::make_unique<HeadlessHost>();
        auto http = std::make_shared<CurlHttpClient>();
        host->runtime().AddSystem(*http);
        Services::Install<HttpClient>(http);
        auto images = std::make_shared<HttpImageFetcher>(http, dataDir.path() / "image-cache");
        host->runtime().AddSystem(*images);
        Services::Install<ImageFetcher>(images);
        host->runtime().RegisterScene("Test", 0, std::move(build));
        host->runtime().LoadScene(0);
        host->RunFrame();
        return host->runtime();
    }

    // The runtime goes first (every OnDestroy runs), then the services, as in the game.
    void EndRun() {
        host.reset();
        Services::Clear();
        recorder.reset();
    }

    // Frames until `done` holds; false after `wallSeconds` of real time (the sockets are real). Paced,
    // each frame also waits its own length in real time, so that while a test waits for the local server
    // the game's clock cannot run ahead of it (a busy machine would otherwise let whole rotation periods
    // pass before a download lands).
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10.0, bool paced = false) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            host->RunFrame();
            if (paced) {
                std::this_thread::sleep_for(std::chrono::duration<double>(host->frameStep()));
            }
        }
        return true;
    }

    Runtime& rt() { return host->runtime(); }
    std::uint64_t frame() { return rt().time().frameNumber; }

    TempFolder dataDir{"fe-outreach"};
    std::unique_ptr<HeadlessHost> host;
    std::shared_ptr<RecordingSettingsStore> recorder;
};
