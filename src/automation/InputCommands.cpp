/*
 * Registers the text commands that play raw input into a headless run. Each command checks its
 * words first and reports an error without touching the input when they do not fit; otherwise it
 * writes to the runtime's pending input, which a later frame reads. The commands share one session
 * object, which ages touches after each frame, may turn taps into button presses, and holds the
 * clock override. The session lives as long as the commands that captured it and undoes its
 * registrations when it goes.
 */
#include "automation/InputCommands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "automation/ScriptedDriver.h"
#include "automation/StateHash.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/headless/InputFeed.h"
#include "engine/headless/UiPointer.h"
#include "platform/Clock.h"
#include "platform/FrameSystem.h"
#include "platform/Keys.h"
#include "platform/Runtime.h"

namespace {

// What the commands keep while the driver lives: the frame system that lets touches rest between
// frames (as the window's mapper does before its events), the taps, and a clock override.
class InputSession : public FrameSystem {
public:
    // The runtime is held by reference and must outlive the session, whose destructor still calls
    // it.
    InputSession(Runtime& runtime, bool taps) : m_runtime(runtime) {
        m_runtime.AddSystem(*this);
        if (taps) {
            m_taps = std::make_unique<UiPointer>(runtime);
            m_runtime.AddSystem(*m_taps);
        }
    }
    // Systems are taken out of the runtime before the members are destroyed, so it never keeps a
    // pointer to a tap system that is gone. The clock is restored only if this session set it,
    // leaving an override made elsewhere alone.
    ~InputSession() override {
        if (m_taps) {
            m_runtime.RemoveSystem(*m_taps);
        }
        m_runtime.RemoveSystem(*this);
        if (m_clockSet) {
            UnixTime::Restore();
        }
    }
    InputSession(const InputSession&) = delete;
    InputSession& operator=(const InputSession&) = delete;

    // After the frame has read its input: the next one sees touches that rest.
    void EndFrame(float /*frameStep*/) override { InputFeed::AgeTouches(m_runtime.pendingInput()); }

    void SetClock(std::int64_t seconds) {
        Runtime* runtime = &m_runtime;
        // The override reads the runtime's real time at each call, so the clock advances with the
        // frames: a start of 1000 and a real time of 2.7 reads 1002. It keeps a pointer to the
        // runtime, which is why it has to be removed with the session.
        UnixTime::Override([seconds, runtime] {
            return seconds + static_cast<std::int64_t>(std::floor(runtime->time().realTime));
        });
        m_clockSet = true;
    }

private:
    Runtime& m_runtime;
    std::unique_ptr<UiPointer> m_taps;
    bool m_clockSet = false;
};

std::vector<std::string> Words(const std::string& rest) {
    std::istringstream in(rest);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

// The whole text must be one number; "12px", a leading plus sign and an empty word all fail. The
// limit of a million on either side also bounds pixel positions, which may be negative.
bool Number(const std::string& text, float& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value) && std::abs(value) <= 1e6f;
}

// Both limits are allowed values. A number too big for the type makes from_chars report an error,
// so it is refused rather than wrapped round.
bool Whole(const std::string& text, long long& value, long long min, long long max) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= min && value <= max;
}

// Whether `name` is a key as the window names one: a name of the game's key table, or one of the other
// keys of a common keyboard, which the window passes on under SDL's name in lower case. A name no
// keyboard sends can never be held, so a script that uses one has a typo.
bool IsKeyName(std::string_view name) {
    static constexpr std::array<std::string_view, 29> kOthers = {
        "delete",   "insert",   "home",     "end",      "pageup",       "pagedown", "left gui", "right gui",
        "capslock", "menu",     "keypad +", "keypad -", "keypad enter", "keypad *", "keypad /", "keypad 0",
        "keypad 1", "keypad 2", "keypad 3", "keypad 4", "keypad 5",     "keypad 6", "keypad 7", "keypad 8",
        "keypad 9", "keypad .", "ac home",  "pause",    "printscreen"};
    if (Keys::Known(name)) {
        return true;
    }
    // The size test comes first because name[0] is read next, and a longer name that merely begins
    // with a sign must not pass.
    if (name.size() == 1 && std::string_view("=[]\\;'`,./-").find(name[0]) != std::string_view::npos) {
        return true; // the printable signs are their own names
    }
    return std::find(kOthers.begin(), kOthers.end(), name) != kOthers.end();
}

} // namespace

void AddInputCommands(ScriptedDriver& driver, bool taps) {
    // Each lambda below holds a copy of this shared pointer, even those that never use it, so the
    // session stays registered until the last of the commands is destroyed.
    auto session = std::make_shared<InputSession>(driver.host().runtime(), taps);
    ScriptedDriver* d = &driver;
    driver.AddCommand("touch", [d, session](const std::string& rest) {
        const std::vector<std::string> w = Words(rest);
        long long id = 0;
        float x = 0.0f, y = 0.0f;
        // The word count is tested first, so the indexing that follows stays in range; x, y and
        // the ID are filled in by the same condition.
        if (w.size() != 4 || (w[0] != "down" && w[0] != "move" && w[0] != "up") || !Whole(w[1], id, 0, 63) ||
            !Number(w[2], x) || !Number(w[3], y)) {
            d->Error("touch takes down|move|up ID X Y (ID 0 to 63, X and Y pixels), not \"" + rest + "\"");
            return true;
        }
        InputState& input = d->host().runtime().pendingInput();
        const int finger = static_cast<int>(id);
        if (w[0] == "down") {
            InputFeed::TouchDown(input, finger, Vec2(x, y));
        } else if (w[0] == "move") {
            InputFeed::TouchMove(input, finger, Vec2(x, y));
        } else {
            InputFeed::TouchUp(input, finger, Vec2(x, y));
        }
        return true;
    });
    driver.AddCommand("mouse", [d, session](const std::string& rest) {
        const std::vector<std::string> w = Words(rest);
        float x = 0.0f, y = 0.0f;
        long long buttons = 0;
        // Four words are accepted only when the last is "touch"; any other fourth word is an
        // error.
        const bool fromTouch = w.size() == 4 && w[3] == "touch";
        if ((w.size() != 3 && !fromTouch) || !Number(w[0], x) || !Number(w[1], y) ||
            !Whole(w[2], buttons, 0, 7)) {
            d->Error("mouse takes X Y BUTTONS [touch] (BUTTONS 0 to 7: 1 left, 2 right, 4 middle), not \"" +
                     rest + "\"");
            return true;
        }
        InputState& input = d->host().runtime().pendingInput();
        InputFeed::PointerAt(input, Vec2(x, y));
        // Each bit of the mask is one button: 5 is binary 101, which holds buttons 0 and 2 and
        // lets button 1 go.
        for (int i = 0; i < InputState::kPointerButtons; ++i) {
            const bool down = (buttons & (1 << i)) != 0;
            // Only changes are passed on, so repeating a line with the same mask does not press a
            // held button again.
            if (down != input.pointerHeld[i]) {
                InputFeed::PointerButton(input, i, down);
            }
        }
        // Set on each mouse line, so one without the word clears the mark left by an earlier one.
        input.pointerFromTouch = fromTouch;
        return true;
    });
    driver.AddCommand("keys", [d, session](const std::string& rest) {
        // Split at the first space only, because key names may contain spaces: "down left shift"
        // gives "down" and "left shift". Without a space the whole text becomes the first part and
        // the key is empty, which is refused below.
        const auto space = rest.find(' ');
        const std::string how = rest.substr(0, space);
        const std::string key = space == std::string::npos ? std::string() : rest.substr(space + 1);
        if ((how != "down" && how != "up") || key.empty()) {
            d->Error("keys takes down|up KEY, not \"" + rest + "\"");
            return true;
        }
        // Releases are checked as well as presses, so a misspelt "up" is reported instead of
        // leaving the key held unnoticed.
        if (!IsKeyName(key)) {
            d->Error("keys: no key named \"" + key + "\" (names in lower case: w, up, left shift, escape)");
            return true;
        }
        InputState& input = d->host().runtime().pendingInput();
        if (how == "down") {
            InputFeed::KeyDown(input, key);
        } else {
            InputFeed::KeyUp(input, key);
        }
        return true;
    });
    driver.AddCommand("focus-lost", [d, session](const std::string&) {
        InputFeed::ReleaseAll(d->host().runtime().pendingInput());
        return true;
    });
    driver.AddCommand("screen", [d, session](const std::string& rest) {
        const std::vector<std::string> w = Words(rest);
        long long width = 0, height = 0;
        if (w.size() != 2 || !Whole(w[0], width, 1, 16384) || !Whole(w[1], height, 1, 16384)) {
            d->Error("screen takes W H, pixels from 1 to 16384, not \"" + rest + "\"");
            return true;
        }
        d->host().runtime().application().screenWidth = static_cast<int>(width);
        d->host().runtime().application().screenHeight = static_cast<int>(height);
        return true;
    });
    driver.AddCommand("clock", [d, session](const std::string& rest) {
        long long seconds = 0;
        // Up to the year 9999.
        if (!Whole(rest, seconds, 0, 253'402'300'799LL)) {
            d->Error("clock takes whole seconds since 1970, not \"" + rest + "\"");
            return true;
        }
        session->SetClock(seconds);
        return true;
    });
    driver.AddCommand("expect-hash", [d, session](const std::string& rest) {
        const std::string now = StateHash::Hex(StateHash::Of(d->host().runtime()));
        d->out() << "hash = " << now << '\n';
        // Counted before the comparison, so a failed check is included in the number of checks.
        d->CountCheck();
        // Compared as text, not as a number: letter case and leading zeros have to match what Hex
        // prints.
        if (now != rest) {
            d->Fail("the state hash is " + now + ", the recording had \"" + rest + "\"");
        }
        return true;
    });
    driver.AddCommand("load", [d, session](const std::string& rest) {
        // An unknown name is caught here and reported, so OpenScene is asked only for scenes the
        // runtime has.
        if (!d->host().runtime().HasScene(rest)) {
            d->Error("load: no scene \"" + rest + "\"");
            return true;
        }
        d->host().runtime().OpenScene(rest);
        return true;
    });
}
