/*
 * Plays the rate prompt and the star panel in a headless run whose clock the test sets by hand. A
 * test starts a run, then opens the checking scene at chosen times and looks at the panel, the
 * promotion icon and the stored settings. The settings carry the state from one check to the next:
 * the time last stored, whether the first prompt was given and whether prompting was ended.
 * Buttons are pressed by their object path, as a player would reach them.
 */
#include <gtest/gtest.h>

#include "support/ScenePaths.h"

#include <cstdint>
#include <string>
#include <vector>

#include "OutreachRun.h"
#include "outreach/CrossPromo.h"
#include "outreach/RateUs.h"
#include "outreach/Rating.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/animation/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Tween.h"
#include "scenes/services/OutreachParts.h"

namespace {

constexpr std::int64_t kHour = 3600;
// 2026-03-02 10:59:59 UTC.
constexpr std::int64_t kStored = 1772449199;

// The kept prompt, star panel and promotion icon (no server: the icon never fetches) in the first scene;
// "Menu" (index 1) holds the prompt's copy that checks at each of its starts, as the main menu does.
class RatePrompt : public OutreachRun {
protected:
    // The override reads now at each call, so assigning now moves the clock. The member now is
    // declared before clock and therefore already holds kStored when the override is built.
    RatePrompt() : clock([this] { return now; }) {}

    void StartRun() {
        NewRun([](Runtime& runtime) {
            scenes::BuildCrossPromo(runtime, "");
            scenes::BuildRatePrompt(runtime, false);
            scenes::BuildRatingPanel(runtime);
        });
        rt().RegisterScene("Menu", 1, [](Runtime& runtime) { scenes::BuildRateCheck(runtime); });
        CrossPromo::ShowCrossPromotionIcon();
    }

    // One scene start of the checking copy, at `when`.
    void CheckAt(std::int64_t when) {
        // The time is set before the scene opens, because the checking copy reads it as it starts.
        // The icon is shown again first, so that IconHidden() afterwards tells what this check did
        // and not an earlier one. The frame lets the new scene's objects start.
        now = when;
        CrossPromo::ShowCrossPromotionIcon();
        rt().OpenScene(1);
        host->RunFrame();
    }

    // Needs StartRun() first: the prompt and the icon are reached through pointers that the first
    // scene's objects provide.
    bool PanelOpen() { return RateUs::i->ratePanel->IsActive(); }
    bool IconHidden() { return CrossPromo::i->stopShowing; }
    void Press(const std::string& path) { PressAt(rt(), path); }

    std::int64_t now = kStored;
    UnixTime::ScopedOverride clock;
};

TEST_F(RatePrompt, FirstCheckStoresTheTimeAndTheSecondPromptsOnceWithoutTouchingIt) {
    StartRun();
    CheckAt(kStored);
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(Settings::ReadText("oldDateTime"), std::to_string(kStored));
    EXPECT_FALSE(Settings::Stored("FirstTimeRateUs"));

    // The first prompt needs only a stored time, not a full period: 300 seconds are enough. It
    // leaves the stored time as it was, so the timed period still runs from the first check.
    CheckAt(kStored + 300); // minutes later
    EXPECT_TRUE(PanelOpen());
    EXPECT_FALSE(IconHidden()) << "the unconditional prompt leaves the icon alone";
    EXPECT_EQ(Settings::ReadInt("FirstTimeRateUs"), 1);
    EXPECT_EQ(Settings::ReadText("oldDateTime"), std::to_string(kStored));
    Press("RateUsCanvas/RatePanel/Later");
    EXPECT_FALSE(PanelOpen());

    CheckAt(kStored + 600);
    EXPECT_FALSE(PanelOpen()) << "only once";
    EXPECT_EQ(RateUs::i->object().name(), "RateUsCanvas") << "the checking copies removed themselves";
}

TEST_F(RatePrompt, TimedPromptsComeByWholeHoursAndLaterKeepsThePeriod) {
    StartRun();
    Settings::WriteText("oldDateTime", std::to_string(kStored));
    // Marks the first prompt as already given, so only the timed one can open the panel here.
    Settings::WriteInt("FirstTimeRateUs", 1);
    Log::Clear();
    // 10:59:59 stored: 23 hours and 1 second later is 10:00:00 of the next day, the first whole hour that
    // counts 24.
    CheckAt(kStored + 23 * kHour);
    EXPECT_FALSE(PanelOpen()) << "09:59:59 of the next day";
    CheckAt(kStored + 23 * kHour + 1);
    EXPECT_TRUE(PanelOpen());
    EXPECT_TRUE(IconHidden());
    EXPECT_TRUE(Log::Contains("worked"));
    const std::int64_t prompted = kStored + 23 * kHour + 1;
    EXPECT_EQ(Settings::ReadText("oldDateTime"), std::to_string(prompted));

    Press("RateUsCanvas/RatePanel/Later");
    EXPECT_FALSE(PanelOpen());
    EXPECT_FALSE(IconHidden());
    // The last prompt came at exactly 10:00:00, so nothing is gained by counting whole hours this
    // time: one second short of a day is 09:59:59, which counts 23 hours, and the full 24 are
    // needed.
    CheckAt(prompted + 24 * kHour - 1);
    EXPECT_FALSE(PanelOpen());
    CheckAt(prompted + 24 * kHour);
    EXPECT_TRUE(PanelOpen()) << "one period after the last prompt";
}

TEST_F(RatePrompt, NeverAndRateStopItForGood) {
    for (const char* button : {"Never", "Rate"}) {
        SCOPED_TRACE(button);
        StartRun();
        // Clears what the previous button stored; a NeverRate of 1 left from the first pass would
        // keep the panel shut in the second.
        Settings::ForgetAll();
        CheckAt(kStored);
        CheckAt(kStored + 60);
        ASSERT_TRUE(PanelOpen());
        Press(std::string("RateUsCanvas/RatePanel/") + button);
        EXPECT_FALSE(PanelOpen());
        EXPECT_FALSE(IconHidden());
        EXPECT_EQ(Settings::ReadInt("NeverRate"), 1);
        EXPECT_EQ(
            Application::openedLinks(),
            std::string(button) == "Rate"
                ? std::vector<
                      std::string>{"https://store.example.com/store/apps/details?id=com.familyerrands.game"}
                : std::vector<std::string>{});
        // Each of these checks is at least 24 hours after the stored time, so a timed prompt would
        // be due on every one. The unchanged time below shows that the check ends before it stores
        // anything.
        for (int day = 1; day <= 5; ++day) {
            CheckAt(kStored + day * 24 * kHour);
            EXPECT_FALSE(PanelOpen()) << "day " << day;
        }
        EXPECT_EQ(Settings::ReadText("oldDateTime"), std::to_string(kStored));
    }
}

TEST_F(RatePrompt, BothPathsMayActOnOneCheckAndABackwardClockWaits) {
    StartRun();
    Log::Clear();
    Settings::WriteText("oldDateTime", std::to_string(kStored));
    // With a time stored but no first prompt recorded, 30 hours satisfy both conditions at once:
    // the first prompt sets its flag and the timed one logs and stores the new time.
    CheckAt(kStored + 30 * kHour);
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(Settings::ReadInt("FirstTimeRateUs"), 1);
    EXPECT_TRUE(Log::Contains("worked")) << "the timed prompt on the same check";
    Press("RateUsCanvas/RatePanel/Later");

    const std::int64_t stored = kStored + 30 * kHour;
    // The difference is negative, so no prompt is due, and the stored time stays as it is. The
    // next prompt therefore still comes 24 hours after it, as the following check shows.
    CheckAt(stored - 72 * kHour); // the clock was set back three days
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(Settings::ReadText("oldDateTime"), std::to_string(stored));
    CheckAt(stored + 24 * kHour);
    EXPECT_TRUE(PanelOpen());

    // A stored time that is not a number restarts the clock instead of failing.
    Press("RateUsCanvas/RatePanel/Later");
    Settings::WriteText("oldDateTime", "yesterday");
    // A hundred hours would be more than a period if the old value could be read, so the closed
    // panel shows that this check only stored a new time.
    CheckAt(stored + 100 * kHour);
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(Settings::ReadText("oldDateTime"), std::to_string(stored + 100 * kHour));
}

class StarPanel : public RatePrompt {
protected:
    // Stars are numbered from 0 here, while their objects are named from 1: index 4 is "Star5".
    bool Lit(int star) {
        return Rating::instance->Stars[star]->Get<Image>()->picture == Rating::instance->filled;
    }
    std::vector<bool> Stars() {
        std::vector<bool> lit;
        for (int star = 0; star < Rating::kStarCount; ++star) {
            lit.push_back(Lit(star));
        }
        return lit;
    }
    bool Active(const Ref<SceneObject>& object) { return object->IsActive(); }
};

TEST_F(StarPanel, OpensWithTwoStarsAndAnyChoiceOffersTheSameRateButton) {
    StartRun();
    Rating& rating = *Rating::instance;
    // Stars left lit from an earlier choice are put back by the opening.
    rating.StarSelected(4);
    rating.CloseRateUs();
    rating.OpenRateus();
    EXPECT_TRUE(Active(rating.rateUs));
    EXPECT_EQ(Stars(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_FALSE(Active(rating.rateUsButton));
    EXPECT_FALSE(Active(rating.CloseButton));
    EXPECT_TRUE(rating.StarAnimator->enabled());

    Press("RatingCanvas/RatePanel/Stars/Star5");
    EXPECT_EQ(Stars(), (std::vector<bool>(5, true)));
    EXPECT_FALSE(rating.StarAnimator->enabled());
    EXPECT_TRUE(Active(rating.rateUsButton));
    EXPECT_TRUE(Active(rating.CloseButton));
    Tween* pulse = rating.rateUsButton->Get<Tween>();
    EXPECT_TRUE(pulse->IsPlaying());

    Press("RatingCanvas/RatePanel/Stars/Star1");
    EXPECT_EQ(Stars(), (std::vector<bool>{true, false, false, false, false}));
    // Indexes 2 to 4 are stars 3 to 5. The object's own flag is read, so an inactive parent cannot
    // make the check pass.
    for (int star = 2; star < Rating::kStarCount; ++star) {
        EXPECT_FALSE(rating.Stars[star]->child(0)->IsActivatedSelf()) << "sparkle of star " << star + 1;
    }

    // Hidden beforehand, so that a visible icon afterwards can only come from closing the panel.
    CrossPromo::HideCrossPromotionIcon();
    Press("RatingCanvas/RatePanel/Close");
    EXPECT_FALSE(Active(rating.rateUs));
    EXPECT_TRUE(rating.StarAnimator->enabled());
    // Only the first star was lit before closing, so a lit second one shows that the opening state
    // was restored.
    EXPECT_TRUE(Lit(0) && Lit(1));
    EXPECT_FALSE(IconHidden()) << "closing brings the promotion icon back";

    Log::Clear();
    // Valid choices run from 0 to 4; these two lie just outside either end and are logged.
    rating.StarSelected(5);
    rating.StarSelected(-1);
    EXPECT_TRUE(Log::Contains("Rating: no star 5"));
    EXPECT_TRUE(Log::Contains("Rating: no star -1"));
}

TEST_F(StarPanel, ASecondPanelRemovesItselfAtOnce) {
    StartRun();
    // Kept as a plain pointer to compare identity: the panel of the first scene must still be the
    // instance after another scene has built its own.
    Rating* first = Rating::instance.get();
    rt().RegisterScene("Again", 2, [](Runtime& runtime) { scenes::BuildRatingPanel(runtime); });
    rt().OpenScene(2);
    host->RunFrame();
    EXPECT_EQ(Rating::instance.get(), first);
    int panels = 0;
    for (SceneObject* root : rt().Roots()) {
        panels += root->name() == "RatingCanvas" ? 1 : 0;
    }
    EXPECT_EQ(panels, 1);
}

} // namespace
