#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/headless/HeadlessHost.h"
#include "engine/headless/RecordingOverlaySurface.h"
#include "outreach/AdsInappManager.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "support/ScriptedPrimaryAdNetwork.h"
#include "support/ScriptedSecondaryAdNetwork.h"

// A manager on the headless clock with both scripted networks (each optional), the recording overlay,
// and short ids: interstitial slots i1 to i3, banners b1 and b2, app-open o1 and o2, rewarded r1, the
// secondary placements "video" and "rewardedVideo".
class AdsFixture : public ::testing::Test {
protected:
    // Declared before the host, so they outlive the runtime that points at them.
    std::shared_ptr<ScriptedPrimaryAdNetwork> primary = std::make_shared<ScriptedPrimaryAdNetwork>();
    std::shared_ptr<ScriptedSecondaryAdNetwork> secondary = std::make_shared<ScriptedSecondaryAdNetwork>();
    std::shared_ptr<RecordingOverlaySurface> overlay = std::make_shared<RecordingOverlaySurface>();
    HeadlessHost host;
    Runtime& rt = host.runtime();
    AdsInappManager* manager = nullptr;

    void SetUp() override { Log::Clear(); }
    void TearDown() override { Services::Clear(); }

    struct Options {
        bool withPrimary = true;
        bool withSecondary = true;
        bool usingRewardedAd = false;
        bool usingBannerAd = true;
    };

    // Creates the manager and runs the frame of its scene start.
    void Start(Options options) {
        Services::Install<OverlaySurface>(overlay);
        rt.AddSystem(*overlay);
        if (options.withPrimary) {
            Services::Install<PrimaryAdNetwork>(primary);
            rt.AddSystem(*primary);
        }
        if (options.withSecondary) {
            Services::Install<SecondaryAdNetwork>(secondary);
            rt.AddSystem(*secondary);
        }
        manager = rt.CreateObject("AdsInappManager").Add<AdsInappManager>();
        manager->primaryBannerID = "b1";
        manager->primaryBanner2ID = "b2";
        manager->primaryRewardedID = "r1";
        manager->primaryAppOpenAdID = "o1";
        manager->primaryAppOpenAd2ID = "o2";
        manager->primaryInterstitialID1 = "i1";
        manager->primaryInterstitialID2 = "i2";
        manager->primaryInterstitialID3 = "i3";
        manager->secondaryGameId = "game-1";
        manager->secondaryInterStitialId = "video";
        manager->secondaryRewardedId = "rewardedVideo";
        manager->usingRewardedAd = options.usingRewardedAd;
        manager->usingBannerAd = options.usingBannerAd;
        manager->LoadingAd = Picture(8, 4);
        manager->NoAdAvailable = Picture(4, 8);
        host.RunFrame();
    }
    void Start() { Start(Options{}); }

    // Both networks report ready (the primary with `adapters` ready adapters), answered in one frame.
    void StartWithReadyNetworks(int adapters = 1) {
        Start();
        primary->FinishInitializeReady(adapters);
        secondary->CompleteInitialization();
        host.RunFrame();
    }

    void Frames(int count) { host.RunFrames(count); }
    // Frames for this many seconds at 60 frames a second.
    void Seconds(double seconds) { host.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    bool Drew(const Picture& picture) const { return overlay->Drew(picture); }
};
