/*
 * Follows interstitials from loading to showing over three primary slots and one secondary
 * placement. Loading falls from slot 1 to slot 3 as failures arrive, while a show request puts up
 * a loading picture for one second and picks its source when that second ends. Tests script the
 * network answers, run frames to deliver them, then check the recorded calls and the manager's
 * flags. They also cover what follows a show: the refill of the used source and the three-second
 * delay before app-open ads are allowed again.
 */
#include "AdsFixture.h"

#include "platform/Time.h"

namespace {

using Interstitials = AdsFixture;

// Every show call the game made to either network, in order.
std::vector<std::string> Shows(const ScriptedPrimaryAdNetwork& primary,
                               const ScriptedSecondaryAdNetwork& secondary) {
    // Primary shows come first and secondary ones after them, each group in its own call order.
    // The list does not tell which network was called earlier when both have shown something.
    std::vector<std::string> shows;
    for (const auto* calls : {&primary.calls, &secondary.calls}) {
        for (const std::string& call : *calls) {
            // `rfind` with position 0 matches only at the start of the text, so this is a prefix
            // test. Calls that mention a banner are left out, which keeps the list to full-screen
            // ads.
            if (call.rfind("show ", 0) == 0 && call.find("banner") == std::string::npos) {
                shows.push_back(call);
            }
        }
    }
    return shows;
}

TEST_F(Interstitials, LoadFailuresFallThroughSlotOneToThreeAndStop) {
    StartWithReadyNetworks();
    // One ready adapter makes one request, so slot 1 alone is loading here. Slots 2 and 3 are
    // reached only through the failures below.
    EXPECT_TRUE(manager->isInterstitial1Loading);
    primary->AnswerLoad("i1", false);
    host.RunFrame();
    EXPECT_FALSE(manager->isInterstitial1Loading);
    EXPECT_TRUE(manager->isInterstitial2Loading);
    primary->AnswerLoad("i2", false);
    host.RunFrame();
    EXPECT_TRUE(manager->isInterstitial3Loading);
    primary->AnswerLoad("i3", false);
    host.RunFrame();
    EXPECT_FALSE(manager->isInterstitial3Loading);
    // A sum of 3 means one load a slot: the failure of slot 3 does not lead back to slot 1.
    EXPECT_EQ(primary->Count("load interstitial i1") + primary->Count("load interstitial i2") +
                  primary->Count("load interstitial i3"),
              3u);
    // The failed objects are dropped when replaced, never destroyed.
    EXPECT_EQ(primary->Count("destroy interstitial i1"), 0u);

    // A ShowInterstitial that finds nothing ready starts the chain again at slot 1 and asks the secondary
    // placement, and shows nothing.
    secondary->AnswerLoad("video", false);
    host.RunFrame();
    manager->ShowInterstitial();
    // The requests are made inside the ShowInterstitial call, as no frame has run since. The
    // counts of 2 are the startup load and this one.
    EXPECT_EQ(primary->Count("load interstitial i1"), 2u);
    EXPECT_EQ(secondary->Count("load video"), 2u);
    EXPECT_FALSE(manager->isDisplayingAd);
    // Twice the one second that a show sequence takes, so a sequence started by mistake would have
    // shown up by now.
    Seconds(2);
    EXPECT_TRUE(Shows(*primary, *secondary).empty());
}

TEST_F(Interstitials, ReadinessOrderAndShowOrderDiffer) {
    // Which sources are loaded, and which one the sequence shows.
    struct Case {
        const char* name;
        bool slot1, slot2, slot3, secondaryLoaded;
        const char* shown;
    };
    // Together the rows give the show order: slot 1, slot 2, secondary, slot 3. Loading goes 1, 2,
    // 3, so slot 3 comes after the secondary placement although it belongs to the primary network.
    const Case cases[] = {
        {"only secondary", false, false, false, true, "show video"},
        {"slot 2 before secondary", false, true, false, true, "show interstitial i2"},
        {"secondary before slot 3", false, false, true, true, "show video"},
        {"slot 3 alone", false, false, true, false, "show interstitial i3"},
        {"slot 1 first", true, true, false, true, "show interstitial i1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = std::make_shared<ScriptedPrimaryAdNetwork>();
        auto s = std::make_shared<ScriptedSecondaryAdNetwork>();
        HeadlessHost fresh;
        Services::Install<PrimaryAdNetwork>(p);
        Services::Install<SecondaryAdNetwork>(s);
        fresh.runtime().AddSystem(*p);
        fresh.runtime().AddSystem(*s);
        AdsInappManager* m = fresh.runtime().CreateObject("Ads").Add<AdsInappManager>();
        m->primaryInterstitialID1 = "i1";
        m->primaryInterstitialID2 = "i2";
        m->primaryInterstitialID3 = "i3";
        m->secondaryInterStitialId = "video";
        // Keeps banner requests out of these runs, which are only about full-screen sources.
        m->usingBannerAd = false;
        fresh.RunFrame();
        // Two ready adapters load slots 1 and 2 side by side; a failure of slot 2 passes to slot 3.
        p->FinishInitializeReady(c.slot1 && c.slot2 ? 2 : 1);
        s->CompleteInitialization();
        fresh.RunFrame();
        // Answers may only go to slots that have been asked. With two adapters both loads are
        // already under way and can be answered in one frame. Otherwise slot 2 is asked when slot
        // 1's failure arrives, and slot 3 when slot 2's does, so a frame runs between the answers.
        // In the "slot 2 before secondary" row i1 fails, i2 loads and i3 is never asked.
        if (c.slot1 && c.slot2) {
            p->AnswerLoad("i1", true);
            p->AnswerLoad("i2", true);
        } else {
            p->AnswerLoad("i1", c.slot1);
            fresh.RunFrame();
            if (!c.slot1) {
                p->AnswerLoad("i2", c.slot2);
                fresh.RunFrame();
                if (!c.slot2) {
                    p->AnswerLoad("i3", c.slot3);
                }
            }
        }
        s->AnswerLoad("video", c.secondaryLoaded);
        fresh.RunFrame();
        ASSERT_TRUE(m->IsInterstitialReady());
        m->ShowInterstitial();
        // 60 frames are the one second of the loading notice, and the source is shown on the last
        // of them.
        fresh.RunFrames(60);
        EXPECT_EQ(Shows(*p, *s), std::vector<std::string>{c.shown});
        Services::Clear();
    }
}

TEST_F(Interstitials, TheLoadingPictureCoversOneRealSecondThenTheAdShowsEvenUnderTimeScaleZero) {
    // Scale 0 is what a paused game uses. A wait counted in scaled time would never end there, so
    // both passes must show the ad on the same frame.
    for (const float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        auto p = std::make_shared<ScriptedPrimaryAdNetwork>();
        auto rec = std::make_shared<RecordingOverlaySurface>();
        HeadlessHost fresh;
        Services::Install<PrimaryAdNetwork>(p);
        Services::Install<OverlaySurface>(rec);
        fresh.runtime().AddSystem(*p);
        fresh.runtime().AddSystem(*rec);
        AdsInappManager* m = fresh.runtime().CreateObject("Ads").Add<AdsInappManager>();
        m->primaryInterstitialID1 = "i1";
        m->LoadingAd = Picture(2, 2);
        fresh.RunFrame();
        p->FinishInitializeReady();
        fresh.RunFrame();
        p->AnswerLoad("i1", true);
        fresh.RunFrame();

        m->ShowInterstitial(); // the pause button asks first, then the pause stops scaled time
        Time::SetScale(scale);
        EXPECT_TRUE(m->isDisplayingAd);
        // The picture covers the game as the ad will: the game is paused under it and its time stands.
        EXPECT_TRUE(fresh.runtime().noticeCovering());
        EXPECT_TRUE(fresh.runtime().application().paused);
        // Compared for exact equality below: under the notice scaled time must stand still even in
        // the pass with scale 1.
        const double scaled = fresh.runtime().time().time;
        // Frames 1 to 59 must draw the picture and show no ad. The 60th, run after the loop, takes
        // the picture down and shows the ad.
        for (int frame = 1; frame < 60; ++frame) {
            fresh.RunFrame();
            ASSERT_TRUE(rec->Drew(m->LoadingAd)) << "frame " << frame;
            ASSERT_EQ(p->Count("show interstitial i1"), 0u) << "frame " << frame;
            ASSERT_EQ(fresh.runtime().time().time, scaled)
                << "scaled time ran under the notice, frame " << frame;
        }
        // The picture fills the 1280 by 720 screen, and a tint of all ones leaves its colours as
        // they are.
        const auto& draw = rec->draws().front();
        EXPECT_EQ(draw.rect.width, 1280.0f);
        EXPECT_EQ(draw.rect.height, 720.0f);
        EXPECT_EQ(draw.tint, Vec4(1.0f));
        fresh.RunFrame();
        EXPECT_EQ(p->Count("show interstitial i1"), 1u);
        EXPECT_FALSE(m->isDisplayingAd);
        // App-open ads are held back from the show on. They are allowed again three seconds after
        // the ad closes, and nothing closes it here.
        EXPECT_FALSE(m->showAppOpenAd);
        EXPECT_FALSE(rec->Drew(m->LoadingAd));
        EXPECT_FALSE(fresh.runtime().noticeCovering()) << "the notice is down once the ad is asked for";
        Services::Clear();
    }
}

TEST_F(Interstitials, TwoCallsWithinOneSecondEachPickASourceWhenTheirSecondEnds) {
    StartWithReadyNetworks();
    primary->AnswerLoad("i1", true);
    secondary->AnswerLoad("video", true);
    host.RunFrame();
    manager->ShowInterstitial();
    Seconds(0.5);
    manager->ShowInterstitial();
    Seconds(0.5);
    EXPECT_EQ(Shows(*primary, *secondary), (std::vector<std::string>{"show interstitial i1"}));
    EXPECT_FALSE(manager->isDisplayingAd) << "the first sequence's end clears the flag the second one raised";
    Seconds(0.5);
    EXPECT_EQ(Shows(*primary, *secondary), (std::vector<std::string>{"show interstitial i1", "show video"}));
}

TEST_F(Interstitials, ClosingSlotOneRefillsSlotOneWhileSlotTwoAndSecondaryStayReady) {
    // Two ready adapters make two requests, so slots 1 and 2 load at the same time and both can be
    // answered below.
    StartWithReadyNetworks(2);
    primary->AnswerLoad("i1", true);
    primary->AnswerLoad("i2", true);
    secondary->AnswerLoad("video", true);
    host.RunFrame();
    manager->ShowInterstitial();
    Seconds(1);
    ASSERT_EQ(Shows(*primary, *secondary), (std::vector<std::string>{"show interstitial i1"}));
    primary->Close("i1");
    host.RunFrame();
    EXPECT_EQ(primary->Count("destroy interstitial i1"), 1u);
    EXPECT_EQ(primary->Count("load interstitial i1"), 2u);
    EXPECT_TRUE(manager->isInterstitial1Loading);
    EXPECT_TRUE(manager->interstitial2->IsLoaded());
    EXPECT_TRUE(manager->isSecondaryInterstitialLoaded);
    // The refill concerns only the slot that was shown: slot 2 still has its one load from
    // startup.
    EXPECT_EQ(primary->Count("load interstitial i2"), 1u);
    EXPECT_FALSE(manager->showAppOpenAd);
    // 2.9 s is 174 frames and the next 0.1 s adds 6, so the flag must rise within the last six of
    // the 180 frames that make three seconds.
    Seconds(2.9);
    EXPECT_FALSE(manager->showAppOpenAd);
    Seconds(0.1);
    EXPECT_TRUE(manager->showAppOpenAd) << "three scaled seconds after the close";
}

TEST_F(Interstitials, OnlyTheSecondaryLoadedShowsItAndItsCompletionStartsANewLoad) {
    StartWithReadyNetworks();
    primary->AnswerLoad("i1", false);
    host.RunFrame();
    primary->AnswerLoad("i2", false);
    host.RunFrame();
    primary->AnswerLoad("i3", false);
    secondary->AnswerLoad("video", true);
    host.RunFrame();
    manager->ShowInterstitial();
    Seconds(1);
    EXPECT_EQ(secondary->Count("show video"), 1u);
    secondary->StartShow("video");
    host.RunFrame();
    EXPECT_TRUE(manager->isSecondaryInterstitialLoaded) << "the flag stays until the show completes";
    // Skipped counts as a finished show for the interstitial placement: it clears the loaded flag
    // and starts a new load. The rewarded placement treats the same state differently and keeps
    // its ad.
    secondary->CompleteShow("video", SecondaryShowCompletionState::Skipped);
    host.RunFrame();
    EXPECT_FALSE(manager->isSecondaryInterstitialLoaded);
    EXPECT_TRUE(manager->isSecondaryInterstitialLoading);
    EXPECT_EQ(secondary->Count("load video"), 2u);
    EXPECT_FALSE(manager->showAppOpenAd);
    // The three seconds run from the completion of the show, just as they do from the close of a
    // primary ad.
    Seconds(3);
    EXPECT_TRUE(manager->showAppOpenAd);
}

TEST_F(Interstitials, ASecondaryShowFailureKeepsTheLoadedFlagAndRearmsAppOpen) {
    StartWithReadyNetworks();
    primary->AnswerLoad("i1", false);
    host.RunFrame();
    primary->AnswerLoad("i2", false);
    host.RunFrame();
    primary->AnswerLoad("i3", false);
    secondary->AnswerLoad("video", true);
    host.RunFrame();
    manager->ShowInterstitial();
    Seconds(1);
    manager->isDisplayingAd = true; // as a second request would have set it
    secondary->FailShow("video");
    host.RunFrame();
    // A failed show leaves the placement marked as loaded, which is why the next request below
    // picks it again.
    EXPECT_TRUE(manager->isSecondaryInterstitialLoaded);
    EXPECT_FALSE(manager->isDisplayingAd);
    EXPECT_EQ(secondary->Count("load video"), 2u) << "a new load is asked although the flag says loaded";
    Seconds(3);
    EXPECT_TRUE(manager->showAppOpenAd);
    // The same placement is tried again by the next request.
    manager->ShowInterstitial();
    Seconds(1);
    EXPECT_EQ(secondary->Count("show video"), 2u);
}

// The manager's object is kept across scenes, so a sequence it has started goes on when the scene
// under it is replaced.
TEST_F(Interstitials, ASequenceStartedBeforeASceneChangeRunsOnInTheNextScene) {
    rt.RegisterScene("levelCompleted", 6, [](Runtime& r) { r.CreateObject("Panel"); });
    rt.RegisterScene("MainMenu", 2, [](Runtime& r) { r.CreateObject("Menu"); });
    rt.OpenScene("levelCompleted");
    host.RunFrame();
    StartWithReadyNetworks();
    primary->AnswerLoad("i1", true);
    host.RunFrame();
    // No frame runs between this call and the show request, so the one-second notice and the move
    // to the menu go on together.
    rt.OpenScene("MainMenu");
    manager->ShowInterstitial();
    Seconds(1);
    EXPECT_EQ(rt.activeSceneName(), "MainMenu");
    EXPECT_EQ(primary->Count("show interstitial i1"), 1u);
}

} // namespace
