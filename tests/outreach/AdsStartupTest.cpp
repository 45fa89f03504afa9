/*
 * Checks what the manager does from scene start until its networks have answered, and what remains
 * when a network is missing or fails. Scene start only initializes the networks; the loads wait
 * for their ready answers. For each ready primary adapter an interstitial is requested at once, a
 * banner after one second and an app-open ad after two. Further tests cover the single manager
 * that outlives scene changes and the store links, which depend on the selected store and the
 * platform.
 */
#include "AdsFixture.h"

#include "platform/Application.h"

namespace {

using AdsStartup = AdsFixture;

TEST_F(AdsStartup, SceneStartReadsOrientationRaisesBannerFlagAndStartsBothNetworks) {
    // Must be set before Start, which runs the frame in which the manager reads it.
    rt.application().orientation = DisplayOrientation::LandscapeFlipped;
    Start();
    EXPECT_EQ(manager->appOpenAdOrientation, DisplayOrientation::LandscapeFlipped);
    EXPECT_TRUE(manager->isBannerShowing);
    // Comparing the whole list also proves that nothing is loaded before the network has answered.
    EXPECT_EQ(primary->calls, (std::vector<std::string>{"initialize"}));
    EXPECT_EQ(secondary->calls, (std::vector<std::string>{"initialize game-1 test=off"}));
    EXPECT_TRUE(manager->showAppOpenAd);
    EXPECT_FALSE(manager->isPrimaryInitialized);
    EXPECT_FALSE(manager->isSecondaryInitialized);
}

TEST_F(AdsStartup, WithoutBannersTheBannerFlagStaysDownAndNoBannerIsEverRequested) {
    Start({.usingBannerAd = false});
    EXPECT_FALSE(manager->isBannerShowing);
    primary->FinishInitializeReady();
    // Passes both the banner's time at 1 s and the app-open ad's at 2 s. The app-open load below
    // shows that the schedule did run, so the missing banner comes from the option.
    Seconds(3);
    EXPECT_EQ(primary->Count("create banner b1 320x50 top"), 0u);
    EXPECT_EQ(primary->Count("load app-open o1"), 1u);
}

TEST_F(AdsStartup, OneManagerPerRunAndItSurvivesSceneLoads) {
    rt.RegisterScene("A", 0, [](Runtime& r) { r.CreateObject("Thing"); });
    rt.RegisterScene("B", 1, [](Runtime& r) {
        SceneObject& duplicate = r.CreateObject("Duplicate");
        // Adding the component is enough to make a second manager. It has to give way to the
        // first, which arrived from scene A.
        duplicate.Add<AdsInappManager>();
    });
    rt.OpenScene("A");
    host.RunFrame();
    Start();
    // Taken before the scene change, to show that the static reference already points to the first
    // manager.
    const Ref<AdsInappManager> first = AdsInappManager::instance;
    ASSERT_EQ(first.get(), manager);
    EXPECT_TRUE(manager->object().keptAcrossScenes());

    rt.OpenScene("B");
    host.RunFrame();
    EXPECT_EQ(AdsInappManager::instance.get(), manager);
    EXPECT_EQ(rt.FindAnyObject("Duplicate"), nullptr) << "the duplicate's object is destroyed at once";
    EXPECT_EQ(rt.FindComponents<AdsInappManager>().size(), 1u);
    // The duplicate never started: nothing asked the networks twice.
    EXPECT_EQ(primary->Count("initialize"), 1u);
    // One call in total means that the secondary network saw only its first initialization.
    EXPECT_EQ(secondary->calls.size(), 1u);
}

// Requests follow the number of ready adapters, not the number reported. With "a" not ready and
// "b" and "c" ready there are two interstitial loads, then two banner loads at one second and two
// app-open loads at two. Interstitials stop at three because there are three slots, while banners
// and app-open ads still get four requests from four adapters.
TEST_F(AdsStartup, EachReadyAdapterRequestsAnInterstitialAndSchedulesBannerAndAppOpen) {
    struct Case {
        AdapterStatusMap statuses;
        std::size_t ready;
        std::vector<std::string> interstitialLoads;
    };
    const AdapterStatus ready{AdapterState::Ready, "ready"};
    const AdapterStatus notReady{AdapterState::NotReady, "not ready"};
    const Case cases[] = {
        {{{"a", notReady}}, 0, {}},
        {{{"a", ready}}, 1, {"load interstitial i1"}},
        {{{"a", notReady}, {"b", ready}, {"c", ready}}, 2, {"load interstitial i1", "load interstitial i2"}},
        // The fourth request finds all three slots loading: the chain ends at slot 3.
        {{{"a", ready}, {"b", ready}, {"c", ready}, {"d", ready}},
         4,
         {"load interstitial i1", "load interstitial i2", "load interstitial i3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ready);
        auto network = std::make_shared<ScriptedPrimaryAdNetwork>();
        HeadlessHost fresh;
        Services::Install<PrimaryAdNetwork>(network);
        fresh.runtime().AddSystem(*network);
        AdsInappManager* m = fresh.runtime().CreateObject("Ads").Add<AdsInappManager>();
        m->primaryInterstitialID1 = "i1";
        m->primaryInterstitialID2 = "i2";
        m->primaryInterstitialID3 = "i3";
        m->primaryBannerID = "b1";
        m->primaryAppOpenAdID = "o1";
        fresh.RunFrame();
        network->FinishInitialize(c.statuses);
        fresh.RunFrame();

        std::vector<std::string> loads;
        for (const std::string& call : network->calls) {
            // Keeps only interstitial loads, in call order, so the comparison also checks that
            // slots are filled from 1 upwards.
            if (call.rfind("load interstitial", 0) == 0) {
                loads.push_back(call);
            }
        }
        EXPECT_EQ(loads, c.interstitialLoads);
        const std::size_t readyCount = c.ready;
        // One ready adapter is enough to count the network as initialized, and an answer with none
        // ready is not.
        EXPECT_EQ(m->isPrimaryInitialized, readyCount > 0);

        fresh.RunFrames(58); // just under a second since the answer
        EXPECT_EQ(network->Count("load banner b1"), 0u);
        // 58 and 2 frames reach the one-second mark for banners. The 60 frames further down reach
        // the two-second mark for app-open ads.
        fresh.RunFrames(2);
        EXPECT_EQ(network->Count("load banner b1"), readyCount) << "one banner request per ready adapter";
        EXPECT_EQ(network->Count("load app-open o1"), 0u);
        fresh.RunFrames(60);
        EXPECT_EQ(network->Count("load app-open o1"), readyCount);
        Services::Clear();
    }
}

TEST_F(AdsStartup, SecondaryInitialisationLoadsTheInterstitialAndTheRewardedPlacementWhenUsed) {
    for (const bool usingRewarded : {false, true}) {
        SCOPED_TRACE(usingRewarded);
        auto network = std::make_shared<ScriptedSecondaryAdNetwork>();
        HeadlessHost fresh;
        Services::Install<SecondaryAdNetwork>(network);
        fresh.runtime().AddSystem(*network);
        AdsInappManager* m = fresh.runtime().CreateObject("Ads").Add<AdsInappManager>();
        m->secondaryGameId = "game-1";
        m->secondaryInterStitialId = "video";
        m->secondaryRewardedId = "rewardedVideo";
        m->usingRewardedAd = usingRewarded;
        fresh.RunFrame();
        network->CompleteInitialization();
        fresh.RunFrame();
        EXPECT_TRUE(m->isSecondaryInitialized);
        EXPECT_TRUE(m->isSecondaryInterstitialLoading);
        EXPECT_EQ(m->isSecondaryRewardedLoading, usingRewarded);
        // The order matters in the comparison: the interstitial placement is asked for before the
        // rewarded one.
        std::vector<std::string> expected{"initialize game-1 test=off", "load video"};
        if (usingRewarded) {
            expected.push_back("load rewardedVideo");
        }
        EXPECT_EQ(network->calls, expected);
        Services::Clear();
    }
}

TEST_F(AdsStartup, SecondaryInitialisationFailureIsLoggedAndNeverRetried) {
    Start();
    primary->FinishInitializeReady();
    secondary->FailInitialization(SecondaryInitializationError::InternalError, "broken");
    host.RunFrame();
    EXPECT_FALSE(manager->isSecondaryInitialized);
    EXPECT_TRUE(Log::Contains("SECONDARY ADS INITIALIZATION FAILED..."));
    // Nothing is ready: each ShowInterstitial asks the primary network again, never the secondary one.
    primary->AnswerLoad("i1", false);
    host.RunFrame();
    primary->AnswerLoad("i2", false);
    host.RunFrame();
    primary->AnswerLoad("i3", false);
    host.RunFrame();
    manager->ShowInterstitial();
    // The second call finds slot 1 still loading from the first and does not ask for it again. The
    // count of 2 below is the startup load and the first call's.
    manager->ShowInterstitial();
    Seconds(2);
    // The interstitial placement is not even requested while the secondary network is
    // uninitialized, so the list still holds the one initialize call.
    EXPECT_EQ(secondary->calls, (std::vector<std::string>{"initialize game-1 test=off"}));
    EXPECT_EQ(primary->Count("load interstitial i1"), 2u);
    EXPECT_FALSE(manager->isDisplayingAd);
}

TEST_F(AdsStartup, MissingNetworksAreLoggedAndTheOtherOneServes) {
    Start({.withPrimary = false});
    EXPECT_TRUE(Log::Contains("ads: no primary ad network is installed; no primary ads this run"));
    secondary->CompleteInitialization();
    host.RunFrame();
    secondary->AnswerLoad("video", true);
    host.RunFrame();
    // With no primary network the show sequence still takes its one second and then falls to the
    // secondary placement.
    manager->ShowInterstitial();
    Seconds(1);
    EXPECT_EQ(secondary->Count("show video"), 1u);
}

TEST_F(AdsStartup, WithNeitherNetworkEveryOperationIsAQuietNoOp) {
    Start({.withPrimary = false, .withSecondary = false});
    EXPECT_TRUE(Log::Contains("ads: no secondary ad network is installed; no secondary ads this run"));
    manager->ShowInterstitial();
    manager->ShowBanner();
    manager->FetchAndCheckRewardedAd("coins");
    rt.SetAppPaused(true);
    rt.SetAppPaused(false);
    // 240 frames lie inside the 300 of the rewarded wait, so the loading picture must still be up.
    Seconds(4);
    EXPECT_TRUE(Drew(manager->LoadingAd)) << "the rewarded wait covers the screen even with no network";
    // 480 frames in all exceed the 300 of the wait and the 90 of the no-ad picture, so every
    // notice has gone.
    Seconds(4);
    EXPECT_FALSE(manager->IsInterstitialReady());
    EXPECT_FALSE(manager->isDisplayingAd);
    EXPECT_FALSE(manager->isWaitingForNoAdAvailable);
    EXPECT_TRUE(overlay->draws().empty());
}

TEST_F(AdsStartup, LinksOpenTheRowOfTheSelectedStoreAndRateUsOnlyOnAndroid) {
    Start();
    // Runs one row past each end of the valid range 0 to 9. Out there both calls still open a
    // link, but an empty one, and the shape checks are skipped.
    for (int row = -1; row <= 10; ++row) {
        SCOPED_TRACE(row);
        manager->selectStore = static_cast<AdsInappManager::Stores>(row);
        // The list of opened links keeps growing over the test, so each pass looks only at the two
        // entries added after this size.
        const std::size_t before = Application::openedLinks().size();
        manager->PrivacyPolicy();
        manager->MoreGames();
        ASSERT_EQ(Application::openedLinks().size(), before + 2);
        const std::string& policy = Application::openedLinks()[before];
        const std::string& page = Application::openedLinks()[before + 1];
        if (row < 0 || row > 9) {
            EXPECT_EQ(policy, "");
            EXPECT_EQ(page, "");
            continue;
        }
        EXPECT_NE(policy.find(".example."), std::string::npos);
        // Developer pages come in three shapes. The text "dev?id=" does not occur inside
        // "developer?id=", so the two searches cannot be mistaken for each other. Rows 7, 8 and 9
        // take the last branch, which looks for a path with "/developer/" and "/id".
        if (row == 0 || row == 1 || row == 5 || row == 6) {
            EXPECT_NE(page.find("dev?id="), std::string::npos) << page;
        } else if (row >= 2 && row <= 4) {
            EXPECT_NE(page.find("developer?id="), std::string::npos) << page;
        } else {
            EXPECT_NE(page.find("/developer/"), std::string::npos) << page;
            EXPECT_NE(page.find("/id"), std::string::npos) << page;
        }
    }
    manager->selectStore = AdsInappManager::Stores::HarborLane;
    manager->PrivacyPolicy();
    // Copied, because the next call adds another link and `back()` then names that one.
    const std::string rowZero = Application::openedLinks().back();
    manager->selectStore = AdsInappManager::Stores::NorthGate;
    manager->PrivacyPolicy();
    EXPECT_EQ(Application::openedLinks().back(), rowZero) << "row 7 shares row 0's privacy policy";

    struct Case {
        HostPlatform platform;
        bool opens;
    };
    for (const Case c : {Case{HostPlatform::Android, true}, Case{HostPlatform::Ios, false},
                         Case{HostPlatform::Desktop, false}}) {
        // The platform is read when RateUs is called, so one manager can serve all three cases.
        rt.application().platform = c.platform;
        const std::size_t before = Application::openedLinks().size();
        manager->RateUs();
        // Off Android the call opens nothing at all, not an empty link as the other two do for a
        // row out of range.
        ASSERT_EQ(Application::openedLinks().size(), before + (c.opens ? 1 : 0));
        if (c.opens) {
            EXPECT_EQ(Application::openedLinks().back(),
                      "https://store.example.com/store/apps/details?id=" + Application::identifier());
        }
    }
}

} // namespace
