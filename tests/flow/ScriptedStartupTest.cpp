#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/GameServices.h"
#include "app/ScriptedDriver.h"
#include "engine/headless/HeadlessHost.h"
#include "platform/Runtime.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneNames.h"

namespace {

// One run of the program as `family-errands --headless --play` does it, with the script and its output
// in memory: the real services on `dataDir`, the game's scenes, the first scene loaded and one frame run.
std::string PlaySession(const std::filesystem::path& dataDir, const std::string& script) {
    std::ostringstream out;
    {
        auto host = std::make_unique<HeadlessHost>();
        Runtime& runtime = host->runtime();
        InstallGameServices(runtime, dataDir);
        RegisterGameScenes(runtime, SplashScreen::ConsentPanel);
        runtime.LoadScene(scenes::kSplashIndex);
        host->RunFrame();
        ScriptedDriver driver(*host, out);
        std::istringstream in(script);
        driver.Run(in);
        host.reset();                  // every OnDestroy runs before the services go, as in the program
        ShutdownGameServices(runtime); // takes the runtime only as a name; it is not touched
    }
    return out.str();
}

class ScriptedStartup : public ::testing::Test {
protected:
    ScriptedStartup() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fe-driver-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a temporary folder";
        }
        dataDir = pattern;
    }
    ~ScriptedStartup() override {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
    std::filesystem::path dataDir;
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
    EXPECT_EQ(second, "active Canvas/container = false\n"
                      "scene = MenuLoading\n"
                      "scene = MenuLoading\n"
                      "scene = MainMenu\n"
                      "setting consentGiven = 0 (int)\n");
}

} // namespace
