/*
 * Opens the level selection screen in a simulated world and checks its locks, stars, presses and
 * way back to the menu. Each case writes lock values, allowances and best times to the store
 * before opening the screen, since the screen takes its look from them at that point. The small
 * helpers read the result from the buttons' children and from the record of played sounds. Tests
 * that count clicks or search the log clear those records just before the press they examine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "audio/GameSounds.h"
#include "flow/LevelSelectManager.h"
#include "outreach/AdsInappManager.h"
#include "platform/ui/Button.h"
#include "support/FlowWorld.h"

namespace {

// Works on the current runtime, so a FlowWorld must exist with the selection screen open.
SceneObject& LevelButton(int level) {
    return *Runtime::Current()->FindAnyObject("LevelButton" + std::to_string(level));
}

bool Shown(int level, const char* child) {
    return LevelButton(level).FindChild(child)->IsActivatedSelf();
}

// Packs the three stars into decimal digits: 111 is three stars, 11 is Star2 and Star3 without
// Star1, and 1 is Star3 alone. A wrong combination therefore shows up as well as a wrong count.
int Stars(int level) {
    return (Shown(level, "Star1") ? 100 : 0) + (Shown(level, "Star2") ? 10 : 0) +
           (Shown(level, "Star3") ? 1 : 0);
}

// Counts from the last ClearRecord, so two presses after one clearing give 2.
std::size_t Clicks(const HeadlessAudioDevice& audio) {
    std::size_t clicks = 0;
    for (const auto& record : audio.Played()) {
        clicks += record.clip == GameSounds::kClick ? 1 : 0;
    }
    return clicks;
}

TEST(LevelSelection, AFreshInstallOpensOnlyLevelOneAndALockedPressOnlyLogsAndClicks) {
    FlowWorld world;
    world.WriteFirstRunDefaults();
    ASSERT_TRUE(AdsInappManager::instance);
    AdsInappManager::instance->isBannerShowing = false;
    world.Open(flow::kLevelSelections);
    EXPECT_TRUE(AdsInappManager::instance->isBannerShowing) << "the screen asks for a banner";
    for (int level = 1; level <= 10; ++level) {
        EXPECT_EQ(Shown(level, "Lock"), level != 1) << level;
        // The button's first child is the opposite of its lock: shown when the level can be
        // played, hidden otherwise.
        EXPECT_EQ(LevelButton(level).child(0)->IsActivatedSelf(), level == 1) << level;
        EXPECT_EQ(Stars(level), 0) << level;
        EXPECT_FALSE(world.store->Stored("Star" + std::to_string(level)));
    }
    Log::Clear();
    world.audio->ClearRecord();
    // Press returns true although the level is locked, so the refusal comes from the handler and
    // not from a disabled button.
    ASSERT_TRUE(LevelButton(2).Get<Button>()->Press());
    EXPECT_TRUE(Log::Contains("Lock"));
    EXPECT_EQ(Clicks(*world.audio), 1u);
    EXPECT_FALSE(world.store->Stored("CurrentLevel"));
    // Gives a wrongly requested scene change time to take effect before the scene is checked.
    world.host->RunFrames(3);
    EXPECT_EQ(world.scene(), flow::kLevelSelections);

    ASSERT_TRUE(LevelButton(1).Get<Button>()->Press());
    EXPECT_EQ(world.store->ReadInt("CurrentLevel"), 1) << "stored before the loading scene opens";
    EXPECT_EQ(Clicks(*world.audio), 2u);
    world.host->RunFrame();
    EXPECT_EQ(world.scene(), flow::kGameLoading);
}

TEST(LevelSelection, ALockValueOtherThanZeroOrOneOnlyClicks) {
    FlowWorld world;
    world.WriteFirstRunDefaults();
    world.store->WriteInt("Level4Locked", 2);
    world.Open(flow::kLevelSelections);
    Log::Clear();
    world.audio->ClearRecord();
    LevelButton(4).Get<Button>()->Press();
    // The log line belongs to the value 1. With 2 the press neither logs nor opens the level.
    EXPECT_FALSE(Log::Contains("Lock"));
    EXPECT_EQ(Clicks(*world.audio), 1u);
    world.host->RunFrame();
    EXPECT_EQ(world.scene(), flow::kLevelSelections);
}

TEST(LevelSelection, StarsFollowTheShareOfTheAllowanceInFloatArithmetic) {
    struct Case {
        float best;
        float allowance;
        int stars; // Star1 Star2 Star3 shown, as digits
        const char* why;
    };
    // The share is best / allowance * 100; above 75 gives three stars and above 60 gives two. So
    // 151 / 200 is 75.5 and earns three, while 150 / 200 is exactly 75 and stays at two.
    const Case cases[] = {
        {151.0f, 200.0f, 111, "75.5: three"},
        {150.0f, 200.0f, 11, "exactly 75: two"},
        {120.0f, 200.0f, 11, "120 / 200 rounds up in float: a little over 60, two"},
        {119.0f, 200.0f, 1, "59.5: one"},
        {100.0f, 0.0f, 111, "an allowance of 0 gives an infinite share: three"},
    };
    for (const Case& c : cases) {
        FlowWorld world;
        world.WriteFirstRunDefaults();
        // Level 3 is locked by the defaults, and a locked level shows no stars whatever its times
        // are.
        world.store->WriteInt("Level3Locked", 0);
        world.store->WriteFloat("Level3Time", c.allowance);
        world.store->WriteFloat("Level3MaxCompletedTime", c.best);
        Log::Clear();
        world.Open(flow::kLevelSelections);
        EXPECT_EQ(Stars(3), c.stars) << c.why;
        const float p = LevelSelectManager::StarPercentage(c.best, c.allowance);
        EXPECT_EQ(world.store->ReadFloat("Star3"), p) << c.why;
        std::ostringstream line;
        line << "Star3 = " << p;
        EXPECT_TRUE(Log::Contains(line.str())) << c.why << ": the number says what it is";
    }
    // In float 0.6 is stored slightly above its true value, so the product ends just over 60.
    // Computing the share in double would cost this player a star.
    EXPECT_GT(LevelSelectManager::StarPercentage(120.0f, 200.0f), 60.0f);
    EXPECT_LE(120.0 / 200.0 * 100.0, 60.0) << "the rule is only so in float arithmetic";
}

TEST(LevelSelection, LockedOrNeverCompletedLevelsShowNoStarsAndWriteNoStarKey) {
    FlowWorld world;
    world.WriteFirstRunDefaults();
    world.store->WriteInt("Level2Locked", 0);                  // playable, never completed
    world.store->WriteFloat("Level5MaxCompletedTime", 300.0f); // completed once, locked again
    world.Open(flow::kLevelSelections);
    // Stars need both an unlocked level and a best time above zero; level 2 lacks the time and
    // level 5 the unlocking.
    for (int level : {2, 5}) {
        EXPECT_EQ(Stars(level), 0) << level;
        EXPECT_FALSE(world.store->Stored("Star" + std::to_string(level))) << level;
    }
    EXPECT_FALSE(Shown(2, "Lock"));
    EXPECT_TRUE(Shown(5, "Lock"));
}

TEST(LevelSelection, TheBackButtonAndTheBackKeyReturnToTheMainMenuWithAClick) {
    for (bool key : {false, true}) {
        FlowWorld world;
        world.WriteFirstRunDefaults();
        world.Open(flow::kLevelSelections);
        world.audio->ClearRecord();
        if (key) {
            world.runtime().pendingInput().backKeyDown = true;
        } else {
            FindObject("BackButton")->Get<Button>()->Press();
        }
        // The back key is not handled until this frame, so the click is counted after it. The
        // scene change is given one more frame.
        world.host->RunFrame();
        EXPECT_EQ(Clicks(*world.audio), 1u) << key;
        world.host->RunFrame();
        EXPECT_EQ(world.scene(), flow::kMainMenu) << key;
    }
}

} // namespace
