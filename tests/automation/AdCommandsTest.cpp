/*
 * Plays short scripts against the offline ad networks and reads the state of the ad manager from
 * the text they print. A test calls Begin once with a network configuration, then Play as often as
 * it needs; some tests also call the manager directly between scripts. Time, loaded ads and open
 * cards carry over from one Play to the next, so the waits in a test add up. The last two tests
 * need no host: they check the notice pictures and the parsing of the --ads flag.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AdServices.h"
#include "app/HostOptions.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/headless/RecordingOverlaySurface.h"
#include "outreach/AdsInappManager.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "scenes/art/AdPictures.h"
#include "scenes/services/AdsManagerObject.h"
#include "support/HeadlessGame.h"

namespace {

// The offline networks as the program installs them, the manager with its scene data, and the driver
// with the ad commands: what QA sees with --ads.
class AdCommands : public ::testing::Test {
protected:
    // The overlay and the ad services must be in place before the scene opens, because that scene
    // creates the manager. An empty configuration keeps the networks' defaults.
    void Begin(const std::string& config) {
        Log::Clear();
        Services::Install<OverlaySurface>(overlay);
        host.runtime().AddSystem(*overlay);
        InstallAdServices(host.runtime(), config);
        host.runtime().RegisterScene("Splash", 0, [](Runtime& r) { CreateAdsManager(r); });
        host.runtime().OpenScene(0);
        host.RunFrame();
    }
    void TearDown() override { Services::Clear(); }

    // Runs on the fixture's one host, so a script continues where the previous one stopped. The ad
    // commands are switched on for each run.
    std::string Play(const std::string& script) {
        ScriptCommands commands;
        commands.ads = true;
        return HeadlessGame::Play(host, script, commands);
    }
    // The newline pins the end of the line, so "ads cards = 1" does not match "ads cards = 12".
    // The start is not pinned.
    static bool Has(const std::string& out, const std::string& line) {
        return out.find(line + "\n") != std::string::npos;
    }

    // Declared before the host so that it outlives it: the runtime was given this surface by
    // reference.
    std::shared_ptr<RecordingOverlaySurface> overlay = std::make_shared<RecordingOverlaySurface>();
    HeadlessHost host;
};

TEST_F(AdCommands, DefaultsShowABannerAndAnInterstitialCardAfterOneSecondOfLoadingPicture) {
    Begin("");
    std::string out = Play("wait 2\nads\n");
    EXPECT_TRUE(Has(out, "ads banner banner-1 = visible top 320x50")) << out;
    EXPECT_TRUE(Has(out, "ads interstitial = loaded")) << out;
    EXPECT_TRUE(Has(out, "ads isSecondaryInterstitialLoaded = true")) << out;

    AdsInappManager::instance->ShowInterstitial();
    // Reports twice, after 30 frames and after 60: first the loading picture is up, then the card
    // has taken its place.
    out = Play("frames 30\nads\nframes 30\nads\n");
    EXPECT_TRUE(Has(out, "ads overlay = LoadingAd")) << out;
    EXPECT_TRUE(Has(out, "ads card interstitial interstitial-1 = 5 s left")) << out;
    EXPECT_TRUE(Has(out, "ads overlay = none")) << out;

    // Closing the card starts the next load at once, and a second later that ad is ready.
    out = Play("ad-close\nads\nwait 1\nads\n");
    EXPECT_TRUE(Has(out, "ads cards = 0")) << out;
    EXPECT_TRUE(Has(out, "ads isInterstitial1Loading = true")) << out;
    EXPECT_TRUE(Has(out, "ads interstitial = loaded")) << out;
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
}

TEST_F(AdCommands, AppOpenShowsOnResumeOnlyThreeGameSecondsAfterTheLastFullScreenAdClosed) {
    Begin("");
    AdsInappManager::instance->showAppOpenAd = false; // as after a shown interstitial
    std::string out = Play("wait 3\napp-pause\napp-resume\nads\n");
    EXPECT_TRUE(Has(out, "ads cards = 0")) << out;
    AdsInappManager::instance->ShowInterstitial();
    // The 1.1 s let the loading picture give way to the card. After the close, the first resume
    // comes at 2.5 s, too early for an ad. Another 0.5 s makes it 3 s, and then the pause still
    // shows nothing while the resume brings the card.
    out = Play("wait 1.1\nad-close\nwait 2.5\napp-pause\napp-resume\nads\nwait "
               "0.5\napp-pause\nads\napp-resume\nads\n");
    const auto first = out.find("ads cards = 0");
    // Two reports without a card are expected, one from the early resume and one from the later
    // pause, so the search goes on past the first.
    const auto second = out.find("ads cards = 0", first + 1);
    EXPECT_NE(second, std::string::npos) << "no card within 3 s, none on pause\n" << out;
    EXPECT_TRUE(Has(out, "ads card app-open app-open-1 = 5 s left")) << out;
    // The first and last match being the same place means that the card was reported exactly once.
    EXPECT_EQ(out.find("ads card app-open"), out.rfind("ads card app-open")) << out;
    out = Play("ad-complete\nads\n");
    EXPECT_TRUE(Has(out, "ads cards = 0")) << out;
    EXPECT_TRUE(Has(out, "ads showAppOpenAd = false")) << out;
}

TEST_F(AdCommands, ARewardedRequestWithNothingToLoadShowsLoadingThenNoAdThenNothing) {
    Begin("fill=0");
    // The reports come 4.9, 5.1 and 6.6 s after the request: still loading, then given up with the
    // no-ad notice, then the notice gone.
    std::string out = Play("wait 1\nad-rewarded coins\nwait 4.9\nads\nwait 0.2\nads\nwait 1.5\nads\n");
    const auto loading = out.find("ads overlay = LoadingAd");
    const auto noAd = out.find("ads overlay = NoAdAvailable");
    const auto none = out.rfind("ads overlay = none");
    ASSERT_NE(loading, std::string::npos) << out;
    ASSERT_NE(noAd, std::string::npos) << out;
    EXPECT_LT(loading, noAd);
    EXPECT_LT(noAd, none);
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
}

// Neither full-screen notice is drawn with the scene that makes the manager: each is drawn the first
// time it shows, and is then the picture our code draws.
TEST_F(AdCommands, EachNoticeIsDrawnWhenItFirstShows) {
    Begin("fill=0");
    const AdsInappManager& manager = *AdsInappManager::instance;
    const Picture loading = AdPictures::LoadingAd();
    const Picture none = AdPictures::NoAdAvailable();
    // What should hold once the step's script has run. The steps share one host, so each starts
    // from the state the one before left, and a picture once drawn stays drawn.
    struct Step {
        const char* script;
        bool loadingDrawn;
        bool noneDrawn;
        const char* overlay;
    };
    const Step steps[] = {
        {"wait 1\n", false, false, "none"},
        {"ad-rewarded coins\nframes 1\n", true, false, "LoadingAd"},
        {"wait 5.1\n", true, true, "NoAdAvailable"},
        {"wait 1.5\n", true, true, "none"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.script);
        const std::string out = Play(std::string(step.script) + "ads\n");
        EXPECT_TRUE(Has(out, std::string("ads overlay = ") + step.overlay)) << out;
        // Equal pixels show that the right picture was drawn; the check for emptiness shows that
        // an undrawn one is blank and not merely different.
        EXPECT_EQ(manager.LoadingAd.rgba == loading.rgba, step.loadingDrawn);
        EXPECT_EQ(manager.LoadingAd.empty(), !step.loadingDrawn);
        EXPECT_EQ(manager.NoAdAvailable.rgba == none.rgba, step.noneDrawn);
        EXPECT_EQ(manager.NoAdAvailable.empty(), !step.noneDrawn);
    }
}

TEST_F(AdCommands, WithEveryLoadFailingTheGamePlaysOnWithoutAdsOrErrors) {
    Begin("fill=0;latency=0.1");
    AdsInappManager::instance->ShowBanner();
    // The long wait gives failed loads time to repeat, and the banner's refresh multiplier has
    // reached 3 by the end.
    const std::string out = Play("wait 200\napp-pause\napp-resume\nads\nlog\n");
    EXPECT_TRUE(Has(out, "ads cards = 0")) << out;
    EXPECT_EQ(out.find("ads banner "), std::string::npos) << out;
    EXPECT_TRUE(Has(out, "ads primaryBannerRefreshMultiplier = 3")) << out;
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
    AdsInappManager::instance->ShowInterstitial();
    // Asking for an interstitial when none is loaded must not leave the manager believing that an
    // ad is on screen.
    EXPECT_FALSE(AdsInappManager::instance->isDisplayingAd);
}

TEST_F(AdCommands, CloseCommandsNeedAnAdOnScreenAndSkipEndsARewardedCard) {
    Begin("latency=0.1");
    std::string out = Play("ad-close\nad-skip\nad-complete\n");
    // Script lines count from 1, and a failing command does not stop the script: the third line
    // still runs and reports its own error.
    EXPECT_TRUE(Has(out, "error: line 1: ad-close: no ad is on screen")) << out;
    EXPECT_TRUE(Has(out, "error: line 3: ad-complete: no ad is on screen")) << out;
    // The card stops the game's clock: the frames after it count real time only.
    out = Play("wait 1\nad-rewarded coins\nwait 4.9\nframes 12\nads\nad-skip\nads\n");
    EXPECT_TRUE(Has(out, "ads card rewarded rewarded-1 = 5 s left")) << out;
    // The name given to ad-rewarded is what the manager keeps as sName.
    EXPECT_TRUE(Has(out, "ads sName = coins")) << out;
    EXPECT_TRUE(Has(out, "ads cards = 0")) << out;
}

TEST(AdPictures, TheTwoNoticesAreDistinctDrawnPictures) {
    const Picture loading = AdPictures::LoadingAd();
    const Picture none = AdPictures::NoAdAvailable();
    for (const Picture* picture : {&loading, &none}) {
        EXPECT_FALSE(picture->empty());
        EXPECT_TRUE(picture->valid());
        // Index 3 is the alpha of the corner pixel.
        EXPECT_EQ(picture->Pixel(0, 0)[3], 255) << "opaque: it covers the game";
    }
    EXPECT_NE(loading.rgba, none.rgba);
    // EachNoticeIsDrawnWhenItFirstShows depends on this, since it compares the manager's pictures
    // with freshly made ones.
    EXPECT_EQ(AdPictures::LoadingAd().rgba, loading.rgba) << "the same every run";
}

TEST(AdsFlag, TheOfflineConfigurationIsCheckedWhenTheFlagIsRead) {
    // Semicolons separate the settings, and a prefix such as "banner-1:" ties one to a single ad
    // unit. The accepted text is kept unchanged.
    const HostOptions good = HostOptions::Parse({"--headless", "--ads", "fill=0.5;banner-1:fill=0"});
    EXPECT_TRUE(good.errors.empty());
    EXPECT_EQ(good.adsConfig, "fill=0.5;banner-1:fill=0");
    const HostOptions bad = HostOptions::Parse({"--ads", "fill=3"});
    // Stops here on a wrong count, because the next check reads the first error.
    ASSERT_EQ(bad.errors.size(), 1u);
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with the flag's name.
    EXPECT_EQ(bad.errors[0].rfind("--ads: ", 0), 0u) << bad.errors[0];
    // The flag without a value is an error too, not a request for the defaults.
    EXPECT_EQ(HostOptions::Parse({"--ads"}).errors.size(), 1u);
}

} // namespace
