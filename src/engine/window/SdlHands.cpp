#include "engine/window/SdlHands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL.h>

#include "engine/headless/InputFeed.h"
#include "engine/window/SdlGamepadMapper.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace {

float Within(float value, float low, float high) {
    return std::isfinite(value) ? std::clamp(value, low, high) : 0.0f;
}

// The raw stick value SdlGamepadMapper::StickValue reads back as `value`: the dead zone put back in.
Sint16 RawStick(float value) {
    const float v = Within(value, -1.0f, 1.0f);
    if (v == 0.0f) {
        return 0;
    }
    const float dead = SdlGamepadMapper::kStickDeadZone;
    const float raw = std::copysign(std::abs(v) * (1.0f - dead) + dead, v) * 32767.0f;
    return static_cast<Sint16>(std::lround(std::clamp(raw, -32767.0f, 32767.0f)));
}

// A trigger's raw joystick axis: SDL maps the axis's whole range onto the trigger's travel.
Sint16 RawTrigger(float value) {
    const float v = Within(value, 0.0f, 1.0f);
    return static_cast<Sint16>(std::lround(-32768.0f + v * 65535.0f));
}

} // namespace

SdlHands::SdlHands(Runtime& runtime) : m_runtime(runtime) {
    m_runtime.AddSystem(*this);
    // SDL drops a controller's moves while its window lacks the keyboard's focus (a hidden window, a
    // display without a window manager); these hands play whether or not the window has it. Only a
    // session without a person's input has them, so no one else's controller gains by it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "hands";
    m_deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    if (m_deviceIndex >= 0) {
        m_joystick = SDL_JoystickOpen(m_deviceIndex);
    }
    if (m_joystick == nullptr) {
        Log::Warning(std::string("hands: no virtual game controller: ") + SDL_GetError());
        if (m_deviceIndex >= 0) {
            SDL_JoystickDetachVirtual(m_deviceIndex);
            m_deviceIndex = -1;
        }
        return;
    }
    m_instance = SDL_JoystickInstanceID(m_joystick);
    // Resting triggers sit at the bottom of their axis.
    SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, RawTrigger(0.0f));
    SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, RawTrigger(0.0f));
}

SdlHands::~SdlHands() {
    m_runtime.RemoveSystem(*this);
    if (m_joystick != nullptr) {
        SDL_JoystickClose(m_joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == m_instance) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
    }
}

void SdlHands::Key(const std::string& key, bool down) {
    const SDL_Keycode code = SDL_GetKeyFromName(key.c_str());
    if (code == SDLK_UNKNOWN) {
        Log::Warning("hands: no key \"" + key + "\"");
        return;
    }
    SDL_Event event;
    SDL_zero(event);
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = kWindowMark;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = code;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    SDL_PushEvent(&event);
}

void SdlHands::KeyDown(const std::string& key) {
    Key(key, true);
}

void SdlHands::KeyUp(const std::string& key) {
    Key(key, false);
}

void SdlHands::Finger(std::uint32_t type, int finger, const Vec2& position) {
    const float width = static_cast<float>(std::max(m_runtime.application().screenWidth, 1));
    const float height = static_cast<float>(std::max(m_runtime.application().screenHeight, 1));
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.tfinger.touchId = kTouchMark;
    event.tfinger.fingerId = finger;
    event.tfinger.windowID = kWindowMark;
    // SDL's fingers are fractions of the window from its top left.
    event.tfinger.x = position.x / width;
    event.tfinger.y = 1.0f - position.y / height;
    const std::size_t slot = static_cast<std::size_t>(std::clamp(finger, 0, 63));
    event.tfinger.dx = event.tfinger.x - m_last[slot].x;
    event.tfinger.dy = event.tfinger.y - m_last[slot].y;
    m_last[slot] = Vec2(event.tfinger.x, event.tfinger.y);
    event.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    SDL_PushEvent(&event);
}

void SdlHands::FingerDown(int finger, const Vec2& position) {
    Finger(SDL_FINGERDOWN, finger, position);
}

void SdlHands::FingerMove(int finger, const Vec2& position) {
    Finger(SDL_FINGERMOTION, finger, position);
}

void SdlHands::FingerUp(int finger, const Vec2& position) {
    Finger(SDL_FINGERUP, finger, position);
}

void SdlHands::Controller(float stickX, float drive, float brake) {
    if (m_joystick == nullptr) {
        return;
    }
    SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_LEFTX, RawStick(stickX));
    SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, RawTrigger(drive));
    SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, RawTrigger(brake));
    // A virtual device reports its new state when SDL next updates its joysticks; asked now, its
    // events are queued with the others of this frame.
    SDL_JoystickUpdate();
}

void SdlHands::EndFrame(float /*frameStep*/) {
    InputFeed::AgeTouches(m_runtime.pendingInput());
}

bool SdlHands::Made(const SDL_Event& event) const {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return event.key.windowID == kWindowMark;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        return event.tfinger.touchId == kTouchMark;
    case SDL_CONTROLLERDEVICEADDED:
        return m_joystick != nullptr && SDL_JoystickGetDeviceInstanceID(event.cdevice.which) == m_instance;
    case SDL_CONTROLLERDEVICEREMOVED:
        return m_joystick != nullptr && event.cdevice.which == m_instance;
    case SDL_CONTROLLERAXISMOTION:
        return m_joystick != nullptr && event.caxis.which == m_instance;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        return m_joystick != nullptr && event.cbutton.which == m_instance;
    default:
        return false;
    }
}
