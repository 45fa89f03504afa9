#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/FrameSystem.h"
#include "platform/Runtime.h"
#include "platform/ui/Text.h"
#include "support/HeadlessGame.h"

namespace {

// Hashes everything a player could see or the game could branch on, once per frame: the scene, the clock,
// the random stream, and every object's name, activation, pose and text.
class StateHasher : public FrameSystem {
public:
    explicit StateHasher(Runtime& runtime) : m_runtime(runtime) {}

    void EndFrame(float /*frameStep*/) override {
        m_hash = kOffset;
        Mix(m_runtime.activeSceneName());
        Mix(m_runtime.time().time);
        // The number the game would draw next, from a copy so the game's own stream is left alone: a
        // session that drew differently, or started from another state, parts here.
        RandomGenerator next = m_runtime.random();
        Mix(next.Unit());
        for (SceneObject* root : m_runtime.Roots()) {
            Visit(*root);
        }
        hashes.push_back(m_hash);
    }

    std::vector<std::uint64_t> hashes;

private:
    static constexpr std::uint64_t kOffset = 1469598103934665603ull;

    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            m_hash = (m_hash ^ bytes[i]) * 1099511628211ull;
        }
    }
    template <class T> void Mix(const T& value) { Bytes(&value, sizeof(value)); }
    void Mix(const std::string& text) { Bytes(text.data(), text.size()); }

    void Visit(SceneObject& object) {
        Mix(object.name());
        Mix(object.IsActive());
        const Transform& t = object.transform();
        const Vec3 position = t.localPosition();
        const Quat rotation = t.localRotation();
        Mix(position);
        Mix(rotation);
        if (const Text* text = object.Get<Text>()) {
            Mix(text->text);
        }
        for (SceneObject* child : object.children()) {
            Visit(*child);
        }
    }

    Runtime& m_runtime;
    std::uint64_t m_hash = kOffset;
};

// A level played from the same inputs twice in this one process, each time in a fresh session on a fresh
// data folder: the game must be deterministic under the headless clock and its seed, frame for frame.
class Determinism : public ::testing::Test {
protected:
    std::vector<std::uint64_t> Session(const std::string& script) {
        std::unique_ptr<StateHasher> hasher;
        HeadlessGameOptions options;
        options.commands.player = true;
        options.commands.ads = true;
        options.beforeScenes = [&hasher](Runtime& runtime) {
            hasher = std::make_unique<StateHasher>(runtime);
            runtime.AddSystem(*hasher);
        };
        HeadlessGame game(options); // on a fresh temporary folder of its own
        const std::string out = game.Play(script);
        EXPECT_EQ(out.find("error:"), std::string::npos) << out;
        game.runtime().RemoveSystem(*hasher);
        return hasher->hashes;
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
