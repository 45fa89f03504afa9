/*
 * Drives the ad manager through the life of its banners on a simulated clock: the delayed first
 * request, the fallback from slot 1 to slot 2, the show flag and the retry delays. A test brings
 * the networks up, advances one second to where the first banner is asked for, scripts a load
 * answer and runs a frame so that the manager reacts. It then reads the network's call log, the
 * visible banners and the manager's fields.
 */
#include "AdsFixture.h"

namespace {

using Banners = AdsFixture;

// Units of the banners on screen.
std::vector<std::string> Visible(const ScriptedPrimaryAdNetwork& network) {
    std::vector<std::string> units;
    for (const auto* banner : network.VisibleBanners()) {
        units.push_back(banner->unitId());
    }
    return units;
}

TEST_F(Banners, TheFirstBannerIsRequestedOneSecondAfterTheReadyAdapterAtTheConfiguredPlaceAndSize) {
    struct Case {
        bool adaptive;
        BannerPosition position;
        const char* call;
    };
    for (const Case c : {Case{false, BannerPosition::Top, "create banner b1 320x50 top"},
                         Case{true, BannerPosition::BottomRight, "create banner b1 1280x77 bottom-right"}}) {
        SCOPED_TRACE(c.call);
        auto p = std::make_shared<ScriptedPrimaryAdNetwork>();
        HeadlessHost fresh;
        Services::Install<PrimaryAdNetwork>(p);
        // The runtime holds a reference to the network, so `p` is declared before `fresh` and
        // outlives it.
        fresh.runtime().AddSystem(*p);
        AdsInappManager* m = fresh.runtime().CreateObject("Ads").Add<AdsInappManager>();
        m->primaryBannerID = "b1";
        m->isUsingAdaptiveBanner = c.adaptive;
        m->selectPrimaryAdPosition = c.position;
        fresh.RunFrame();
        p->FinishInitializeReady();
        fresh.RunFrame();
        // The frame above delivers the ready answer and starts the second. 59 frames at 60 a
        // second leave it one frame short, and the next one completes it.
        fresh.RunFrames(59);
        EXPECT_EQ(p->Count(c.call), 0u);
        fresh.RunFrame();
        EXPECT_EQ(p->Count(c.call), 1u);
        // TearDown runs once for the test, not once a pass, so each pass removes its own network.
        Services::Clear();
    }
}

TEST_F(Banners, ShowBannerBeforeAnyLoadOnlyRaisesTheFlagAndTheNextBannerStaysUp) {
    StartWithReadyNetworks();
    Seconds(1);
    ASSERT_EQ(primary->Count("load banner b1"), 1u);
    manager->ShowBanner();
    EXPECT_TRUE(manager->isBannerShowing);
    EXPECT_TRUE(Visible(*primary).empty());
    primary->AnswerLoad("b1", true);
    host.RunFrame();
    EXPECT_EQ(Visible(*primary), (std::vector<std::string>{"b1"}));
    // Rules out a banner that was hidden on loading and then shown again, which would also end up
    // visible.
    EXPECT_EQ(primary->Count("hide banner b1"), 0u);
}

TEST_F(Banners, ABannerThatLoadsWhileTheFlagIsDownIsHiddenAtOnce) {
    StartWithReadyNetworks();
    Seconds(1);
    manager->HideBanner(); // hides the slot-1 banner that is still loading
    EXPECT_EQ(primary->Count("hide banner b1"), 1u);
    primary->AnswerLoad("b1", false);
    host.RunFrame();
    // Slot 2's banner is new, so nothing has hidden it yet: its load does.
    ASSERT_EQ(primary->Count("hide banner b2"), 0u);
    primary->AnswerLoad("b2", true);
    host.RunFrame();
    EXPECT_EQ(primary->Count("hide banner b2"), 1u);
    EXPECT_TRUE(Visible(*primary).empty());
    EXPECT_FALSE(primary->NewestBanner("b2")->destroyed) << "hidden, not destroyed";
    manager->ShowBanner();
    EXPECT_EQ(Visible(*primary), (std::vector<std::string>{"b2"}));
    // With slot 2 loaded nothing is retried.
    Seconds(80);
    // 80 s outlasts the 25 s first retry delay, so a count still at 1 means that no retry was
    // waiting.
    EXPECT_EQ(primary->Count("load banner b1"), 1u);
}

TEST_F(Banners, ShowBannerPrefersSlotOneAndHidesSlotTwo) {
    StartWithReadyNetworks();
    Seconds(1);
    primary->AnswerLoad("b1", false);
    host.RunFrame();
    primary->AnswerLoad("b2", false);
    host.RunFrame();
    // Both slots have now failed, which starts the first retry delay of 25 s. Slot 1 is asked
    // again when it ends.
    Seconds(25);
    ASSERT_EQ(primary->Count("load banner b1"), 2u);
    // Slot 1 loads while slot 2's retry object is gone: only slot 1 shows.
    primary->AnswerLoad("b1", true);
    host.RunFrame();
    EXPECT_EQ(Visible(*primary), (std::vector<std::string>{"b1"}));
    manager->HideBanner();
    manager->ShowBanner();
    EXPECT_EQ(Visible(*primary), (std::vector<std::string>{"b1"}));
    EXPECT_EQ(manager->primaryBannerRefreshMultiplier, 1) << "a successful load does not reset the counter";
}

TEST_F(Banners, EveryLoadFailingWalksTheLadderOfTwentyFiveFiftyAndSeventyFiveSecondsThenStops) {
    StartWithReadyNetworks();
    Seconds(1);
    std::vector<std::string> timeline;
    // Fails slot 1, then slot 2, with a frame after each because slot 2 is requested only once
    // slot 1's failure has arrived. A failing ASSERT leaves the lambda, not the whole test.
    auto failBoth = [&] {
        primary->AnswerLoad("b1", false);
        host.RunFrame();
        ASSERT_EQ(primary->NewestBanner("b1")->destroyed, true);
        ASSERT_EQ(primary->NewestBanner("b2")->state, ScriptedPrimaryAdNetwork::AdState::Loading)
            << "slot 2 is asked at once";
        primary->AnswerLoad("b2", false);
        host.RunFrame();
    };
    failBoth();
    for (const int delay : {25, 50, 75}) {
        SCOPED_TRACE(delay);
        const std::size_t before = primary->Count("load banner b1");
        // For 25 s this runs 1497 frames (24.95 * 60), and the 3 frames of the next step make
        // 1500, so the retry is pinned to within 0.05 s.
        Seconds(delay - 0.05);
        EXPECT_EQ(primary->Count("load banner b1"), before) << "not before " << delay << " s";
        Seconds(0.05);
        EXPECT_EQ(primary->Count("load banner b1"), before + 1) << "at " << delay << " s";
        failBoth();
    }
    // The delays are 25 s times 1, 2 and 3. The fourth failed pair finds the counter at 3 and
    // leaves it there.
    EXPECT_EQ(manager->primaryBannerRefreshMultiplier, 3);
    // Long enough to pass a further 100 s step, had the delays gone on growing. The four loads of
    // each slot are the first request and three retries.
    Seconds(200);
    EXPECT_EQ(primary->Count("load banner b1"), 4u);
    EXPECT_EQ(primary->Count("load banner b2"), 4u);
    EXPECT_EQ(manager->bannerView, nullptr);
    EXPECT_EQ(manager->bannerView2, nullptr);
}

} // namespace
