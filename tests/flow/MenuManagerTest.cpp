#include <gtest/gtest.h>

#include "support/ScenePaths.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AdServices.h"
#include "app/GameServices.h"
#include "app/HostOptions.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "engine/ads/OfflineAdDisplay.h"
#include "engine/ads/OfflinePrimaryAdNetwork.h"
#include "engine/headless/HeadlessHost.h"
#include "flow/MenuManager.h"
#include "flow/SceneNames.h"
#include "outreach/AdsInappManager.h"
#include "outreach/CrossPromo.h"
#include "outreach/PopUpManager.h"
#include "outreach/PublisherLinks.h"
#include "outreach/Rating.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneOptions.h"
#include "support/TempFolder.h"

namespace {

// The whole game as the program runs it: every backend of the program (SQLite file, headless audio,
// libcurl and the image fetcher on the embedded promotion folder, the offline ad networks always
// filling), from the splash scene of an installation whose consent screen was already shown, up to the
// main menu.
class MainMenu : public ::testing::Test {
protected:
    MainMenu() : clock(std::int64_t{1772449199}) {
        scenes::Options().promoServer = HostOptions::EmbeddedPromoFolder();
        host = std::make_unique<HeadlessHost>();
        InstallGameServices(rt(), dataDir);
        InstallAdServices(rt(), "fill=1,latency=0");
        RegisterGameScenes(rt(), SplashScreen::ConsentPanel);
        Settings::WriteInt("displayedPermissionPopupppppp", 1);
        rt().OpenScene(flow::kSplashIndex);
        EXPECT_TRUE(RunUntil([this] { return rt().activeSceneName() == flow::kMainMenu; }));
    }

    ~MainMenu() override {
        host.reset(); // every OnDestroy runs before the services go, as in the program
        if (SettingsStore* store = Services::Get<SettingsStore>()) {
            store->Save();
        }
        Services::Clear();
        scenes::Options().promoServer.clear();
    }

    Runtime& rt() { return host->runtime(); }

    // `frames` bounds the game's own waits; the long wall bound only ends a real fetch that never comes.
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 60.0) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        for (int frames = 0; !done(); ++frames) {
            if (std::chrono::steady_clock::now() > giveUp || frames > 100000) {
                return false;
            }
            host->RunFrame();
        }
        return true;
    }

    bool Active(const std::string& path) { return ActiveAt(rt(), path); }
    void Press(const std::string& path) { PressAt(rt(), path); }
    void BackKey() {
        rt().pendingInput().backKeyDown = true;
        host->RunFrame();
    }

    AudioSource& Music() { return *rt().FindObject("MusicManager")->Get<AudioSource>(); }
    AudioSource& Sound() { return *rt().FindObject("SoundManager")->Get<AudioSource>(); }
    bool MenuMusicPlays() {
        return Music().enabled() && Music().IsPlaying() && Music().clip() == MusicManager::instance->songs[0];
    }
    bool Clicked() { return Sound().IsPlaying() && Sound().clip() == SoundManager::instance->ButtonSound; }
    bool IconShown() { return Active("CrossPromo/cpIcon"); }
    bool IconWithPicture() { return IconShown() && CrossPromo::i->cpIcon->HasPicture(); }
    bool QuitQuestionOpen() { return Active("PopupCanvas/PopUp/Quitcontainer"); }

    TempFolder dataDir{"fe-menu"};
    UnixTime::ScopedOverride clock;
    std::unique_ptr<HeadlessHost> host;
};

TEST_F(MainMenu, OpensWithTheMenuMusicTheBannerAndTheRotatingPromotionIcon) {
    ASSERT_TRUE(MenuManager::instance);
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_TRUE(MenuMusicPlays());
    EXPECT_TRUE(AdsInappManager::instance->isBannerShowing);
    EXPECT_FALSE(Active("Canvas/SettingContainer"));
    EXPECT_TRUE(CrossPromo::i->showOnDownload || IconShown()) << "asked to show at the start";
    ASSERT_TRUE(RunUntil([this] { return IconWithPicture(); }));
    const std::string first = CrossPromo::i->imageLink;
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(RunUntil([&] { return CrossPromo::i->imageLink != first; }, 120.0));
    EXPECT_TRUE(IconShown());

    // Touching the icon opens the current game's page and moves on at once.
    const std::string current = CrossPromo::i->imageLink;
    Press("CrossPromo/cpIcon");
    EXPECT_EQ(Application::openedLinks().back(),
              "https://store.example.com/store/apps/details?id=" + current);
    EXPECT_NE(CrossPromo::i->imageLink, current);
    EXPECT_EQ(Settings::ReadInt(current), 1);
}

TEST_F(MainMenu, PlayHidesTheIconAndOpensTheLevelSelectionAndTheMenuComesBackWhole) {
    ASSERT_TRUE(RunUntil([this] { return IconWithPicture(); }));
    Press("Canvas/Play");
    EXPECT_FALSE(IconShown());
    EXPECT_TRUE(Clicked());
    host->RunFrame();
    EXPECT_EQ(rt().activeSceneName(), flow::kLevelSelections);
    const std::string shown = CrossPromo::i->imageLink;
    host->RunFor(15.0);
    EXPECT_EQ(CrossPromo::i->imageLink, shown) << "no rotation while hidden";

    Time::SetScale(0.0f); // as a paused level leaves it
    BackKey();
    host->RunFrame();
    EXPECT_EQ(rt().activeSceneName(), flow::kMainMenu);
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_TRUE(MenuMusicPlays());
    // The second menu start is the rate prompt's second check: it opens once, leaving the icon alone.
    EXPECT_TRUE(Active("RateUsCanvas/RatePanel"));
    EXPECT_TRUE(IconShown());
    Press("RateUsCanvas/RatePanel/Later");
}

TEST_F(MainMenu, TheSettingsPanelHidesTheIconAndTheSwitchesLastTheRun) {
    ASSERT_TRUE(RunUntil([this] { return IconWithPicture(); }));
    Press("Canvas/Settings");
    EXPECT_TRUE(Active("Canvas/SettingContainer"));
    EXPECT_FALSE(IconShown());

    Press("Canvas/SettingContainer/MusicOn");
    EXPECT_FALSE(Music().enabled());
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_TRUE(Active("Canvas/SettingContainer/MusicOff"));
    EXPECT_FALSE(Active("Canvas/SettingContainer/MusicOn"));
    host->RunFor(1.0);
    EXPECT_FALSE(Music().IsPlaying());
    Press("Canvas/SettingContainer/MusicOff");
    EXPECT_TRUE(Music().enabled());
    host->RunFrame();
    EXPECT_TRUE(Music().IsPlaying()) << "the music manager starts its song on its next frame";

    Press("Canvas/SettingContainer/SoundOn");
    EXPECT_FALSE(Sound().enabled());
    EXPECT_FALSE(Clicked()) << "the click just started falls silent too";
    EXPECT_TRUE(Active("Canvas/SettingContainer/SoundOff"));
    Press("Canvas/SettingContainer/Close");
    EXPECT_FALSE(Active("Canvas/SettingContainer"));
    EXPECT_TRUE(IconShown()) << "closing the settings shows the icon again";
    EXPECT_FALSE(Clicked());
    Press("Canvas/Settings");
    Press("Canvas/SettingContainer/SoundOff");
    EXPECT_TRUE(Sound().enabled());
    EXPECT_FALSE(Clicked()) << "its own click came while the source was still off";
    Press("Canvas/SettingContainer/Close");
    EXPECT_TRUE(Clicked());
    Press("Canvas/Settings");
    Press("Canvas/SettingContainer/SoundOn");
    Press("Canvas/SettingContainer/Close");
    EXPECT_FALSE(Clicked());

    // Music off and a trip to the level selection: the menu music is back; the sound stays off.
    Press("Canvas/Settings");
    Press("Canvas/SettingContainer/MusicOn");
    Press("Canvas/SettingContainer/Close");
    Press("Canvas/Play");
    host->RunFrames(2);
    BackKey();
    host->RunFrame();
    ASSERT_EQ(rt().activeSceneName(), flow::kMainMenu);
    EXPECT_TRUE(MenuMusicPlays());
    EXPECT_FALSE(Sound().enabled());
    // The switch pictures start as the scene data sets them, whatever the sources do.
    EXPECT_TRUE(rt().FindPath("Canvas/SettingContainer/MusicOn")->IsActivatedSelf());
    EXPECT_TRUE(rt().FindPath("Canvas/SettingContainer/SoundOn")->IsActivatedSelf());
}

TEST_F(MainMenu, BackAsksForAnAdAndTheQuitQuestionNoReturnsYesEndsTheProgram) {
    ASSERT_TRUE(RunUntil([this] { return IconWithPicture(); }));
    ASSERT_TRUE(RunUntil([] { return AdsInappManager::instance->IsInterstitialReady(); }));
    BackKey();
    EXPECT_TRUE(AdsInappManager::instance->isDisplayingAd) << "an interstitial was asked for";
    EXPECT_TRUE(Clicked());
    EXPECT_TRUE(QuitQuestionOpen());
    EXPECT_FALSE(Application::quitRequested()) << "never quits directly";
    EXPECT_EQ(PopUpManager::instance->popUpMessageText->text, "Are you sure you want to quit this game ?");
    host->RunFor(2.0);
    Press("PopupCanvas/PopUp/Quitcontainer/No");
    EXPECT_FALSE(QuitQuestionOpen());
    EXPECT_TRUE(IconShown());
    EXPECT_EQ(rt().activeSceneName(), flow::kMainMenu);

    Press("Canvas/Exit");
    EXPECT_FALSE(IconShown()) << "the exit button hides the icon first";
    EXPECT_TRUE(QuitQuestionOpen());
    host->RunFor(1.0);
    Press("PopupCanvas/PopUp/Quitcontainer/Yes");
    EXPECT_FALSE(QuitQuestionOpen());
    host->RunFrame();
    EXPECT_EQ(rt().activeSceneName(), flow::kQuitScene);
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MainMenu, LinksAndTheStarPanel) {
    Press("Canvas/Privacy");
    Press("Canvas/MoreGames");
    const int store = static_cast<int>(AdsInappManager::instance->selectStore);
    EXPECT_EQ(Application::openedLinks(), (std::vector<std::string>{PublisherLinks::PrivacyPolicy(store),
                                                                    PublisherLinks::DeveloperPage(store)}));
    Press("Canvas/RateUs");
    EXPECT_TRUE(Active("RatingCanvas/RatePanel"));
    EXPECT_FALSE(IconShown());
    EXPECT_TRUE(CrossPromo::i->stopShowing);
    Press("RatingCanvas/RatePanel/Stars/Star4");
    Press("RatingCanvas/RatePanel/RateButton");
    EXPECT_FALSE(Active("RatingCanvas/RatePanel"));
    EXPECT_EQ(Application::openedLinks().back(),
              std::string(PublisherLinks::AppDetailsAddress()) + "details?id=" + Application::identifier());
    EXPECT_FALSE(CrossPromo::i->stopShowing) << "closing the star panel shows the icon again";
}

// A shown full-screen ad lies over the menu as on a phone: the back key goes to the ad, so pressing it
// over and over never stacks ads, and the ads that do show close and load again.
TEST_F(MainMenu, BackPressedEveryFrameShowsAtMostOneAdCardAtATime) {
    auto* primary = dynamic_cast<OfflinePrimaryAdNetwork*>(Services::Get<PrimaryAdNetwork>());
    ASSERT_NE(primary, nullptr);
    const OfflineAdDisplay& screen = *primary->display();
    ASSERT_TRUE(RunUntil([] { return AdsInappManager::instance->IsInterstitialReady(); }));
    std::size_t most = 0;
    int framesWithACard = 0;
    for (int press = 0; press < 1000; ++press) {
        BackKey();
        most = std::max(most, screen.cards().size());
        framesWithACard += screen.cards().empty() ? 0 : 1;
    }
    EXPECT_LE(most, 1u);
    EXPECT_GT(framesWithACard, 0) << "the presses did ask for ads";
    EXPECT_EQ(rt().activeSceneName(), flow::kMainMenu);
    EXPECT_TRUE(QuitQuestionOpen());
    // The session ends with an ad on screen: the leak check at exit sees what the card holds.
    AdsInappManager::instance->ShowInterstitial();
    EXPECT_TRUE(RunUntil([&] { return screen.cards().size() == 1; }));
}

} // namespace
