/*
 * Drives the game with random input for a given number of frames and prints one summary line. The
 * command checks its arguments, opens the scene, then alternates RandomPlayer::BeforeFrame, which
 * edits the input pending for the next frame, with the host's RunFrame. A request to quit is taken
 * back and the scene opened again, so the loop runs its full count. The player has a generator of
 * its own, so its draws leave the game's sequence alone.
 */
#include "automation/SoakCommands.h"

#include <array>
#include <charconv>
#include <string>

#include "automation/ScriptedDriver.h"
#include "engine/ads/OfflineAdDisplay.h"
#include "engine/ads/OfflinePrimaryAdNetwork.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/headless/InputFeed.h"
#include "platform/Keys.h"
#include "platform/RandomGenerator.h"
#include "platform/Runtime.h"
#include "platform/Services.h"

namespace {

constexpr std::array<const char*, 12> kKeys = {Keys::W,  Keys::A,    Keys::S,     Keys::D,
                                               Keys::Up, Keys::Down, Keys::Left,  Keys::Right,
                                               Keys::F,  Keys::G,    Keys::Space, Keys::LeftShift};

// One random player, frame by frame. The odds are per frame: a finger lands about every half second,
// the back key every few seconds, a pause every half minute.
class RandomPlayer {
public:
    RandomPlayer(Runtime& runtime, std::uint32_t seed) : m_runtime(runtime), m_random(seed) {}

    void BeforeFrame() {
        InputState& input = m_runtime.pendingInput();
        const auto w = static_cast<float>(m_runtime.application().screenWidth);
        const auto h = static_cast<float>(m_runtime.application().screenHeight);
        auto somewhere = [&] { return Vec2(m_random.Unit() * w, m_random.Unit() * h); };

        for (int finger = 0; finger < 2; ++finger) {
            // A touch that is Up or Cancelled may still be listed; it is passed over, so its
            // finger counts as lifted and may land again.
            Touch* touch = nullptr;
            for (Touch& t : input.touches) {
                if (t.finger == finger && t.phase != Touch::Phase::Up && t.phase != Touch::Phase::Cancelled) {
                    touch = &t;
                }
            }
            // A lifted finger lands with odds of 0.03, about once in 33 frames. One that is down
            // lifts with 0.1, else drags with 0.6 of the remaining 0.9, which is 0.54, and rests
            // in the other 0.36.
            if (!touch) {
                if (Chance(0.03f)) {
                    InputFeed::TouchDown(input, finger, somewhere());
                }
            } else if (Chance(0.1f)) {
                InputFeed::TouchUp(input, finger, touch->position);
            } else if (Chance(0.6f)) {
                const Vec2 drag((m_random.Unit() - 0.5f) * 80.0f, (m_random.Unit() - 0.5f) * 80.0f);
                InputFeed::TouchMove(input, finger, touch->position + drag);
            }
        }
        if (input.pointerHeld[0] ? Chance(0.3f) : Chance(0.02f)) {
            InputFeed::PointerAt(input, somewhere());
            input.pointerFromTouch = false;
            InputFeed::PointerButton(input, 0, !input.pointerHeld[0]);
        }
        if (Chance(0.2f)) {
            input.axes["Mouse X"] = (m_random.Unit() - 0.5f) * 4.0f;
            input.axes["Mouse Y"] = (m_random.Unit() - 0.5f) * 4.0f;
            input.axes["Mouse ScrollWheel"] = Chance(0.1f) ? (m_random.Unit() - 0.5f) : 0.0f;
        }
        if (Chance(0.06f)) {
            // Between leaves out its upper bound, so the index runs from 0 to 11 for the twelve
            // keys.
            const std::string key = kKeys[static_cast<std::size_t>(m_random.Between(0, kKeys.size()))];
            bool held = false;
            for (const std::string& k : input.keysHeld) {
                held = held || k == key;
            }
            held ? InputFeed::KeyUp(input, key) : InputFeed::KeyDown(input, key);
        }
        if (Chance(0.004f)) {
            InputFeed::KeyDown(input, Keys::Escape);
            InputFeed::KeyUp(input, Keys::Escape);
        }
        if (Chance(0.0005f)) {
            InputFeed::ReleaseAll(input);
        }
        // Counts down a pause and draws no new one meanwhile. With a length of 3, the frame about
        // to run when it was drawn and the two after it run paused, and the application resumes
        // before the fourth.
        if (m_pausedFrames > 0) {
            if (--m_pausedFrames == 0) {
                m_runtime.SetAppPaused(false);
            }
        } else if (Chance(0.0006f)) {
            m_runtime.SetAppPaused(true);
            m_pausedFrames = m_random.Between(1, 120);
        }
        if (Chance(0.01f)) {
            if (auto* offline = dynamic_cast<OfflinePrimaryAdNetwork*>(Services::Get<PrimaryAdNetwork>())) {
                const auto how = static_cast<OfflineAdDisplay::CloseHow>(m_random.Between(0, 3));
                offline->display()->CloseTop(how);
            }
        }
    }

    // Lets go of everything and brings the application back.
    void Finish() {
        InputFeed::ReleaseAll(m_runtime.pendingInput());
        if (m_pausedFrames > 0) {
            m_pausedFrames = 0;
            m_runtime.SetAppPaused(false);
        }
    }

private:
    bool Chance(float odds) { return m_random.Unit() < odds; }

    Runtime& m_runtime;
    RandomGenerator m_random;
    int m_pausedFrames = 0;
};

std::uint32_t Mix(std::uint32_t seed, const std::string& text) {
    for (const char c : text) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, and the
        // unsigned product wraps by definition. Empty text returns the seed unchanged.
        seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return seed;
}

} // namespace

void AddSoakCommands(ScriptedDriver& driver) {
    ScriptedDriver* d = &driver;
    driver.AddCommand("soak", [d](const std::string& rest) {
        const auto space = rest.find(' ');
        // Without a space the count is the whole text. "600 Old House" splits at the first space
        // into "600" and "Old House", so a scene name may contain spaces.
        const std::string count = rest.substr(0, space);
        const std::string scene = space == std::string::npos ? std::string() : rest.substr(space + 1);
        long long frames = 0;
        const auto [ptr, ec] = std::from_chars(count.data(), count.data() + count.size(), frames);
        // from_chars stops at the first character it cannot use, so the pointer must have reached
        // the end: "12x" parses as 12 but is refused.
        if (ec != std::errc() || ptr != count.data() + count.size() || frames < 0 || frames > 10'000'000) {
            d->Error("soak takes FRAMES (0 to 10000000) and an optional SCENE, not \"" + rest + "\"");
            return true;
        }
        HeadlessHost& host = d->host();
        Runtime& runtime = host.runtime();
        if (!scene.empty() && !runtime.HasScene(scene)) {
            d->Error("soak: no scene \"" + scene + "\"");
            return true;
        }
        // A copy of the name, since the input may change the active scene and a quit must come
        // back to this one.
        const std::string where = scene.empty() ? runtime.activeSceneName() : scene;
        if (!scene.empty()) {
            runtime.OpenScene(scene);
        }
        RandomPlayer player(runtime, Mix(runtime.random().seed(), where));
        long long quits = 0;
        for (long long i = 0; i < frames; ++i) {
            player.BeforeFrame();
            host.RunFrame();
            if (runtime.application().quitRequested) {
                // The input found the way out; the soak goes on where it started.
                runtime.application().quitRequested = false;
                ++quits;
                runtime.OpenScene(where);
            }
        }
        player.Finish();
        // One more frame, outside the printed count, lets the releases reach the game. A quit
        // asked for in it is cleared as well, so the flag does not outlive the command.
        host.RunFrame();
        runtime.application().quitRequested = false;
        d->out() << "soak " << where << " = " << frames << " frames, " << quits << " quits, now "
                 << runtime.activeSceneName() << '\n';
        return true;
    });
}
