#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "automation/Autoplay.h"
#include "automation/StateHash.h"
#include "flow/LevelKeys.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "support/HeadlessGame.h"

namespace {

struct Session {
    std::vector<LevelReport> reports;
    std::vector<std::uint64_t> hashes;
    std::string out;
    bool completed = false;
};

// The bot from a first run (consent, menu, level selection) through `levels`, in a fresh session on a
// fresh data folder, with the state hash of every frame.
Session Play(const std::vector<int>& levels, int rounds = 1) {
    Log::Clear();
    std::unique_ptr<StateHashRecorder> hasher;
    HeadlessGameOptions options;
    options.beforeScenes = [&hasher](Runtime& runtime) {
        hasher = std::make_unique<StateHashRecorder>(runtime);
        runtime.AddSystem(*hasher);
    };
    // The rate prompt stores the wall clock's time, which the hash sees.
    const UnixTime::ScopedOverride clock(1'700'000'000);
    HeadlessGame game(options);
    std::ostringstream out;
    Autoplay::Options plan;
    plan.levels = levels;
    plan.rounds = rounds;
    Autoplay autoplay(game.host(), plan, out);
    Session session;
    session.completed = autoplay.Run();
    session.reports = autoplay.reports();
    session.out = out.str();
    game.runtime().RemoveSystem(*hasher);
    session.hashes = hasher->hashes();
    return session;
}

// Each group of levels as the bot plays it: every level completed with the time left that the store
// holds, which opened the next level.
class AutoplayLevels : public ::testing::TestWithParam<std::vector<int>> {};

TEST_P(AutoplayLevels, TheBotCompletesThemThroughInputAlone) {
    const std::vector<int> levels = GetParam();
    const Session session = Play(levels);
    EXPECT_TRUE(session.completed) << session.out;
    ASSERT_EQ(session.reports.size(), levels.size()) << session.out;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelReport& report = session.reports[i];
        SCOPED_TRACE(report.Line());
        EXPECT_EQ(report.level, levels[i]);
        EXPECT_TRUE(report.completed);
        EXPECT_GE(report.stars, 1);
        EXPECT_GT(report.secondsLeft, 0);
        EXPECT_GT(report.frames, 60);
        EXPECT_NE(session.out.find(report.Line() + "\n"), std::string::npos);
    }
    EXPECT_EQ(session.out.find("error:"), std::string::npos) << session.out;
    EXPECT_NE(session.out.find("seed 20240611"), std::string::npos) << session.out;
    // The bot keeps to where the routes run: no route it or the level's guide asked for started off the
    // navigation mesh.
    EXPECT_FALSE(Log::Contains("is not on the navigation mesh"));
}

// In the house on foot; by car; with townspeople to fight; the parking level, with its townspeople left
// alone.
INSTANTIATE_TEST_SUITE_P(Groups, AutoplayLevels,
                         ::testing::Values(std::vector<int>{1, 4, 6}, std::vector<int>{2, 5, 7, 10},
                                           std::vector<int>{3, 9}, std::vector<int>{8}));

TEST(Autoplay, PlaysTheSameRunTwiceFrameForFrame) {
    // Two levels with characters (the fight in 3, the townspeople left alone in 8) and one by car (5).
    const std::vector<int> levels{3, 8, 5};
    const Session first = Play(levels);
    const Session second = Play(levels);
    ASSERT_TRUE(first.completed) << first.out;
    ASSERT_GT(first.hashes.size(), 2000u);
    ASSERT_EQ(first.hashes.size(), second.hashes.size());
    for (std::size_t frame = 0; frame < first.hashes.size(); ++frame) {
        ASSERT_EQ(first.hashes[frame], second.hashes[frame]) << "the runs part at frame " << frame;
    }
    EXPECT_EQ(first.out, second.out);
}

TEST(Autoplay, ALockedLevelIsOpenedForTheRunAndAFailedOneSaysWhy) {
    // Level 9 is locked on a first run: the session opens it through the store and plays it; with no
    // time to play, the countdown ends level 4 and the line says so.
    std::unique_ptr<HeadlessGame> game = std::make_unique<HeadlessGame>();
    std::ostringstream out;
    Autoplay::Options plan;
    plan.levels = {9, 4};
    Autoplay autoplay(game->host(), plan, out);
    // Level 4's countdown as short as a level can have, written before the level selection reads it.
    Settings::WriteFloat(flow::LevelKey(4, "Time"), 2.0f);
    EXPECT_FALSE(autoplay.Run()) << out.str();
    ASSERT_EQ(autoplay.reports().size(), 2u) << out.str();
    EXPECT_TRUE(autoplay.reports()[0].completed) << out.str();
    EXPECT_EQ(Settings::ReadInt(flow::LevelKey(9, "Locked")), 0);
    const LevelReport& failed = autoplay.reports()[1];
    EXPECT_FALSE(failed.completed);
    EXPECT_EQ(failed.reason, "time ran out") << out.str();
    EXPECT_NE(out.str().find("level 4: failed, time ran out, "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("autoplay: 1 of 2 levels completed, 1 round, "), std::string::npos) << out.str();
}

// No file may grow from here on (what a full disk does to the store's writes), until the object goes.
class NoRoomLeft {
public:
    NoRoomLeft() {
        getrlimit(RLIMIT_FSIZE, &m_before);
        // Past the limit a write fails with EFBIG instead of the signal ending the process.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_before;
        none.rlim_cur = 0;
        m_ok = setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~NoRoomLeft() {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    NoRoomLeft(const NoRoomLeft&) = delete;
    NoRoomLeft& operator=(const NoRoomLeft&) = delete;
    bool ok() const { return m_ok; }

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
    bool m_ok = false;
};

TEST(Autoplay, AResultTheStoreCouldNotWriteIsCompletedButNotSavedAndFailsTheRun) {
    HeadlessGame game;
    std::ostringstream out;
    Autoplay::Options plan;
    plan.levels = {1};
    Autoplay autoplay(game.host(), plan, out);
    bool completed = true;
    {
        const NoRoomLeft full;
        ASSERT_TRUE(full.ok());
        completed = autoplay.Run();
    }
    EXPECT_FALSE(completed) << out.str();
    ASSERT_EQ(autoplay.reports().size(), 1u) << out.str();
    EXPECT_TRUE(autoplay.reports()[0].completed) << out.str();
    EXPECT_FALSE(autoplay.reports()[0].notSaved.empty()) << out.str();
    EXPECT_NE(out.str().find("level 1: completed, not saved: "), std::string::npos) << out.str();
    EXPECT_TRUE(Log::Contains("settings: could not save")) << out.str();
    // With room again the writes kept pending go to the file, and a level's line says nothing more.
    EXPECT_TRUE(Settings::Save());
}

TEST(Autoplay, GivesUpAScreenAfterSoManyFramesAtAnyFrameStep) {
    // At this step the splash's seconds would take years of frames: the frame count ends the wait.
    HeadlessGameOptions options;
    options.frameStep = 1e-30f;
    HeadlessGame game(options);
    std::ostringstream out;
    Autoplay::Options plan;
    plan.levels = {1};
    plan.screenFrames = 300;
    Autoplay autoplay(game.host(), plan, out);
    EXPECT_FALSE(autoplay.Run());
    EXPECT_NE(out.str().find("error: autoplay: stuck on the scene \"Splash\""), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("level 1: failed, not reached, 0 frames"), std::string::npos) << out.str();
}

} // namespace
