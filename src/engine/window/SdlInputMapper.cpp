/*
 * Apply takes one SDL event at a time, turns its coordinates into drawable pixels with the scales
 * SetSizes stored, and writes the result into the InputState it is given, mostly through
 * InputFeed. Finger events go on to OnFinger, which keeps a table from SDL's finger ids to the
 * small numbers the game sees, from a finger's down to its up. Changes of keys, touches and the
 * pointer are told to the recorder after they are made; mouse and wheel movement is not told here.
 * SetSizes has to follow each change of the window, and BeginFrame goes before a frame's events.
 */
#include "engine/window/SdlInputMapper.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <SDL.h>

#include "engine/headless/InputFeed.h"
#include "platform/Compat.h"
#include "platform/Keys.h"

namespace {

// The game's pointer buttons: 0 left, 1 right, 2 middle.
int PointerButton(std::uint8_t sdlButton) {
    // Another button, such as a side button, becomes -1, and Apply hands that on to
    // InputFeed::PointerButton as it is.
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

void SdlInputMapper::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // Sizes below 1 count as 1, so the scales never divide by zero. A window 1280 points wide with
    // a drawable of 2560 pixels gives m_scaleX 2.
    m_pixelWidth = std::max(pixelWidth, 1);
    m_pixelHeight = std::max(pixelHeight, 1);
    m_scaleX = static_cast<float>(m_pixelWidth) / static_cast<float>(std::max(windowWidth, 1));
    m_scaleY = static_cast<float>(m_pixelHeight) / static_cast<float>(std::max(windowHeight, 1));
}

Vec2 SdlInputMapper::WindowToPixels(float x, float y) const {
    // SDL counts y down from the top, the game up from the bottom: at scale 1 and 720 pixels high,
    // y 700 becomes 20.
    return {x * m_scaleX, static_cast<float>(m_pixelHeight) - y * m_scaleY};
}

Vec2 SdlInputMapper::NormalisedToPixels(float x, float y) const {
    // Finger positions are fractions of the window, so the point scales play no part: y 0.25 on
    // 720 pixels becomes 540.
    return {x * static_cast<float>(m_pixelWidth), (1.0f - y) * static_cast<float>(m_pixelHeight)};
}

void SdlInputMapper::AddAxis(InputState& input, const char* axis, float amount) {
    // Added, not set, so that several events before one frame sum to the whole movement.
    input.axes[axis] += amount;
}

std::string SdlInputMapper::KeyName(std::int32_t keycode) {
    struct Named {
        SDL_Keycode sdl;
        const char* key;
    };
    // The game's keys by SDL's keycodes; letters and digits are their own characters in both.
    static constexpr Named kNamed[] = {
        {SDLK_UP, Keys::Up},
        {SDLK_DOWN, Keys::Down},
        {SDLK_LEFT, Keys::Left},
        {SDLK_RIGHT, Keys::Right},
        {SDLK_SPACE, Keys::Space},
        {SDLK_RETURN, Keys::Return},
        {SDLK_KP_ENTER, Keys::Return},
        {SDLK_ESCAPE, Keys::Escape},
        {SDLK_TAB, Keys::Tab},
        {SDLK_BACKSPACE, Keys::Backspace},
        {SDLK_LSHIFT, Keys::LeftShift},
        {SDLK_RSHIFT, Keys::RightShift},
        {SDLK_LCTRL, Keys::LeftCtrl},
        {SDLK_RCTRL, Keys::RightCtrl},
        {SDLK_LALT, Keys::LeftAlt},
        {SDLK_RALT, Keys::RightAlt},
        {SDLK_AC_BACK, Keys::PhoneBack},
        {SDLK_F1, Keys::F1},
        {SDLK_F2, Keys::F2},
        {SDLK_F3, Keys::F3},
        {SDLK_F4, Keys::F4},
        {SDLK_F5, Keys::F5},
        {SDLK_F6, Keys::F6},
        {SDLK_F7, Keys::F7},
        {SDLK_F8, Keys::F8},
        {SDLK_F9, Keys::F9},
        {SDLK_F10, Keys::F10},
        {SDLK_F11, Keys::F11},
        {SDLK_F12, Keys::F12},
    };
    // The table goes first because two keycodes may share a name: Return and the keypad's Enter
    // are one key to the game.
    for (const Named& named : kNamed) {
        if (named.sdl == keycode) {
            return named.key;
        }
    }
    // SDL's keycodes for these are their ASCII codes, with letters in lower case whether or not
    // shift is held: 119 gives "w".
    if ((keycode >= SDLK_a && keycode <= SDLK_z) || (keycode >= SDLK_0 && keycode <= SDLK_9)) {
        return std::string(1, static_cast<char>(keycode));
    }
    // A key the game has no name for keeps SDL's, lower-cased: a script can still name it.
    std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(keycode));
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // the bytes of a non-ASCII name can be. A keycode SDL cannot name stays empty, and Apply skips
    // it.
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

void SdlInputMapper::BeginFrame(InputState& input) {
    InputFeed::AgeTouches(input);
}

void SdlInputMapper::ReleaseAll(InputState& input) {
    InputFeed::ReleaseAll(input);
    // With the table empty, a later move or up of a finger that was still down is ignored by
    // OnFinger; the finger counts again from its next down.
    m_fingers.clear();
    Record("focus-lost");
}

std::string SdlInputMapper::Exact(float value) {
    char text[32];
    const auto [end, ec] = ToChars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

// Tells the pointer's whole state rather than the change, so one line is enough to restore
// position and buttons together.
void SdlInputMapper::RecordPointer(const InputState& input) const {
    if (!m_record) {
        return;
    }
    int buttons = 0;
    for (int i = 0; i < InputState::kPointerButtons; ++i) {
        // One bit for each held button: left is 1, right 2, middle 4, so left and middle together
        // are written as 5.
        buttons |= input.pointerHeld[i] ? 1 << i : 0;
    }
    Record("mouse " + Exact(input.pointerPosition.x) + " " + Exact(input.pointerPosition.y) + " " +
           std::to_string(buttons) + (input.pointerFromTouch ? " touch" : ""));
}

// The number a finger gets at its down stays with it until its up, however SDL numbers its
// fingers.
void SdlInputMapper::OnFinger(const SDL_Event& event, InputState& input) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    const std::int64_t sdlId = static_cast<std::int64_t>(f.fingerId);
    auto known = std::find_if(m_fingers.begin(), m_fingers.end(),
                              [sdlId](const Finger& x) { return x.sdlId == sdlId; });
    const Vec2 position = NormalisedToPixels(f.x, f.y);
    if (event.type == SDL_FINGERDOWN) {
        if (known != m_fingers.end()) {
            return; // a second down for a finger already down: keep the first
        }
        // The smallest id no finger holds, as a phone numbers its touches.
        int id = 0;
        // The touches are checked as well as the table, because a lifted finger leaves m_fingers
        // at once but its ended touch stays in the input until BeginFrame drops it. If finger 0
        // lifts and another lands in the same frame, the new one becomes 1 and both touches are
        // kept apart.
        while (std::any_of(m_fingers.begin(), m_fingers.end(),
                           [id](const Finger& x) { return x.finger == id; }) ||
               std::any_of(input.touches.begin(), input.touches.end(),
                           [id](const Touch& t) { return t.finger == id; })) {
            ++id;
        }
        m_fingers.push_back({sdlId, id});
        InputFeed::TouchDown(input, id, position);
        Record("touch down " + std::to_string(id) + " " + Exact(position.x) + " " + Exact(position.y));
        return;
    }
    // A move or up without a known down, as after ReleaseAll, has no touch to change.
    if (known == m_fingers.end()) {
        return;
    }
    const int id = known->finger;
    const std::string where = std::to_string(id) + " " + Exact(position.x) + " " + Exact(position.y);
    if (event.type == SDL_FINGERMOTION) {
        InputFeed::TouchMove(input, id, position);
        Record("touch move " + where);
    } else {
        InputFeed::TouchUp(input, id, position);
        Record("touch up " + where);
        m_fingers.erase(known);
    }
}

void SdlInputMapper::Apply(const SDL_Event& event, InputState& input) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        InputFeed::PointerAt(
            input, WindowToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        AddAxis(input, "Mouse X", static_cast<float>(event.motion.xrel) * m_scaleX * kMouseAxisPerPixel);
        // SDL's yrel grows downwards, hence the minus sign: 10 points up at scale 2 arrive as -10
        // and add 2.0.
        AddAxis(input, "Mouse Y", -static_cast<float>(event.motion.yrel) * m_scaleY * kMouseAxisPerPixel);
        RecordPointer(input);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        InputFeed::PointerAt(
            input, WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        // SDL also makes mouse events out of touches and marks them with this id. The flag is set
        // before RecordPointer, which writes it into the line.
        input.pointerFromTouch = event.button.which == SDL_TOUCH_MOUSEID;
        InputFeed::PointerButton(input, PointerButton(event.button.button),
                                 event.type == SDL_MOUSEBUTTONDOWN);
        RecordPointer(input);
        break;
    case SDL_MOUSEWHEEL:
        // preciseY can hold parts of a notch, as from a smooth wheel: half a notch adds 0.05.
        AddAxis(input, "Mouse ScrollWheel", event.wheel.preciseY * kWheelAxisPerNotch);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const std::string name = KeyName(event.key.keysym.sym);
        // Holding a key makes SDL send further downs; only the first counts as a press.
        if (name.empty() || (event.type == SDL_KEYDOWN && event.key.repeat != 0)) {
            break;
        }
        if (event.type == SDL_KEYDOWN) {
            InputFeed::KeyDown(input, name);
            Record("keys down " + name);
        } else {
            InputFeed::KeyUp(input, name);
            Record("keys up " + name);
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        OnFinger(event, input);
        break;
    default:
        break;
    }
}
