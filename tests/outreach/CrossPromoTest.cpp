#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "OutreachRun.h"
#include "TestPictures.h"
#include "app/HostOptions.h"
#include "outreach/CrossPromo.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/ui/Button.h"
#include "scenes/services/OutreachParts.h"

namespace {

using Names = std::vector<std::string>;

constexpr const char* kA = "com.a.x";
constexpr const char* kB = "com.b.y";
constexpr const char* kC = "com.c.z";

// The promotion server's address in these runs; only the scripted client answers it.
const std::string kServer = "http://promo.test/";

// The promotion icon on a fresh runtime, fed by the scripted HTTP client (each answer one frame after its
// request unless a test holds it); the main menu's show request is made at the start, as the menu does
// before the list has arrived.
class CrossPromoRun : public OutreachRun {
protected:
    CrossPromoRun() { scriptedHttp = std::make_shared<ScriptedHttpClient>(); }

    ScriptedHttpClient& server() { return *scriptedHttp; }
    void Answer(const std::string& path, std::string body, int status = 200) {
        server().Set(kServer + path, std::move(body), status);
    }
    int Hits(const std::string& path) { return server().Hits(kServer + path); }

    void Serve(const std::string& settings, const std::string& list) {
        Answer("settings.txt", settings);
        Answer("games.txt", list);
        // One colour per game, so a test can tell which picture the icon shows.
        Answer("games/com.a.x_3", SolidPng(200, 0, 0));
        Answer("games/com.b.y_3", SolidPng(0, 200, 0));
        Answer("games/com.c.z_5", SolidPng(0, 0, 200));
        Answer("games/com.c.z_3", SolidPng(0, 0, 200));
    }

    CrossPromo& Start(const std::string& base = {}) {
        const std::string address = base.empty() ? kServer : base;
        NewRun([address](Runtime& runtime) { scenes::BuildCrossPromo(runtime, address); });
        CrossPromo::ShowCrossPromotionIcon();
        return *CrossPromo::i;
    }

    // Runs until the first rotation step has shown a game.
    bool FirstStep() {
        return RunUntil([] { return CrossPromo::i && !CrossPromo::i->imageLink.empty(); });
    }

    bool AllPictures() {
        return RunUntil([] {
            const auto& sprites = CrossPromo::i->downloadedSprites;
            return !sprites.empty() &&
                   std::all_of(sprites.begin(), sprites.end(),
                               [](const Ref<Image>& image) { return image && image->HasPicture(); });
        });
    }

    // The next `count` games shown (changes of the current game), each with the frame it came in.
    Names Next(int count, std::vector<std::uint64_t>* frames = nullptr) {
        Names shown;
        std::string last = CrossPromo::i->imageLink;
        for (int n = 0; n < 100000 && static_cast<int>(shown.size()) < count; ++n) {
            host->RunFrame();
            if (CrossPromo::i->imageLink != last) {
                last = CrossPromo::i->imageLink;
                shown.push_back(last);
                if (frames) {
                    frames->push_back(frame());
                }
            }
        }
        return shown;
    }

    // The red byte of the icon's picture: 200 for A, 0 for B and C; -1 without a picture.
    int IconRed() {
        const Image* icon = CrossPromo::i->cpIcon.get();
        return icon && icon->HasPicture() ? icon->picture->Pixel(0, 0)[0] : -1;
    }
    int IconGreen() {
        const Image* icon = CrossPromo::i->cpIcon.get();
        return icon && icon->HasPicture() ? icon->picture->Pixel(0, 0)[1] : -1;
    }

    bool IconActive() { return CrossPromo::i->cpIcon->object().IsActive(); }
};

TEST_F(CrossPromoRun, KeepsToTheRunningGamesCategoryAndNeverShowsTheGameItself) {
    // A and B in category 3, C in 5, and the running game itself in 3.
    Serve("1", "com.a.x_3\ncom.b.y_3\ncom.c.z_5\ncom.familyerrands.game_3");
    CrossPromo& promo = Start();
    ASSERT_EQ(Application::identifier(), "com.familyerrands.game");
    ASSERT_TRUE(FirstStep());
    EXPECT_EQ(promo.imageLink, kA) << "a fresh install shows A first";
    EXPECT_EQ(promo.selectCategory, CrossPromo::Category::Parking);
    EXPECT_EQ(promo.appsText, (Names{"com.a.x_3", "com.b.y_3"}));
    EXPECT_EQ(Next(5), (Names{kB, kA, kB, kA, kB}));
    EXPECT_EQ(Hits("games/com.c.z_5"), 0) << "the picture set is the first list in use";
    EXPECT_EQ(promo.appPlayStoreLink, "https://store.example.com/store/apps/details?id=com.b.y");
}

TEST_F(CrossPromoRun, RotatesTheWholeListAndCarriesTheMarksIntoTheNextRun) {
    Serve("1", "com.a.x_3\ncom.b.y_3\ncom.c.z_5");
    Start();
    ASSERT_TRUE(FirstStep());
    EXPECT_EQ(CrossPromo::i->imageLink, kA);
    EXPECT_EQ(Next(1), Names{kB});
    EXPECT_EQ(Settings::ReadInt(kA), 1);
    EXPECT_EQ(Settings::ReadInt(kB), 1);
    EXPECT_EQ(Settings::ReadInt(kC), 0);

    // A new run: "GameToShow" starts at 0 again, A and B are marked, so C comes first; the step after it
    // finds every line marked, clears the marks and shows A.
    Start();
    EXPECT_EQ(recorder->writes().front(), "WriteInt GameToShow 0");
    ASSERT_TRUE(FirstStep());
    EXPECT_EQ(CrossPromo::i->imageLink, kC);
    EXPECT_EQ(Next(1), Names{kA});
    EXPECT_EQ(Settings::ReadInt(kA), 1);
    EXPECT_EQ(Settings::ReadInt(kB), 0);
    EXPECT_EQ(Settings::ReadInt(kC), 0);
    EXPECT_EQ(Settings::ReadInt("GameToShow"), 1);
    EXPECT_EQ(Next(3), (Names{kB, kC, kA}));
}

TEST_F(CrossPromoRun, TheIconShowsWhenTheFirstPictureArrivesAndRotatesEveryPeriod) {
    Serve("10", "com.a.x_3\ncom.b.y_3\ncom.c.z_5");
    // Every picture held: the list is in, the icon still waits for a picture.
    const Names pictures = {kServer + "games/com.a.x_3", kServer + "games/com.b.y_3",
                            kServer + "games/com.c.z_5"};
    for (const std::string& url : pictures) {
        server().Hold(url);
    }
    CrossPromo& promo = Start();
    EXPECT_TRUE(promo.showOnDownload) << "asked to show before the list came";
    host->RunFrames(120);
    ASSERT_EQ(promo.allAppPackages.size(), 3u);
    EXPECT_EQ(Hits("games/com.a.x_3"), 1);
    EXPECT_FALSE(IconActive());
    // The first answer to come is B's: the icon shows once that picture alone is decoded (off the main
    // thread, so some frames later), while A and C are still held.
    server().Release(pictures[1]);
    EXPECT_TRUE(RunUntil([this] { return IconActive(); }));
    server().Release(pictures[0]);
    server().Release(pictures[2]);
    ASSERT_TRUE(AllPictures());
    EXPECT_TRUE(IconActive());
    EXPECT_EQ(IconRed(), 200) << "the first list game's picture";
    std::vector<std::uint64_t> frames;
    EXPECT_EQ(Next(3, &frames), (Names{kB, kC, kA}));
    ASSERT_EQ(frames.size(), 3u);
    // Ten seconds at 60 frames a second, give or take the frame the wait ends on.
    EXPECT_NEAR(static_cast<double>(frames[1] - frames[0]), 600.0, 1.0);
    EXPECT_NEAR(static_cast<double>(frames[2] - frames[1]), 600.0, 1.0);
    EXPECT_EQ(IconRed(), 200) << "back at A";
    Next(1);
    EXPECT_EQ(IconGreen(), 200) << "B's picture with B";
}

TEST_F(CrossPromoRun, TouchingTheIconOpensTheStorePageAndMovesOnAtOnce) {
    Serve("10", "com.a.x_3\ncom.b.y_3\ncom.c.z_5");
    CrossPromo& promo = Start();
    ASSERT_TRUE(AllPictures());
    ASSERT_EQ(promo.imageLink, kA);
    Button* button = promo.cpIcon->object().Get<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->handlerCount(), 1u);
    ASSERT_TRUE(button->Press());
    EXPECT_EQ(Application::openedLinks(), Names{"https://store.example.com/store/apps/details?id=com.a.x"});
    EXPECT_EQ(promo.imageLink, kB) << "moved on in the same call";
    EXPECT_EQ(IconGreen(), 200);
    EXPECT_EQ(button->handlerCount(), 1u) << "the old listener is replaced, not added to";
    ASSERT_TRUE(button->Press());
    EXPECT_EQ(Application::openedLinks().back(), "https://store.example.com/store/apps/details?id=com.b.y");
    EXPECT_EQ(promo.imageLink, kC);
    EXPECT_EQ(Next(1), Names{kA}) << "touched games counted as shown: the cycle starts again";
}

TEST_F(CrossPromoRun, HidingPausesTheRotationAndShowingPutsTheFirstPictureBack) {
    Serve("1", "com.a.x_3\ncom.b.y_3\ncom.c.z_5");
    CrossPromo& promo = Start();
    ASSERT_TRUE(AllPictures());
    ASSERT_EQ(promo.imageLink, kA) << "the pictures came a frame after the list";
    EXPECT_EQ(Next(1), Names{kB});
    CrossPromo::HideCrossPromotionIcon();
    EXPECT_FALSE(IconActive());
    EXPECT_TRUE(promo.stopShowing);
    recorder->ClearWrites();
    host->RunFor(5.0);
    EXPECT_EQ(recorder->writes(), Names{}) << "neither GameToShow nor a mark changes while hidden";
    EXPECT_EQ(promo.imageLink, kB);

    CrossPromo::ShowCrossPromotionIcon();
    EXPECT_TRUE(IconActive());
    EXPECT_EQ(IconRed(), 200) << "the first list game's picture";
    EXPECT_EQ(promo.appPlayStoreLink, "https://store.example.com/store/apps/details?id=com.b.y")
        << "with the current game's link";
    EXPECT_EQ(Next(1), Names{kC});
}

TEST_F(CrossPromoRun, BrokenLinesAreSkippedAndTheRestRotates) {
    Log::Clear();
    Serve("1", "com.a.x_3\r\n\nno-separator\ncom.a.x_4\n../../etc/passwd_3\nGameToShow_3\ncom.b.y_three\n"
               "com.b.y_3");
    CrossPromo& promo = Start();
    ASSERT_TRUE(FirstStep());
    EXPECT_EQ(promo.allAppPackages, (Names{"com.a.x_3", "com.b.y_3"}));
    EXPECT_EQ(Next(2), (Names{kB, kA}));
    EXPECT_TRUE(Log::Contains("CrossPromo: skipped 6 malformed lines of the list"));
    EXPECT_FALSE(Settings::Stored("etc/passwd"));
    EXPECT_EQ(Settings::ReadInt("GameToShow"), 1) << "a list line never names a key of the game";
}

TEST_F(CrossPromoRun, ARotationPeriodOfZeroOrLessFallsBackToTenSeconds) {
    for (const char* period : {"0", "-3"}) {
        SCOPED_TRACE(period);
        Log::Clear();
        Serve(period, "com.a.x_3\ncom.b.y_3");
        Start();
        Settings::ForgetAll(); // a fresh installation for each case
        ASSERT_TRUE(FirstStep());
        std::vector<std::uint64_t> frames;
        EXPECT_EQ(Next(2, &frames), (Names{kB, kA}));
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_NEAR(static_cast<double>(frames[1] - frames[0]), 600.0, 1.0);
        EXPECT_TRUE(Log::Contains("rotating every 10 s instead"));
    }
}

TEST_F(CrossPromoRun, AFailedOrUnusableFetchLeavesTheMenuWithoutAnIcon) {
    struct Case {
        const char* what;
        std::string settings; // "" = 404
        std::string list;     // "" = 404
        bool listAsked;
    };
    const std::vector<Case> cases = {
        {"settings missing", "", "com.a.x_3", false},
        {"settings not a number", "ten", "com.a.x_3", false},
        {"settings with a unit", "10s", "com.a.x_3", false},
        {"settings out of range", "99999999999", "com.a.x_3", false},
        {"list missing", "1", "", true},
        {"nothing usable in the list", "1", "\n\n_\nabc\n\x01\x02\xff_3", true},
        {"the category filter leaves nothing", "1", "com.a.x_5\ncom.familyerrands.game_3", true},
        {"a list too large", "1", std::string(PromoList::kMaxBodyBytes + 1, 'x'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer("settings.txt", c.settings, c.settings.empty() ? 404 : 200);
        Answer("games.txt", c.list, c.list.empty() ? 404 : 200);
        const int settingsHits = Hits("settings.txt");
        const int listHits = Hits("games.txt");
        CrossPromo& promo = Start();
        host->RunFor(3.0);
        EXPECT_EQ(Hits("settings.txt"), settingsHits + 1);
        EXPECT_EQ(Hits("games.txt"), listHits + (c.listAsked ? 1 : 0));
        EXPECT_FALSE(IconActive());
        EXPECT_TRUE(promo.downloadedSprites.empty()) << "no picture fetched";
        EXPECT_TRUE(promo.imageLink.empty());
        CrossPromo::HideCrossPromotionIcon(); // the menu goes on working
        CrossPromo::ShowCrossPromotionIcon();
        EXPECT_FALSE(IconActive());
    }
}

TEST_F(CrossPromoRun, TheEmbeddedFolderIsReadThroughFileAddresses) {
    scriptedHttp.reset(); // the libcurl client reads the files; no clock of ours waits on a socket
    const std::string folder = HostOptions::EmbeddedPromoFolder();
    ASSERT_EQ(folder.rfind("file:///", 0), 0u) << folder;
    CrossPromo& promo = Start(folder);
    EXPECT_EQ(promo.storeSettingLink, folder + "settings.txt");
    EXPECT_EQ(promo.storeTextLink, folder + "games.txt");
    EXPECT_EQ(promo.storeImagesFolderLink, folder + "games/");
    ASSERT_TRUE(AllPictures());
    EXPECT_EQ(promo.repeatRate, 10);
    EXPECT_EQ(promo.allAppPackages.size(), 5u);
    EXPECT_TRUE(IconActive());
    ASSERT_TRUE(promo.cpIcon->HasPicture());
    EXPECT_EQ(promo.cpIcon->picture->width, 128);
    const std::string first = promo.imageLink;
    EXPECT_EQ(Next(1).size(), 1u);
    EXPECT_NE(promo.imageLink, first);
}

} // namespace

namespace {

TEST_F(CrossPromoRun, AGameWhosePictureFailedShowsAnEmptyIconWhileCurrent) {
    Serve("1", "com.a.x_3\ncom.b.y_3\ncom.d.w_3");
    Answer("games/com.d.w_3", "not a picture");
    CrossPromo& promo = Start();
    ASSERT_TRUE(RunUntil([&] {
        return promo.downloadedSprites.size() == 3 && promo.downloadedSprites[0]->HasPicture() &&
               promo.downloadedSprites[1]->HasPicture() && Hits("games/com.d.w_3") > 0;
    }));
    host->RunFor(0.5);
    EXPECT_FALSE(promo.downloadedSprites[2]->HasPicture());
    // A step taken after every download has settled: one taken earlier may have had its empty icon
    // filled by a later picture's arrival, which puts the first picture back.
    do {
        ASSERT_EQ(Next(1).size(), 1u);
    } while (promo.imageLink != "com.d.w");
    EXPECT_TRUE(IconActive());
    EXPECT_FALSE(promo.cpIcon->HasPicture());
    EXPECT_EQ(Next(1), Names{kA});
    EXPECT_EQ(IconRed(), 200);
}

} // namespace

namespace {

// A server sending large pictures costs the game only the icon's box of memory per picture.
TEST_F(CrossPromoRun, LargePicturesAreKeptAtTheIconsSize) {
    Serve("10", "com.a.x_3\ncom.b.y_3");
    Answer("games/com.a.x_3", SolidPng(200, 0, 0, 1000));
    CrossPromo& promo = Start();
    ASSERT_TRUE(AllPictures());
    for (const Ref<Image>& sprite : promo.downloadedSprites) {
        ASSERT_TRUE(sprite->HasPicture());
        EXPECT_LE(sprite->picture->width, CrossPromo::kIconSide);
        EXPECT_LE(sprite->picture->height, CrossPromo::kIconSide);
    }
    EXPECT_EQ(promo.downloadedSprites[0]->picture->width, CrossPromo::kIconSide);
    EXPECT_EQ(promo.downloadedSprites[1]->picture->width, 8) << "a small picture stays as it is";
    ASSERT_TRUE(promo.cpIcon->HasPicture());
    EXPECT_EQ(promo.cpIcon->picture->width, CrossPromo::kIconSide);
    EXPECT_EQ(IconRed(), 200);
}

} // namespace
