/*
 * Steps the offline ad networks through a headless host and checks which answers come, in what
 * order and in which frame. SetUpWith has to run first: it parses the settings, builds both
 * networks around one display and registers them all with the runtime. Loads and shows are
 * answered while frames run, so a test calls, runs frames and then checks. A shown full-screen ad
 * is a card on the display, ended by its countdown, CloseTop, a click or the back key. Answers are
 * collected as strings in lists, so that their order is compared too.
 */
#include <gtest/gtest.h>

#include "engine/ads/OfflineAdDisplay.h"
#include "engine/ads/OfflinePrimaryAdNetwork.h"
#include "engine/ads/OfflineSecondaryAdNetwork.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/headless/RecordingOverlaySurface.h"
#include "platform/Overlay.h"
#include "platform/Services.h"

namespace {

// Draws one game picture every frame, so tests can see that ad cards lie above the game.
class GameDrawing : public Component {
public:
    // The picture's address identifies this draw in the recorded list.
    void OnOverlay() override { Overlay::DrawFullScreen(picture); }
    Picture picture{2, 2};
};

class OfflineAds : public ::testing::Test {
protected:
    void SetUpWith(const std::string& configText) {
        auto config = OfflineAdConfig::Parse(configText);
        ASSERT_TRUE(config);
        // Both networks get the same display, which is how an ad of one can be refused while the
        // other's is up.
        primary = std::make_shared<OfflinePrimaryAdNetwork>(*config, display);
        secondary = std::make_shared<OfflineSecondaryAdNetwork>(*config, display);
        Services::Install<OverlaySurface>(overlay);
        host.runtime().AddSystem(*overlay);
        host.runtime().AddSystem(*display);
        host.runtime().AddSystem(*primary);
        host.runtime().AddSystem(*secondary);
    }
    // Installed services outlive the fixture, so the next test would otherwise find this one's
    // overlay.
    void TearDown() override { Services::Clear(); }

    std::shared_ptr<OfflineAdDisplay> display = std::make_shared<OfflineAdDisplay>();
    std::shared_ptr<RecordingOverlaySurface> overlay = std::make_shared<RecordingOverlaySurface>();
    std::shared_ptr<OfflinePrimaryAdNetwork> primary;
    std::shared_ptr<OfflineSecondaryAdNetwork> secondary;
    // Declared after the systems, so it is destroyed before them; the runtime was given them by
    // reference.
    HeadlessHost host;
    std::vector<std::string> events;
};

TEST_F(OfflineAds, LoadsAnswerAfterTheirLatencyAndFillsAreSpreadEvenly) {
    SetUpWith("latency=1;half:fill=0.5;none:fill=0;quarter:fill=0.25,latency=0");
    struct Case {
        const char* unit;
        std::string pattern; // L loaded, F failed, for consecutive loads
    };
    // With a fill above 0 the fixed pattern starts with a filled load: at 0.25 that is the first
    // of four loads and then the fifth again. Each load uses a new ad object, so the network has
    // to keep the tally per unit.
    for (const Case& c :
         {Case{"full", "LLLL"}, Case{"half", "LFLF"}, Case{"none", "FFFF"}, Case{"quarter", "LFFFL"}}) {
        SCOPED_TRACE(c.unit);
        std::string seen;
        for (std::size_t i = 0; i < c.pattern.size(); ++i) {
            auto ad = primary->CreateInterstitial(c.unit);
            ad->OnAdLoaded.Subscribe([&] { seen += 'L'; });
            ad->OnAdFailedToLoad.Subscribe([&](const AdError& error) {
                seen += 'F';
                EXPECT_EQ(error.code, 3);
            });
            ad->LoadAd(AdRequest{});
            // A second is 60 frames here; two more leave room for the answer.
            host.RunFrames(62);
            EXPECT_EQ(ad->IsLoaded(), seen.back() == 'L');
        }
        EXPECT_EQ(seen, c.pattern);
    }
    // The exact frame: an answer one second away arrives in the frame at which a second has passed.
    auto ad = primary->CreateInterstitial("full");
    ad->LoadAd(AdRequest{});
    host.RunFrames(59);
    EXPECT_FALSE(ad->IsLoaded());
    host.RunFrame();
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(OfflineAds, AShownInterstitialIsACardAboveTheGameThatClosesByItselfOrByTheDriver) {
    SetUpWith("latency=0,close=2");
    GameDrawing* game = host.runtime().CreateObject("Game").Add<GameDrawing>();
    // The first round lets the two-second countdown close the card, the second closes it by
    // CloseTop; both must give one OnAdClosed.
    for (const bool byDriver : {false, true}) {
        SCOPED_TRACE(byDriver);
        auto ad = primary->CreateInterstitial("i1");
        int closed = 0;
        ad->OnAdClosed.Subscribe([&] { ++closed; });
        ad->LoadAd(AdRequest{});
        host.RunFrame();
        ASSERT_TRUE(ad->IsLoaded());
        ad->Show();
        EXPECT_FALSE(ad->IsLoaded()) << "shown once";
        host.RunFrame();
        ASSERT_EQ(display->cards().size(), 1u);
        const auto& draws = overlay->draws();
        // The record holds one frame's draws in drawing order, so the ad at index 1 lies over the
        // game at index 0.
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].picture, &game->picture);
        EXPECT_EQ(draws[1].picture, display->topCardPicture());
        EXPECT_EQ(draws[1].layer, OverlayLayer::System);
        EXPECT_EQ(draws[1].rect.width, 1280.0f);
        if (byDriver) {
            EXPECT_TRUE(display->CloseTop(OfflineAdDisplay::CloseHow::CloseControl));
            EXPECT_EQ(closed, 0) << "answered in the next frame, not inside the call";
            host.RunFrame();
        } else {
            // With the frame already run this is just under the 2 s countdown, and the 0.2 s after
            // it go past the end.
            host.RunFor(1.9);
            EXPECT_EQ(closed, 0);
            host.RunFor(0.2);
        }
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(display->cards().empty());
        // With no card left there is nothing to close, and the return value says so.
        EXPECT_FALSE(display->CloseTop(OfflineAdDisplay::CloseHow::CloseControl));
    }
}

TEST_F(OfflineAds, ARewardedAdRewardsOnlyWhenWatchedToTheEnd) {
    SetUpWith("latency=0,close=3");
    struct Case {
        const char* name;
        std::function<void()> end;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> rewarded{"reward", "closed"};
    const std::vector<std::string> skipped{"closed"};
    // With a three-second countdown, CloseTop one frame after the show comes long before its end.
    // Closing by the control then counts as skipping, while Complete stands for a full watch and
    // gives the reward before the close.
    const Case cases[] = {
        {"countdown runs out", [&] { host.RunFor(3.1); }, rewarded},
        {"driver completes", [&] { display->CloseTop(OfflineAdDisplay::CloseHow::Complete); }, rewarded},
        {"driver skips", [&] { display->CloseTop(OfflineAdDisplay::CloseHow::Skip); }, skipped},
        {"close control early", [&] { display->CloseTop(OfflineAdDisplay::CloseHow::CloseControl); },
         skipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture, so answers of the previous case would still be in it.
        events.clear();
        auto ad = primary->CreateRewarded("r1");
        ad->OnUserEarnedReward.Subscribe([&](const RewardItem&) { events.push_back("reward"); });
        ad->OnAdClosed.Subscribe([&] { events.push_back("closed"); });
        ad->LoadAd(AdRequest{});
        host.RunFrame();
        ad->Show();
        host.RunFrame();
        c.end();
        // CloseTop is answered in the following frame; the countdown case has its answers already.
        host.RunFrame();
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(OfflineAds, DestroyingAShownAdTakesItsCardAwayWithoutAnswersAndADroppedLoadIsStillAnswered) {
    SetUpWith("latency=0");
    auto ad = primary->CreateInterstitial("i1");
    int closed = 0;
    ad->OnAdClosed.Subscribe([&] { ++closed; });
    ad->LoadAd(AdRequest{});
    host.RunFrame();
    ad->Show();
    ad->Destroy();
    // Longer than the default five-second countdown, so a card left behind would have closed and
    // been counted by now.
    host.RunFor(6);
    EXPECT_TRUE(display->cards().empty());
    EXPECT_EQ(closed, 0);
    // The caller's last handle dropped while a load is under way: the network keeps the object alive
    // until it has answered, so the load is still answered, once.
    auto dropped = primary->CreateInterstitial("i2");
    int loadedAfterDrop = 0;
    dropped->OnAdLoaded.Subscribe([&] { ++loadedAfterDrop; });
    dropped->LoadAd(AdRequest{});
    dropped.reset();
    host.RunFrames(2);
    EXPECT_EQ(loadedAfterDrop, 1);
    host.RunFor(3);
    EXPECT_EQ(loadedAfterDrop, 1) << "answered once, never again";
}

TEST_F(OfflineAds, ACloseZeroCardStaysUntilClosedAndAClickOnTheCloseControlClosesIt) {
    SetUpWith("latency=0,close=0");
    auto ad = primary->CreateInterstitial("i1");
    int closed = 0;
    ad->OnAdClosed.Subscribe([&] { ++closed; });
    ad->LoadAd(AdRequest{});
    host.RunFrame();
    ad->Show();
    // close=0 switches the countdown off; 30 s is six times the default.
    host.RunFor(30);
    ASSERT_EQ(display->cards().size(), 1u);
    // A click in the middle of the card does nothing; one on the close box (top right) closes it.
    InputState& input = host.runtime().pendingInput();
    input.pointerDown[0] = true;
    input.pointerPosition = Vec2(640.0f, 360.0f);
    host.RunFrames(2);
    EXPECT_EQ(display->cards().size(), 1u);
    input.pointerDown[0] = true;
    // Gives (1240, 690). Pointer positions count upwards from the bottom, unlike the overlay
    // rectangles, where y = 0 is the top.
    input.pointerPosition = Vec2(1280.0f - 40.0f, 720.0f - 30.0f); // from the bottom left
    host.RunFrames(2);
    EXPECT_TRUE(display->cards().empty());
    EXPECT_EQ(closed, 1);
}

TEST_F(OfflineAds, BannersShowOnceLoadedUnlessHiddenAtTheirPosition) {
    SetUpWith("latency=0.5");
    struct Case {
        BannerPosition position;
        bool hideFirst;
        float x, y;
    };
    // The expected corners follow from a 1280 x 720 screen and a 320 x 50 banner: centred x is
    // (1280 - 320) / 2 = 480, centred y is (720 - 50) / 2 = 335, and the bottom one starts at 720
    // - 50 = 670.
    for (const Case c : {Case{BannerPosition::Top, false, 480.0f, 0.0f},
                         Case{BannerPosition::BottomLeft, false, 0.0f, 670.0f},
                         Case{BannerPosition::Center, true, 480.0f, 335.0f}}) {
        SCOPED_TRACE(BannerPositionName(c.position));
        auto banner = primary->CreateBanner("b1", BannerSize::Standard(), c.position);
        int loaded = 0;
        banner->OnBannerAdLoaded.Subscribe([&] { ++loaded; });
        // Hiding before the load does not cancel it: the load is still answered, but nothing is
        // drawn until Show.
        if (c.hideFirst) {
            banner->Hide();
        }
        banner->LoadAd(AdRequest{});
        host.RunFrame();
        EXPECT_TRUE(overlay->draws().empty()) << "nothing before the load";
        host.RunFor(0.5);
        EXPECT_EQ(loaded, 1);
        ASSERT_EQ(overlay->draws().size(), c.hideFirst ? 0u : 1u);
        // For the two banners already visible this must change nothing; a second draw would fail
        // the count.
        banner->Show();
        host.RunFrame();
        ASSERT_EQ(overlay->draws().size(), 1u);
        EXPECT_EQ(overlay->draws()[0].rect.x, c.x);
        EXPECT_EQ(overlay->draws()[0].rect.y, c.y);
        EXPECT_EQ(overlay->draws()[0].rect.height, 50.0f);
        banner->Hide();
        host.RunFrame();
        EXPECT_TRUE(overlay->draws().empty());
        banner->Destroy();
        banner->Show();
        host.RunFrame();
        EXPECT_TRUE(overlay->draws().empty()) << "a destroyed banner is gone for good";
    }
    const BannerSize adaptive = primary->AnchoredAdaptiveBannerSize(DisplayOrientation::Landscape, 1280);
    EXPECT_TRUE(adaptive.adaptive);
    EXPECT_EQ(adaptive.width, 1280);
    EXPECT_GE(adaptive.height, 50);
    EXPECT_LE(adaptive.height, 90);
}

TEST_F(OfflineAds, AppOpenAdsArriveThroughTheLoadCallbackAndAnswerPresentPaidAndDismiss) {
    SetUpWith("latency=0.2;o2:fill=0,error=9");
    std::shared_ptr<AppOpenAd> ad;
    std::optional<AdError> error;
    // The callback gets either an ad or an error. Writing both variables each time also clears the
    // error of the first load when the second succeeds.
    primary->LoadAppOpenAd("o2", DisplayOrientation::Landscape, AdRequest{},
                           [&](std::shared_ptr<AppOpenAd> a, std::optional<AdError> e) {
                               ad = std::move(a);
                               error = e;
                           });
    host.RunFor(0.25);
    EXPECT_FALSE(ad);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 9);
    primary->LoadAppOpenAd("o1", DisplayOrientation::Landscape, AdRequest{},
                           [&](std::shared_ptr<AppOpenAd> a, std::optional<AdError> e) {
                               ad = std::move(a);
                               error = e;
                           });
    host.RunFor(0.25);
    ASSERT_TRUE(ad);
    EXPECT_FALSE(error);
    ad->OnAdDidPresentFullScreenContent.Subscribe([&] { events.push_back("presented"); });
    ad->OnAdPaid.Subscribe([&](const AdValue&) { events.push_back("paid"); });
    ad->OnAdDidDismissFullScreenContent.Subscribe([&] { events.push_back("dismissed"); });
    ad->OnAdFullScreenContentFailed.Subscribe([&](const AdError&) { events.push_back("failed"); });
    ad->Show();
    EXPECT_TRUE(events.empty());
    host.RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"presented", "paid"}));
    ASSERT_EQ(display->cards().size(), 1u);
    EXPECT_EQ(display->cards()[0].kind, OfflineAdDisplay::CardKind::AppOpen);
    // A second show while the ad is up is refused, and the refusal is reported before the
    // dismissal that follows, though both arrive in the same frame.
    ad->Show();
    display->CloseTop(OfflineAdDisplay::CloseHow::CloseControl);
    host.RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"presented", "paid", "failed", "dismissed"}));
}

// Records every answer of the secondary network.
class Listener : public SecondaryInitializationListener,
                 public SecondaryLoadListener,
                 public SecondaryShowListener {
public:
    void OnInitializationComplete() override { events.push_back("init complete"); }
    void OnInitializationFailed(SecondaryInitializationError, const std::string&) override {
        events.push_back("init failed");
    }
    void OnSecondaryAdLoaded(const std::string& id) override { events.push_back("loaded " + id); }
    void OnSecondaryAdFailedToLoad(const std::string& id, SecondaryLoadError error,
                                   const std::string&) override {
        // Errors are written as numbers, so the expected lists below also pin the values of the
        // enumerators.
        events.push_back("load failed " + id + " " + std::to_string(static_cast<int>(error)));
    }
    void OnSecondaryAdShowFailure(const std::string& id, SecondaryShowError error,
                                  const std::string&) override {
        events.push_back("show failed " + id + " " + std::to_string(static_cast<int>(error)));
    }
    void OnSecondaryAdShowStart(const std::string& id) override { events.push_back("start " + id); }
    void OnSecondaryAdShowClick(const std::string& id) override { events.push_back("click " + id); }
    void OnSecondaryAdShowComplete(const std::string& id, SecondaryShowCompletionState state) override {
        events.push_back(std::string("complete ") + id + " " + SecondaryShowCompletionStateName(state));
    }
    std::vector<std::string> events;
};

TEST_F(OfflineAds, TheSecondaryNetworkInitialisesLoadsAndShowsPlacements) {
    SetUpWith("latency=0.1;rare:fill=0");
    auto listener = std::make_shared<Listener>();
    // Neither call waits for the initialisation: both are refused, and their failures come ahead
    // of "init complete" in the list.
    secondary->Load("video", listener); // before initialisation
    secondary->Show("video", listener);
    secondary->Initialize("game-1", false, listener);
    host.RunFor(0.15);
    secondary->Load("video", listener);
    secondary->Load("rare", listener);
    // Refused without waiting for the 0.1 s load, so its failure is listed before "loaded video".
    secondary->Show("video", listener); // not loaded yet
    host.RunFor(0.15);
    secondary->Show("video", listener);
    host.RunFrame();
    display->CloseTop(OfflineAdDisplay::CloseHow::Skip);
    host.RunFrame();
    secondary->Load("video", listener);
    host.RunFor(0.15);
    secondary->Show("video", listener);
    // Past the default five-second countdown, so this show ends by itself and counts as completed,
    // where the earlier Skip counted as skipped.
    host.RunFor(6);
    // Error numbers are the enumerators: 1 InitializeFailed, 4 NoFill; show 1 NotInitialized, 2 NotReady.
    const std::vector<std::string> expected{"load failed video 1",
                                            "show failed video 1",
                                            "init complete",
                                            "show failed video 2",
                                            "loaded video",
                                            "load failed rare 4",
                                            "start video",
                                            "complete video skipped",
                                            "loaded video",
                                            "start video",
                                            "complete video completed"};
    EXPECT_EQ(listener->events, expected);

    // A listener that has gone gets nothing, and nothing breaks.
    secondary->Load("video", listener);
    listener.reset();
    host.RunFor(0.2);
}

TEST_F(OfflineAds, AFailingSecondaryInitialisationAnswersFailed) {
    SetUpWith("secondary:init=fail");
    auto listener = std::make_shared<Listener>();
    secondary->Initialize("game-1", false, listener);
    // Well past the default latency of 0.5 s; the single entry shows that the failure is reported
    // once and not followed by a success.
    host.RunFor(1);
    EXPECT_EQ(listener->events, std::vector<std::string>{"init failed"});
    EXPECT_FALSE(secondary->initialized());
}

// Counts the frames in which the game saw the back key.
class BackKeyWatcher : public Component {
public:
    void OnFrame() override { seen += Input::BackPressed() ? 1 : 0; }
    int seen = 0;
};

struct BackKeyCase {
    const char* name;
    const char* config;
    double pressAfter; // seconds after the show
    bool closes;
};

class OfflineAdsBackKey : public OfflineAds, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(OfflineAdsBackKey, AShownAdTakesTheBackKeyAndClosesOnItOnceItsCloseControlIsThere) {
    const BackKeyCase c = GetParam();
    SetUpWith(c.config);
    auto* game = host.runtime().CreateObject("Game").Add<BackKeyWatcher>();
    auto ad = primary->CreateInterstitial("i1");
    int closed = 0;
    ad->OnAdClosed.Subscribe([&] { ++closed; });
    ad->LoadAd(AdRequest{});
    host.RunFrame();
    // A check that the watcher works: without it, a count that stays the same after the show would
    // prove nothing.
    host.runtime().pendingInput().backKeyDown = true;
    host.RunFrame();
    EXPECT_EQ(game->seen, 1) << "with no ad up the game has the key";
    ad->Show();
    host.RunFor(c.pressAfter);
    ASSERT_EQ(display->cards().size(), 1u);
    host.runtime().pendingInput().backKeyDown = true;
    host.RunFrame();
    EXPECT_EQ(game->seen, 1) << "the ad took the key";
    host.RunFrame();
    EXPECT_EQ(display->cards().empty(), c.closes);
    EXPECT_EQ(closed, c.closes ? 1 : 0);
}

// With close=0 the close control is there from the start. With close=3 it is not: even the press
// at 2.9 s and the two frames after it end at about 2.93 s, before the countdown could close the
// card on its own.
INSTANTIATE_TEST_SUITE_P(CloseControl, OfflineAdsBackKey,
                         ::testing::Values(BackKeyCase{"NoCountdown", "latency=0,close=0", 0.5, true},
                                           BackKeyCase{"CountdownAt1s", "latency=0,close=3", 1.0, false},
                                           BackKeyCase{"CountdownAt29", "latency=0,close=3", 2.9, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfflineAds, OneFullScreenAdAtATimeTheOthersAreRefusedAndStayReady) {
    SetUpWith("latency=0,close=0");
    auto listener = std::make_shared<Listener>();
    secondary->Initialize("game-1", false, listener);
    secondary->Load("video", listener);
    std::shared_ptr<AppOpenAd> appOpen;
    primary->LoadAppOpenAd(
        "o1", DisplayOrientation::Landscape, AdRequest{},
        [&](std::shared_ptr<AppOpenAd> a, std::optional<AdError>) { appOpen = std::move(a); });
    auto first = primary->CreateInterstitial("i1");
    auto second = primary->CreateRewarded("r1");
    first->LoadAd(AdRequest{});
    second->LoadAd(AdRequest{});
    host.RunFrames(2);
    // The first Load came in the same frame as Initialize; by now frames have run and the
    // initialisation is answered, so the placement can be ready for the show below.
    secondary->Load("video", listener);
    host.RunFrames(2);
    ASSERT_TRUE(appOpen);
    appOpen->OnAdFullScreenContentFailed.Subscribe(
        [&](const AdError&) { events.push_back("app-open failed"); });

    // Four shows in one frame: the first takes the screen and the other three are refused. The
    // rewarded ad has no failure listener here, so its refusal is seen from its state and the
    // missing card.
    first->Show();
    second->Show();
    appOpen->Show();
    secondary->Show("video", listener);
    host.RunFrame();
    ASSERT_EQ(display->cards().size(), 1u);
    EXPECT_EQ(display->cards()[0].unit, "i1");
    EXPECT_TRUE(second->IsLoaded()) << "a refused show leaves the ad ready";
    EXPECT_EQ(events, std::vector<std::string>{"app-open failed"});
    // 6: AlreadyShowing.
    EXPECT_EQ(listener->events.back(), "show failed video 6");

    display->CloseTop(OfflineAdDisplay::CloseHow::CloseControl);
    host.RunFrame();
    // Shown without a new load, which proves the refusal did not use the ad up.
    second->Show();
    host.RunFrame();
    ASSERT_EQ(display->cards().size(), 1u);
    EXPECT_EQ(display->cards()[0].unit, "r1");
}

TEST_F(OfflineAds, AShownAdLetGoOfTakesItsCardAlongAndTheNetworkLeavesNothingBehind) {
    SetUpWith("latency=0,close=0");
    const long held = display.use_count(); // the test and both networks
    for (const bool networkFirst : {false, true}) {
        SCOPED_TRACE(networkFirst);
        if (!primary) {
            primary = std::make_shared<OfflinePrimaryAdNetwork>(OfflineAdConfig(), display);
            host.runtime().AddSystem(*primary);
        }
        auto ad = primary->CreateInterstitial("i1");
        ad->LoadAd(AdRequest{});
        host.RunFrame();
        ad->Show();
        host.RunFrame();
        ASSERT_EQ(display->cards().size(), 1u);
        if (networkFirst) {
            // Taken out of the runtime before the pointer is let go, since the runtime was given a
            // reference and must not step a destroyed network. The ad then outlives its network.
            host.runtime().RemoveSystem(*primary);
            primary.reset();
        }
        ad.reset(); // as a slot's reference is replaced without a destroy
        // Letting go of the ad is enough: the card goes at once, without a frame and even with its
        // network gone.
        EXPECT_TRUE(display->cards().empty());
        host.RunFrames(2);
        // A dropped network gives back its share of the display, one less than at the start; any
        // other number would mean a leftover holder.
        EXPECT_EQ(display.use_count(), networkFirst ? held - 1 : held)
            << "nothing of the network is kept alive by the display";
    }
}

} // namespace
