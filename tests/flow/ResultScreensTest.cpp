/*
 * Opens the level completed and level failed screens in a small game world and checks what they
 * write to the settings store, which music and sounds play, and where their buttons lead. A test
 * first writes the first-run defaults, then the current level and its results, and only then opens
 * the scene, since the screen acts on those values as it opens. A button's scene change is checked
 * one frame after the press. Every case builds its own FlowWorld, so no stored value carries over
 * to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/GameSounds.h"
#include "audio/MusicManager.h"
#include "flow/LevelManager.h"
#include "outreach/AdsInappManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "support/FlowWorld.h"

namespace {

// The ASSERT macros return only from this helper. A missing button marks the test as failed, but
// the caller carries on with its next line.
void Press(const char* name) {
    SceneObject* object = FindObject(name);
    ASSERT_NE(object, nullptr) << name;
    ASSERT_TRUE(object->Get<Button>()->Press()) << name;
}

// Every key of the store with its value, to compare before and after.
std::vector<std::string> Snapshot(const MemorySettingsStore& store) {
    std::vector<std::string> lines;
    store.ForEachKey([&](const std::string& key) {
        const auto value = store.Lookup(key);
        // The value's index goes in beside its readings, so a key that keeps its number but
        // changes its stored type still shows up as a difference.
        lines.push_back(key + "=" + std::to_string(value->index()) + ":" +
                        std::to_string(store.ReadInt(key)) + "/" + std::to_string(store.ReadFloat(key)) +
                        "/" + store.ReadText(key));
    });
    // Sorted so that two snapshots compare equal whatever order the store walks its keys in.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Counts the click sounds in the device's record since it was last cleared, so tests call
// ClearRecord just before the press.
std::size_t Clicks(const HeadlessAudioDevice& audio) {
    std::size_t clicks = 0;
    for (const auto& record : audio.Played()) {
        clicks += record.clip == GameSounds::kClick ? 1 : 0;
    }
    return clicks;
}

TEST(CompletedScreen, KeepsTheBestResultRaisingItOnlyWhenStrictlyGreaterAndUnlocksTheNextLevel) {
    struct Case {
        float best;
        float latest;
        float kept;
    };
    // The last case is the closest one possible: floats near 150 lie about 0.000015 apart, so
    // 150.00002f is the next value above 150 and must still replace it. The equal pair alone could
    // not tell a strict comparison from a loose one, as both keep 150.
    const Case cases[] = {{0.0f, 150.0f, 150.0f},
                          {150.0f, 120.0f, 150.0f},
                          {150.0f, 150.0f, 150.0f},
                          {150.0f, 170.0f, 170.0f},
                          {150.0f, 150.00002f, 150.00002f}};
    for (const Case& c : cases) {
        FlowWorld world;
        world.WriteFirstRunDefaults();
        world.store->WriteInt("CurrentLevel", 3);
        world.store->WriteFloat("Level3MaxCompletedTime", c.best);
        world.store->WriteFloat("Level3CompleteTime", c.latest);
        ASSERT_TRUE(AdsInappManager::instance);
        // Cleared first, so that true afterwards can only come from opening the screen.
        AdsInappManager::instance->isBannerShowing = false;
        world.Open(flow::kLevelCompleted);
        EXPECT_TRUE(AdsInappManager::instance->isBannerShowing) << "the screen asks for a banner";
        EXPECT_EQ(world.store->ReadFloat("Level3MaxCompletedTime"), c.kept) << c.best << " vs " << c.latest;
        // Finishing level 3 opens level 4 and no further: level 5 keeps the lock from the
        // first-run defaults.
        EXPECT_EQ(world.store->ReadInt("Level4Locked"), 0);
        EXPECT_EQ(world.store->ReadInt("Level5Locked"), 1);
        EXPECT_EQ(world.audio->PlayingClipNames().back(), GameSounds::kCompletion);
    }
}

TEST(CompletedScreen, WithoutALatestResultNothingChangesButTheNextLockAndTheGameMusicGoesOn) {
    FlowWorld world;
    world.WriteFirstRunDefaults();
    // No Level10CompleteTime is written, so there is no latest result to compare and the best of
    // 99 has to survive.
    world.store->WriteInt("CurrentLevel", 10);
    world.store->WriteFloat("Level10MaxCompletedTime", 99.0f);
    MusicManager::instance->MainGameSound();
    world.Open(flow::kLevelCompleted);
    world.host->RunFrames(2);
    const auto playing = world.audio->PlayingClipNames();
    EXPECT_NE(std::find(playing.begin(), playing.end(), GameSounds::kGameMusic), playing.end())
        << "the in-game music goes on on the completed screen";
    EXPECT_EQ(world.store->ReadFloat("Level10MaxCompletedTime"), 99.0f);
    EXPECT_EQ(world.store->ReadInt("Level11Locked"), 0);
    // Reading 0 is not enough here. The key must really be stored, even though its number lies
    // past level 10, the last one.
    EXPECT_TRUE(world.store->Stored("Level11Locked"));
}

TEST(CompletedScreen, NextGoesOnThroughTheLoadingSceneAndWrapsAfterTheLastLevel) {
    struct Case {
        int level;
        int next;
        bool click;
    };
    // From level 10 the next one is 1, and that wrap is the one press expected to make no click.
    const Case cases[] = {{1, 2, true}, {9, 10, true}, {10, 1, false}};
    for (const Case& c : cases) {
        FlowWorld world;
        world.WriteFirstRunDefaults();
        world.store->WriteInt("CurrentLevel", c.level);
        world.Open(flow::kLevelCompleted);
        world.audio->ClearRecord();
        Press("NextButton");
        // The new level is in the store as soon as the press returns, before the frame that
        // changes the scene, so the loading scene already finds it.
        EXPECT_EQ(world.store->ReadInt("CurrentLevel"), c.next) << c.level;
        EXPECT_EQ(Clicks(*world.audio), c.click ? 1u : 0u) << c.level;
        world.host->RunFrame();
        EXPECT_EQ(world.scene(), flow::kGameLoading);
        // Loading leads on to gameplay by itself within 2.1 seconds, and the level manager there
        // must have taken up the stored level.
        ASSERT_TRUE(world.RunUntilScene(flow::kGameplay, 2.1));
        EXPECT_EQ(LevelManager::instance->CurrentLevel, c.next);
    }
}

TEST(CompletedScreen, ReplayKeepsTheLevelAndMainMenuOpensTheMenu) {
    const std::pair<const char*, const char*> cases[] = {{"ReplayButton", flow::kGameLoading},
                                                         {"MainMenuButton", flow::kMainMenu}};
    for (const auto& [button, scene] : cases) {
        FlowWorld world;
        world.WriteFirstRunDefaults();
        world.store->WriteInt("CurrentLevel", 4);
        world.Open(flow::kLevelCompleted);
        world.audio->ClearRecord();
        Press(button);
        EXPECT_EQ(Clicks(*world.audio), 1u);
        world.host->RunFrame();
        EXPECT_EQ(world.scene(), scene);
        // Neither button may touch the level: a replay needs the same number again.
        EXPECT_EQ(world.store->ReadInt("CurrentLevel"), 4);
    }
}

TEST(FailedScreen, WritesNothingAndSelectsTheMenuMusic) {
    FlowWorld world;
    world.WriteFirstRunDefaults();
    world.store->WriteInt("CurrentLevel", 2);
    // A latest result is present on purpose. The completed screen would act on such a value, while
    // this one must leave it alone.
    world.store->WriteFloat("Level2CompleteTime", 50.0f);
    MusicManager::instance->MainGameSound();
    // Song and volume are moved off the values expected later, 0 and 1.0, so the checks show that
    // the screen resets them.
    MusicManager::instance->currentSong = 1;
    AudioSource& music = *MusicManager::FindSource();
    music.SetVolume(0.3f);
    // The snapshot comes after this frame, so anything the frame still writes is not blamed on the
    // screen.
    world.host->RunFrame();
    const auto before = Snapshot(*world.store);
    ASSERT_TRUE(AdsInappManager::instance);
    AdsInappManager::instance->isBannerShowing = false;

    world.Open(flow::kLevelFailed);
    EXPECT_TRUE(AdsInappManager::instance->isBannerShowing) << "the screen asks for a banner";
    EXPECT_EQ(Snapshot(*world.store), before);
    EXPECT_EQ(MusicManager::instance->currentSong, 0);
    EXPECT_EQ(music.volume(), 1.0f);
    // Song number and volume are right at once, but the playing clip is checked only after another
    // frame.
    world.host->RunFrame();
    const auto playing = world.audio->PlayingClipNames();
    EXPECT_NE(std::find(playing.begin(), playing.end(), GameSounds::kMenuMusic), playing.end());
    EXPECT_EQ(std::find(playing.begin(), playing.end(), GameSounds::kGameMusic), playing.end());
    EXPECT_NE(std::find(playing.begin(), playing.end(), GameSounds::kFailure), playing.end());
}

TEST(FailedScreen, ButtonsLeadOnWithAClickAndMoreGamesStays) {
    // The third button must click yet leave the failed screen open, so its expected scene is the
    // one it starts from.
    const std::pair<const char*, const char*> cases[] = {{"ReplayButton", flow::kGameLoading},
                                                         {"MainMenuButton", flow::kMainMenu},
                                                         {"MoreGamesButton", flow::kLevelFailed}};
    for (const auto& [button, scene] : cases) {
        FlowWorld world;
        world.WriteFirstRunDefaults();
        world.store->WriteInt("CurrentLevel", 5);
        world.Open(flow::kLevelFailed);
        world.audio->ClearRecord();
        Press(button);
        EXPECT_EQ(Clicks(*world.audio), 1u) << button;
        world.host->RunFrame();
        EXPECT_EQ(world.scene(), scene) << button;
    }
}

} // namespace
