/*
 * Plays two headless sessions against one data folder and compares everything they print with an
 * exact text. The first session meets the consent panel, answers No and is timed up to the main
 * menu; the second shows that the answer was kept and that the panel stays away. The folder is
 * what the sessions share, so their order matters: the second one's expectations hold only after
 * the first has stored its settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

namespace {

// One run of the program as `family-errands --headless --play` does it, with the script and its output
// in memory: the real services on `dataDir`, the game's scenes, the first scene loaded and one frame run.
std::string PlaySession(const std::filesystem::path& dataDir, const std::string& script) {
    HeadlessGameOptions options;
    options.dataDir = dataDir;
    // The game object is a temporary that is destroyed when this statement ends, so the next call
    // starts a new one and finds just what this one left in dataDir.
    return HeadlessGame(options).Play(script);
}

class ScriptedStartup : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a test begins with its own folder, and the
    // sessions inside it share that folder.
    TempFolder dataDir{"fe-driver"};
};

TEST_F(ScriptedStartup, ConsentOnTheFirstRunNoneOnTheNextAndTheAnswerIsReadBack) {
    // The splash scene's first frame is frame 1; the panel opens in frame 61, "No" is pressed there.
    const std::string first = PlaySession(dataDir, "scene\n"
                                                   "wait 0.97\n"
                                                   "active Canvas/container\n"
                                                   "wait 0.01\n"
                                                   "active Canvas/container\n"
                                                   "press Canvas/container/No\n"
                                                   "wait 0.72\n"
                                                   "scene\n"
                                                   "wait 0.03\n"
                                                   "scene\n"
                                                   "wait 1.98\n"
                                                   "scene\n"
                                                   "wait 0.03\n"
                                                   "scene\n"
                                                   "setting displayedPermissionPopupppppp\n"
                                                   "setting consentGiven\n"
                                                   "setting settingsDone000029\n"
                                                   "setting Level1Locked\n"
                                                   "setting Level2Locked\n"
                                                   "setting Level4Time\n"
                                                   "setting Level10MaxCompletedTime\n"
                                                   "setting CurrentLevel\n"
                                                   "quit\n");
    // The questions print one line each; the waits, the press and quit print none. The waits
    // bracket each change: the panel is closed after 0.97 s and open 0.01 s later, the scene is
    // still Splash 0.72 s after the press and MenuLoading after 0.75 s, and MainMenu appears
    // between a further 1.98 s and 2.01 s. A key without a stored value prints as (absent).
    EXPECT_EQ(first, "scene = Splash\n"
                     "active Canvas/container = false\n"
                     "active Canvas/container = true\n"
                     "scene = Splash\n"
                     "scene = MenuLoading\n"
                     "scene = MenuLoading\n"
                     "scene = MainMenu\n"
                     "setting displayedPermissionPopupppppp = 1 (int)\n"
                     "setting consentGiven = 0 (int)\n"
                     "setting settingsDone000029 = 24179 (int)\n"
                     "setting Level1Locked = 0 (int)\n"
                     "setting Level2Locked = 1 (int)\n"
                     "setting Level4Time = 440 (float)\n"
                     "setting Level10MaxCompletedTime = 0 (float)\n"
                     "setting CurrentLevel = (absent)\n");

    // A new process on the same folder: no panel, straight through the menu loading scene.
    const std::string second = PlaySession(dataDir, "active Canvas/container\n"
                                                    "frames 1\n"
                                                    "scene\n"
                                                    "wait 2\n"
                                                    "scene\n"
                                                    "frames 1\n"
                                                    "scene\n"
                                                    "setting consentGiven\n"
                                                    "quit\n");
    // One frame is enough to leave the splash scene here. The 2 s wait then ends on the last frame
    // of MenuLoading, and the single frame after it brings MainMenu. The consent value can only
    // come from the folder, as this session never presses an answer.
    EXPECT_EQ(second, "active Canvas/container = false\n"
                      "scene = MenuLoading\n"
                      "scene = MenuLoading\n"
                      "scene = MainMenu\n"
                      "setting consentGiven = 0 (int)\n");
}

} // namespace
