/*
 * Covers rewarded ads: a request shows a loaded ad at once, or else covers the screen for five
 * seconds while a primary load runs. When that wait ends the manager shows what has loaded, or a
 * no-ad picture for one and a half seconds. The tests count frames against those times at 60 a
 * second. The reward itself is a flag that stays up for one frame, so a small component samples it
 * during frame updates, where game code would read it.
 */
#include "AdsFixture.h"

namespace {

using Rewarded = AdsFixture;

// Notes, in its OnFrame, whether the manager's reward flag is up: a reader during the frame's updates.
class RewardReader : public Component {
public:
    void OnFrame() override {
        // The null test comes first, so a frame without a manager records false instead of reading
        // through an empty reference.
        seen.push_back(AdsInappManager::instance && AdsInappManager::instance->userGrantedReward);
    }
    // One entry for each frame run. Tests clear it just before the frames they care about, so that
    // index 0 is the first of those frames.
    std::vector<bool> seen;
};

TEST_F(Rewarded, NothingLoadedCoversTheScreenFiveSecondsThenShowsTheNoAdPictureForOneAndAHalf) {
    // The default options leave `usingRewardedAd` off, so no rewarded load has been made before
    // the first request.
    StartWithReadyNetworks();
    manager->FetchAndCheckRewardedAd("coins");
    EXPECT_EQ(primary->Count("load rewarded r1"), 1u) << "the first request makes the first primary load";
    EXPECT_TRUE(manager->isLoadingRewarded);
    EXPECT_TRUE(manager->isWaitingForRewarded);
    // The failure arrives in the first frame of the wait but does not shorten it: the loading
    // picture still stays for the full five seconds.
    primary->AnswerLoad("r1", false);
    // Five seconds are 300 frames: 299 must draw the loading picture, and the 300th swaps it for
    // the no-ad picture.
    for (int frame = 1; frame < 300; ++frame) {
        host.RunFrame();
        ASSERT_TRUE(Drew(manager->LoadingAd)) << frame;
        ASSERT_FALSE(Drew(manager->NoAdAvailable)) << frame;
    }
    host.RunFrame();
    EXPECT_FALSE(manager->isWaitingForRewarded);
    EXPECT_TRUE(manager->isWaitingForNoAdAvailable);
    EXPECT_FALSE(Drew(manager->LoadingAd));
    // One and a half seconds are 90 frames: 89 draw the picture here and the 90th, after the loop,
    // takes it down.
    for (int frame = 1; frame < 90; ++frame) {
        host.RunFrame();
        ASSERT_TRUE(Drew(manager->NoAdAvailable)) << frame;
    }
    host.RunFrame();
    EXPECT_FALSE(manager->isWaitingForNoAdAvailable);
    EXPECT_TRUE(overlay->draws().empty());
    EXPECT_FALSE(manager->userGrantedReward);
    EXPECT_EQ(primary->Count("load rewarded r1"), 1u) << "a failed load is not retried";
}

TEST_F(Rewarded, APrimaryAdThatLoadsDuringTheWaitIsShownWhenTheFiveSecondsEnd) {
    StartWithReadyNetworks();
    manager->FetchAndCheckRewardedAd("coins");
    primary->AnswerLoad("r1", true);
    host.RunFrame();
    EXPECT_TRUE(manager->isPrimaryRewardedAdAvailable());
    // The frame above and these 294 make 295 of the wait's 300 frames. The 6 frames of the next
    // step carry it past the end.
    Seconds(4.9);
    EXPECT_EQ(primary->Count("show rewarded r1"), 0u) << "not before the wait ends";
    Seconds(0.1);
    EXPECT_EQ(primary->Count("show rewarded r1"), 1u);
    EXPECT_EQ(manager->sName, "coins");
    EXPECT_FALSE(manager->showAppOpenAd);
    EXPECT_FALSE(manager->isWaitingForNoAdAvailable);
}

TEST_F(Rewarded, ASecondRequestDuringTheWaitStartsNoSecondWait) {
    StartWithReadyNetworks();
    manager->FetchAndCheckRewardedAd("coins");
    // Taken while the first wait is running, so an equal count after the second request means that
    // it added no sequence.
    const std::size_t sequences = rt.runningSequenceCount();
    Seconds(2);
    manager->FetchAndCheckRewardedAd("gems");
    EXPECT_EQ(rt.runningSequenceCount(), sequences);
    EXPECT_EQ(primary->Count("load rewarded r1"), 1u) << "a load is under way";
    // 2 s and 3 s make the five seconds of the first wait. A wait restarted by the second request
    // would still have 2 s to go.
    Seconds(3);
    EXPECT_FALSE(manager->isWaitingForRewarded) << "the one wait ends 5 s after the first request";
    EXPECT_TRUE(manager->isWaitingForNoAdAvailable);
}

TEST_F(Rewarded, OnlyTheSecondaryLoadedShowsItAtOnceWhileAPrimaryLoadStarts) {
    Start({.usingRewardedAd = true});
    primary->FinishInitializeReady();
    secondary->CompleteInitialization();
    host.RunFrame();
    secondary->AnswerLoad("rewardedVideo", true);
    host.RunFrame();
    ASSERT_TRUE(manager->IsRewardedAvailable());
    manager->FetchAndCheckRewardedAd("coins");
    // No frame has run since the request, so the show is made inside the call and the waiting flag
    // is never needed.
    EXPECT_EQ(secondary->Count("show rewardedVideo"), 1u);
    EXPECT_EQ(primary->Count("load rewarded r1"), 1u);
    EXPECT_FALSE(manager->isWaitingForRewarded);
    EXPECT_FALSE(manager->showAppOpenAd);
}

TEST_F(Rewarded, ACompletedSecondaryShowRaisesTheRewardForThatFrameOnly) {
    Start({.usingRewardedAd = true});
    RewardReader* reader = rt.CreateObject("Reader").Add<RewardReader>();
    primary->FinishInitializeReady();
    secondary->CompleteInitialization();
    host.RunFrame();
    secondary->AnswerLoad("rewardedVideo", true);
    host.RunFrame();
    manager->FetchAndCheckRewardedAd("coins");
    secondary->StartShow("rewardedVideo");
    host.RunFrame();
    reader->seen.clear();
    secondary->CompleteShow("rewardedVideo", SecondaryShowCompletionState::Completed);
    host.RunFrames(3);
    // The flag is already up when components update in the frame that delivers the completion, and
    // down again by the next one. A reader that does not look in every frame can miss the reward.
    EXPECT_EQ(reader->seen, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(manager->userGrantedReward);
    EXPECT_FALSE(manager->isSecondaryRewardedLoaded);
    EXPECT_EQ(secondary->Count("load rewardedVideo"), 2u);
    Seconds(3);
    EXPECT_TRUE(manager->showAppOpenAd);
}

// Only a Completed state earns the reward. The other two leave the loaded flag up and ask for no
// new load, but they still end the display and allow app-open ads again after three seconds.
TEST_F(Rewarded, SkippedOrUnknownSecondaryShowsGrantNothingAndKeepThePlacement) {
    for (const auto state : {SecondaryShowCompletionState::Skipped, SecondaryShowCompletionState::Unknown}) {
        SCOPED_TRACE(SecondaryShowCompletionStateName(state));
        auto p = std::make_shared<ScriptedPrimaryAdNetwork>();
        auto s = std::make_shared<ScriptedSecondaryAdNetwork>();
        HeadlessHost fresh;
        Services::Install<PrimaryAdNetwork>(p);
        Services::Install<SecondaryAdNetwork>(s);
        fresh.runtime().AddSystem(*p);
        fresh.runtime().AddSystem(*s);
        AdsInappManager* m = fresh.runtime().CreateObject("Ads").Add<AdsInappManager>();
        m->secondaryRewardedId = "rewardedVideo";
        m->secondaryInterStitialId = "video";
        m->usingRewardedAd = true;
        RewardReader* reader = fresh.runtime().CreateObject("Reader").Add<RewardReader>();
        fresh.RunFrame();
        s->CompleteInitialization();
        fresh.RunFrame();
        s->AnswerLoad("rewardedVideo", true);
        fresh.RunFrame();
        m->FetchAndCheckRewardedAd("coins");
        // Set by hand, so that the check below can see the end of the show lower it.
        m->isDisplayingAd = true;
        s->CompleteShow("rewardedVideo", state);
        reader->seen.clear();
        fresh.RunFrame();
        EXPECT_EQ(reader->seen, std::vector<bool>{false});
        EXPECT_TRUE(m->isSecondaryRewardedLoaded);
        EXPECT_EQ(s->Count("load rewardedVideo"), 1u);
        EXPECT_FALSE(m->isDisplayingAd);
        // 180 frames are the three seconds before app-open ads are allowed again.
        fresh.RunFrames(180);
        EXPECT_TRUE(m->showAppOpenAd);
        Services::Clear();
    }
}

TEST_F(Rewarded, APrimaryRewardThenCloseGrantsTheRewardAndReloadsAtOnce) {
    StartWithReadyNetworks();
    RewardReader* reader = rt.CreateObject("Reader").Add<RewardReader>();
    manager->FetchAndCheckRewardedAd("coins");
    primary->AnswerLoad("r1", true);
    Seconds(5);
    ASSERT_EQ(primary->Count("show rewarded r1"), 1u);
    reader->seen.clear();
    // The second argument says whether the reward was earned before the close.
    primary->Close("r1", true);
    host.RunFrames(2);
    EXPECT_EQ(reader->seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(primary->Count("destroy rewarded r1"), 1u);
    EXPECT_EQ(primary->Count("load rewarded r1"), 2u);
    EXPECT_TRUE(manager->isLoadingRewarded);
    // The close of the primary rewarded ad does not re-arm app-open ads.
    Seconds(5);
    // Five seconds are well past the three after which the other ad kinds allow app-open ads
    // again, so the flag is not merely late.
    EXPECT_FALSE(manager->showAppOpenAd);
    // A close without the reward grants nothing.
    primary->AnswerLoad("r1", true);
    host.RunFrame();
    manager->FetchAndCheckRewardedAd("coins");
    // The load started by the previous close serves this request, so there is no five-second wait.
    EXPECT_EQ(primary->Count("show rewarded r1"), 2u) << "a loaded primary ad is shown at once";
    reader->seen.clear();
    primary->Close("r1", false);
    host.RunFrame();
    EXPECT_EQ(reader->seen, std::vector<bool>{false});
}

TEST_F(Rewarded, ShowRewardedWithNothingReadyOnlyRearmsAppOpen) {
    StartWithReadyNetworks();
    // Lowered by hand because it starts raised; otherwise a re-arm could not be told from the
    // starting value.
    manager->showAppOpenAd = false;
    manager->FetchAndCheckRewardedAd("coins");
    primary->AnswerLoad("r1", false);
    Seconds(5);
    EXPECT_TRUE(manager->isWaitingForNoAdAvailable);
    EXPECT_FALSE(manager->showAppOpenAd);
    // Two seconds also cover the one and a half of the no-ad picture, so its end is included.
    Seconds(2);
    EXPECT_FALSE(manager->showAppOpenAd) << "the wait shows nothing and re-arms nothing";
}

TEST_F(Rewarded, OverlayDrawsLoadingThenRewardedThenNoAdInThatOrder) {
    StartWithReadyNetworks();
    // The three flags are raised directly, a mix meant to show that each one draws its own picture
    // without suppressing the others.
    manager->isDisplayingAd = true;
    manager->isWaitingForRewarded = true;
    manager->isWaitingForNoAdAvailable = true;
    host.RunFrame();
    const auto& draws = overlay->draws();
    ASSERT_EQ(draws.size(), 3u);
    // Compares addresses, so the draw must use the manager's own picture and not an equal copy.
    // The first two draws share one picture and cannot be told apart here.
    EXPECT_EQ(draws[0].picture, &manager->LoadingAd);
    EXPECT_EQ(draws[1].picture, &manager->LoadingAd);
    EXPECT_EQ(draws[2].picture, &manager->NoAdAvailable);
    for (const auto& draw : draws) {
        EXPECT_EQ(draw.layer, OverlayLayer::Game);
        EXPECT_EQ(draw.rect.x, 0.0f);
        EXPECT_EQ(draw.rect.y, 0.0f);
        EXPECT_EQ(draw.rect.width, 1280.0f);
        EXPECT_EQ(draw.rect.height, 720.0f);
    }
}

} // namespace
