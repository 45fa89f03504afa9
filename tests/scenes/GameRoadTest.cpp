/*
 * Drives the game by text scripts, from the main menu through level selection, loading and play to
 * the completed or failed scene, and checks the lines that the scripts print. Each test runs one
 * script in a new headless game and compares the collected output with the expected lines. Scene
 * objects are not read directly, so a script has to print a state at the moment it matters. Many
 * readings stand shortly before and after a change to pin down when it happens, so altering one
 * wait shifts the readings that follow.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "automation/ScriptedDriver.h"
#include "platform/Time.h"
#include "scenes/SceneOptions.h"
#include "scenes/gameplay/GameplayParts.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

namespace {

// One headless session as `family-errands --headless --dev --play` runs it: the real services on a
// temporary data folder, every scene of the game, the first scene loaded. Two commands stand in for what
// is not built yet or not visible to a script: `open SCENE` (the main menu's play button) and `timescale`.
class GameRoad : public ::testing::Test {
protected:
    // The options outlive the fixture, so the destructor turns developer mode off again for the
    // tests that run later in the same process.
    GameRoad() { scenes::Options().developer = true; }
    ~GameRoad() override { scenes::Options().developer = false; }

    std::string Play(const std::string& script) {
        HeadlessGameOptions options;
        options.dataDir = dataDir;
        options.commands.open = true;
        options.commands.extra = [](ScriptedDriver& driver, Runtime&, std::ostream& out) {
            // The scale is read when the script reaches the command, and goes to the same stream
            // as the other output, so its line falls in script order.
            driver.AddCommand("timescale", [&out](const std::string&) {
                out << "timescale = " << Time::Scale() << '\n';
                return true;
            });
        };
        return HeadlessGame(options).Play(script);
    }

    // Each expected line appears, in this order; other lines may come between them.
    static void ExpectInOrder(const std::string& out, const std::vector<std::string>& lines) {
        // Whole lines only: a wanted line must not match the tail of a longer one.
        const std::string text = "\n" + out;
        // The search only moves forward, so a line that is expected twice must be printed twice.
        std::size_t at = 0;
        for (const std::string& line : lines) {
            const std::size_t found = text.find("\n" + line + "\n", at);
            ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n--- output:\n"
                                                << out;
            // Stops on the newline that ends the match, since the same newline opens the next
            // line. With A and B on two lines, A is found at 0 and the search goes on from 0 + 1 +
            // 1 = 2, the newline before B.
            at = found + line.size() + 1;
        }
        EXPECT_EQ(out.find("error:"), std::string::npos) << out;
    }

    TempFolder dataDir{"fe-road"};
};

constexpr const char* kStoryText = "text Canvas/DialogBox/Typewriter (1)/StoryText";

TEST_F(GameRoad, FromLevelSelectionThroughAStoryACountdownAPauseAndBack) {
    // Pressing the locked second level must log Lock and leave the scene as it was; the first
    // level starts loading. GameLoading is still up 1.9 s and a frame after the press, and
    // Gameplay has replaced it 0.15 s later, so the change comes at about two seconds.
    std::string script =
        "wait 1.1\npress Yes\nwait 3\nscene\n"
        "open LevelSelections\nframes 1\nscene\n"
        "active Canvas/Levels/LevelButton1/Lock\nactive Canvas/Levels/LevelButton2/Lock\n"
        "log\npress LevelButton2\nlog\nframes 1\nscene\n"
        "press LevelButton1\nsetting CurrentLevel\nframes 1\nscene\nwait 1.9\nscene\nwait 0.15\nscene\n"
        "text ObjectiveText\nwait 0.8\n";
    // One reading a frame, so the lengths compared at the end belong to neighbouring frames.
    for (int i = 0; i < 40; ++i) {
        script += "frames 1\n" + std::string(kStoryText) + "\n";
    }
    // The timer comes up about half a second after the story closes: hidden at 0.45 s, showing
    // 03:59 at 0.55 s. A pause does not stop time at once: the scale is still 1 after 29 frames
    // and 0 after 31. The script therefore waits 40 frames before it leaves a paused game, so that
    // the later readings of 1 prove that Replay and Main Menu restore the scale.
    script +=
        "active FinishButton\nwait 11\nactive FinishButton\npress FinishButton\n"
        "wait 0.45\ntext TimerText\nactive TimeContainer\nwait 0.1\ntext TimerText\nactive TimeContainer\n"
        "active PauseButton\nactive DialogBox\n"
        "press PauseButton\nactive PausePanel\nframes 29\ntimescale\nframes 2\ntimescale\ntext TimerText\n"
        "frames 120\ntext TimerText\npress ResumeButton\ntimescale\nactive PausePanel\n"
        "press PauseButton\nframes 40\npress ReplayButton\nframes 1\nscene\ntimescale\nwait 2.05\nscene\n"
        "text TimerText\nactive Canvas/DialogBox/Typewriter (1)\n"
        "key back\nactive PausePanel\nframes 40\npress MainMenuButton\ntimescale\nframes 1\nscene\n"
        "wait 2.05\nscene\nquit\n";
    const std::string out = Play(script);
    // Equal lines in a row are separate readings. The two 03:59 lines after the scale has reached
    // 0 lie 120 frames apart and show that the timer stands still.
    ExpectInOrder(out, {"scene = MainMenu",
                        "scene = LevelSelections",
                        "active Canvas/Levels/LevelButton1/Lock = false",
                        "active Canvas/Levels/LevelButton2/Lock = true",
                        "log: Lock",
                        "scene = LevelSelections",
                        "setting CurrentLevel = 1 (int)",
                        "scene = GameLoading",
                        "scene = GameLoading",
                        "scene = Gameplay",
                        "text ObjectiveText = " + scenes::LevelStory(1).front(),
                        "active FinishButton = false",
                        "active FinishButton = true",
                        "text TimerText = 04:00",
                        "active TimeContainer = false",
                        "text TimerText = 03:59",
                        "active TimeContainer = true",
                        "active PauseButton = true",
                        "active DialogBox = false",
                        "active PausePanel = true",
                        "timescale = 1",
                        "timescale = 0",
                        "text TimerText = 03:59",
                        "text TimerText = 03:59",
                        "timescale = 1",
                        "active PausePanel = false",
                        "scene = GameLoading",
                        "timescale = 1",
                        "scene = Gameplay",
                        "text TimerText = 04:00",
                        "active Canvas/DialogBox/Typewriter (1) = true",
                        "active PausePanel = true",
                        "timescale = 1",
                        "scene = MenuLoading",
                        "scene = MainMenu"});

    // The story types at most one letter a frame, and does type.
    std::vector<std::size_t> lengths;
    const std::string prefix = std::string(kStoryText) + " = ";
    // The length is what lies between the prefix and the end of the line, so an empty text counts
    // as zero.
    for (std::size_t at = out.find(prefix); at != std::string::npos; at = out.find(prefix, at + 1)) {
        const std::size_t end = out.find('\n', at);
        lengths.push_back(end - at - prefix.size());
    }
    ASSERT_EQ(lengths.size(), 40u);
    for (std::size_t i = 1; i < lengths.size(); ++i) {
        EXPECT_LE(lengths[i], lengths[i - 1] + 1) << i;
        EXPECT_GE(lengths[i], lengths[i - 1]) << i;
    }
    EXPECT_GE(lengths.back(), 15u);
}

TEST_F(GameRoad, TheObjectiveButtonOpensThePanelWithTheCurrentGoalAndCloseClosesIt) {
    // The panel is read again a second after it opens, because it must stay up until its own
    // button is pressed. The second opening shows that closing it leaves it usable.
    const std::string out =
        Play("wait 1.1\npress Yes\nwait 3\nopen LevelSelections\nframes 1\npress LevelButton1\nwait 2.1\n"
             "scene\nactive BackGroundImg\nwait 11\npress FinishButton\nwait 0.6\nactive objectiveButton\n"
             "press objectiveButton\nactive BackGroundImg\ntext ObjectiveTxt\nwait 1\nactive BackGroundImg\n"
             "press objectivePanelBttn\nactive BackGroundImg\ntext ObjectiveText\n"
             "press objectiveButton\nactive BackGroundImg\npress objectivePanelBttn\nactive "
             "BackGroundImg\nquit\n");
    const std::string goal = scenes::LevelStory(1).front();
    ExpectInOrder(out, {"scene = Gameplay", "active BackGroundImg = false", "active objectiveButton = true",
                        "active BackGroundImg = true", "text ObjectiveTxt = " + goal,
                        "active BackGroundImg = true", "active BackGroundImg = false",
                        "text ObjectiveText = " + goal, "active BackGroundImg = true",
                        "active BackGroundImg = false"});
}

TEST_F(GameRoad, RunningOutFailsTheLevelAndTheDeveloperButtonCompletesIt) {
    // The countdown starts about 0.48 s after the story closes. Of three seconds, roughly 2.1 are
    // gone at 2.6 s, and the 0.9 left already read 00:00 because the display rounds down. Gameplay
    // is still up at 4.4 s and levelFailed has replaced it by 4.7 s.
    const std::string out = Play(
        // A three-second level runs out: 00:00, then "levelFailed" two seconds later.
        "wait 1.1\npress Yes\nwait 3\nsetting-set Level1Time float 3\nopen LevelSelections\nframes 1\n"
        "press LevelButton1\nwait 2.1\nscene\nwait 11\npress FinishButton\nwait 2.6\ntext TimerText\nscene\n"
        "wait 1.8\nscene\nwait 0.3\nscene\nsetting Level1CompleteTime\nsetting Level2Locked\n"
        // Completed from the developer panel with (almost) 200 s left: the panel lies under the story, so
        // the story is closed first.
        "setting-set Level1Time float 200\npress ReplayButton\nwait 2.1\nscene\nwait 11\npress FinishButton\n"
        "wait 0.6\npress CompleteLevelButton\n"
        "setting Level1CompleteTime\nwait 1.1\nscene\nwait 0.15\nscene\nsetting Level1MaxCompletedTime\n"
        "setting Level2Locked\npress MainMenuButton\nframes 1\nopen LevelSelections\nframes 1\n"
        // The rate prompt, up over the level selection after a completed level, closed with Later.
        "press Later\nwait 0.5\n"
        "active Canvas/Levels/LevelButton1/Star1\nactive Canvas/Levels/LevelButton1/Star3\n"
        "active Canvas/Levels/LevelButton2/Lock\nsetting Star1\n"
        // A worse result later keeps the best; 120 of 200 shows two stars.
        "setting-set Level1Time float 150\npress LevelButton1\nwait 2.1\nwait 11\npress FinishButton\n"
        "wait 0.6\npress CompleteLevelButton\nwait "
        "1.3\n"
        "scene\nsetting Level1CompleteTime\nsetting Level1MaxCompletedTime\n"
        "setting-set Level1Time float 200\nsetting-set Level1MaxCompletedTime float 120\npress "
        "MainMenuButton\n"
        "frames 1\nopen LevelSelections\nframes 1\nactive Canvas/Levels/LevelButton1/Star1\n"
        "active Canvas/Levels/LevelButton1/Star2\nactive Canvas/Levels/LevelButton1/Star3\nquit\n");
    // The failed run stores no time and keeps level 2 locked. The completed run stores 199.883,
    // and the Star1 setting is half of that, 99.9417. The next run's 149.883 replaces the last
    // time but not the best. With the best set to 120, Star1 is off while Star2 and Star3 show, so
    // Star1 is the first star to be lost.
    ExpectInOrder(out, {"scene = Gameplay", "text TimerText = 00:00", "scene = Gameplay", "scene = Gameplay",
                        "scene = levelFailed", "setting Level1CompleteTime = (absent)",
                        "setting Level2Locked = 1 (int)", "scene = Gameplay",
                        // The countdown has run 0.117 s by the press.
                        "setting Level1CompleteTime = 199.883 (float)", "scene = Gameplay",
                        "scene = levelCompleted", "setting Level1MaxCompletedTime = 199.883 (float)",
                        "setting Level2Locked = 0 (int)", "active Canvas/Levels/LevelButton1/Star1 = true",
                        "active Canvas/Levels/LevelButton1/Star3 = true",
                        "active Canvas/Levels/LevelButton2/Lock = false", "setting Star1 = 99.9417 (float)",
                        "scene = levelCompleted", "setting Level1CompleteTime = 149.883 (float)",
                        "setting Level1MaxCompletedTime = 199.883 (float)",
                        "active Canvas/Levels/LevelButton1/Star1 = false",
                        "active Canvas/Levels/LevelButton1/Star2 = true",
                        "active Canvas/Levels/LevelButton1/Star3 = true"});
}

} // namespace
