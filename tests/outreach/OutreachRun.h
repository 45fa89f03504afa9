#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/headless/HeadlessHost.h"
#include "engine/http/HttpImageFetcher.h"
#include "engine/http_curl/CurlHttpClient.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/http/HttpClient.h"
#include "platform/http/ImageFetcher.h"
#include "support/RecordingSettingsStore.h"
#include "support/ScriptedHttpClient.h"
#include "support/TempFolder.h"

// Runs of the game's outreach parts in one process, each on a fresh runtime with the real backends: a
// SQLite settings file in a temporary folder (kept from run to run, as an installation keeps it), the
// libcurl client and the image fetcher with its cache in that folder. A fixture that sets
// `scriptedHttp` gets that client instead of libcurl (the same one in every run, as a server outlives the
// game's runs): its answers come at the frames it is told, whatever the machine's speed.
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
        std::shared_ptr<HttpClient> http = scriptedHttp;
        if (scriptedHttp) {
            host->runtime().AddSystem(*scriptedHttp);
        } else {
            auto curl = std::make_shared<CurlHttpClient>();
            host->runtime().AddSystem(*curl);
            http = curl;
        }
        Services::Install<HttpClient>(http);
        // Pictures decode inside the frame their bytes land in, so rotations count frames, not machine speed.
        auto images = std::make_shared<HttpImageFetcher>(http, dataDir.path() / "image-cache",
                                                         HttpImageFetcher::kDefaultMemoryBudget, nullptr, 0);
        host->runtime().AddSystem(*images);
        Services::Install<ImageFetcher>(images);
        host->runtime().RegisterScene("Test", 0, std::move(build));
        host->runtime().OpenScene(0);
        host->RunFrame();
        return host->runtime();
    }

    // The runtime goes first (every OnDestroy runs), then the services, as in the game.
    void EndRun() {
        host.reset();
        Services::Clear();
        recorder.reset();
    }

    // Frames until `done` holds; false after `wallSeconds` of real time, for runs on the real client
    // (its sockets and files are real). On the scripted client `done` comes at a frame the answers fix.
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 60.0) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            host->RunFrame();
        }
        return true;
    }

    Runtime& rt() { return host->runtime(); }
    std::uint64_t frame() { return rt().time().frameNumber; }

    std::shared_ptr<ScriptedHttpClient> scriptedHttp;
    TempFolder dataDir{"fe-outreach"};
    std::unique_ptr<HeadlessHost> host;
    std::shared_ptr<RecordingSettingsStore> recorder;
};
