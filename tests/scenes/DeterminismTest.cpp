#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/StateHash.h"
#include "platform/Clock.h"
#include "platform/Runtime.h"
#include "support/HeadlessGame.h"

namespace {

// A level played from the same inputs twice in this one process, each time in a fresh session on a fresh
// data folder: the game must be deterministic under the headless clock and its seed, frame for frame.
class Determinism : public ::testing::Test {
protected:
    std::vector<std::uint64_t> Session(const std::string& script) {
        std::unique_ptr<StateHashRecorder> hasher;
        HeadlessGameOptions options;
        options.commands.player = true;
        options.commands.ads = true;
        options.beforeScenes = [&hasher](Runtime& runtime) {
            hasher = std::make_unique<StateHashRecorder>(runtime);
            runtime.AddSystem(*hasher);
        };
        // The rate prompt stores the wall clock's time, which the hash sees.
        const UnixTime::ScopedOverride clock(1'700'000'000);
        HeadlessGame game(options); // on a fresh temporary folder of its own
        const std::string out = game.Play(script);
        EXPECT_EQ(out.find("error:"), std::string::npos) << out;
        game.runtime().RemoveSystem(*hasher);
        return hasher->hashes();
    }
};

TEST_F(Determinism, ALevelPlayedTwiceFromTheSameInputsMatchesFrameForFrame) {
    // Consent, the menu, level 1 from the level selection, its story, running and turning, a pause and a
    // resume, then the countdown running on.
    const std::string script = "wait 1.1\npress Canvas/container/Yes\nwait 3\n"
                               "press Canvas/Play\nframes 2\npress LevelButton1\nwait 2.5\n"
                               "wait 12\npress Canvas/DialogBox/Typewriter (1)/FinishButton\nwait 1\n"
                               "joystick 0 1\nwait 1.5\njoystick 1 0\nwait 0.75\nrelease\nswipe 40\nwait 1\n"
                               "press PauseButton\nframes 60\npress Canvas/PausePanel/ResumeButton\nwait 3\n";
    const std::vector<std::uint64_t> first = Session(script);
    const std::vector<std::uint64_t> second = Session(script);
    ASSERT_GT(first.size(), 1500u);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t frame = 0; frame < first.size(); ++frame) {
        ASSERT_EQ(first[frame], second[frame]) << "the sessions part at frame " << frame;
    }
    // The hash must actually see the game move: consecutive frames differ.
    EXPECT_NE(first[first.size() - 1], first[first.size() - 2]);
}

} // namespace
