/*
 * Turns SDL game controller events into the named keys and axes of InputState. Start brings up the
 * SDL subsystem, after which Apply takes events one at a time: device events open and close
 * controllers, while button and axis events write to the input. All controllers feed the same keys
 * and axes, so a later axis reading replaces an earlier one whichever pad it came from.
 */
#include "engine/window/SdlGamepadMapper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL.h>

#include "platform/Log.h"
#include "platform/controls/Gamepad.h"

namespace {

// Null for a button the game has no key for; Apply then swallows the event without touching the
// input.
const char* KeyOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return Gamepad::kA;
    case SDL_CONTROLLER_BUTTON_B:
        return Gamepad::kB;
    case SDL_CONTROLLER_BUTTON_X:
        return Gamepad::kX;
    case SDL_CONTROLLER_BUTTON_Y:
        return Gamepad::kY;
    case SDL_CONTROLLER_BUTTON_START:
        return Gamepad::kStart;
    case SDL_CONTROLLER_BUTTON_BACK:
        return Gamepad::kBack;
    default:
        return nullptr;
    }
}

// ReleaseAll walks these two lists, so a key added to KeyOf or an axis added to Apply belongs here
// too, or it would outlive its controller.
constexpr const char* kKeys[] = {Gamepad::kA, Gamepad::kB,     Gamepad::kX,
                                 Gamepad::kY, Gamepad::kStart, Gamepad::kBack};
constexpr const char* kAxes[] = {Gamepad::kStickX, Gamepad::kStickY, Gamepad::kDrive, Gamepad::kBrake};

// Triggers run from 0 at rest to 32767 when fully pulled, so 16384 gives about 0.5.
float Trigger(std::int16_t raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, 0.0f, 1.0f);
}

void Release(InputState& input, const char* key) {
    input.keysHeld.erase(std::remove(input.keysHeld.begin(), input.keysHeld.end(), key),
                         input.keysHeld.end());
}

} // namespace

SdlGamepadMapper::~SdlGamepadMapper() {
    Stop();
}

// Controllers are closed before their subsystem is shut down. A second call finds an empty list
// and a cleared flag, so the destructor can follow an explicit Stop. The input is not touched.
void SdlGamepadMapper::Stop() {
    for (const Open& open : m_open) {
        SDL_GameControllerClose(open.controller);
    }
    m_open.clear();
    if (m_started) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        m_started = false;
    }
}

// SDL counts subsystem starts; the flag keeps it to one start for the one quit in Stop.
bool SdlGamepadMapper::Start() {
    if (m_started) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("window: no game controllers: ") + SDL_GetError());
        return false;
    }
    m_started = true;
    // Controllers attached before the subsystem started also announce themselves with an added event,
    // which opens them.
    return true;
}

// Readings inside the dead zone give 0, and the rest is stretched so that the value grows from 0
// at its edge to 1 at full tilt, without a jump. Were the zone 0.2, a reading of -0.6 would give
// -(0.4 / 0.8) = -0.5. The clamp catches -32768, which divides to just below -1.
float SdlGamepadMapper::StickValue(std::int16_t raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    const float beyond = std::abs(v) - kStickDeadZone;
    return beyond <= 0.0f ? 0.0f : std::copysign(beyond / (1.0f - kStickDeadZone), v);
}

void SdlGamepadMapper::OpenDevice(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    // A device index shifts as devices come and go, so the lasting instance id is what gets stored
    // and compared. SDL counts opens of the same controller, and a second one would outlast the
    // single close.
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (std::any_of(m_open.begin(), m_open.end(), [&](const Open& o) { return o.instance == instance; })) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Warning(std::string("window: cannot open a game controller: ") + SDL_GetError());
        return;
    }
    m_open.push_back({instance, controller});
    const char* name = SDL_GameControllerName(controller);
    Log::Info(std::string("game controller ") + (name ? name : "(unnamed)"));
}

void SdlGamepadMapper::CloseInstance(std::int32_t instance, InputState& input) {
    const auto it =
        std::find_if(m_open.begin(), m_open.end(), [&](const Open& o) { return o.instance == instance; });
    if (it == m_open.end()) {
        return;
    }
    SDL_GameControllerClose(it->controller);
    m_open.erase(it);
    // Keys and axes do not record which pad set them, so everything pads can set is cleared and
    // nothing from the lost one stays in force.
    ReleaseAll(input);
}

void SdlGamepadMapper::ReleaseAll(InputState& input) {
    for (const char* key : kKeys) {
        Release(input, key);
    }
    for (const char* axis : kAxes) {
        input.axes.erase(axis);
    }
}

// True means the event was a controller's, even if it changed nothing; false leaves it to the
// caller.
bool SdlGamepadMapper::Apply(const SDL_Event& event, InputState& input) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        OpenDevice(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        // Here `which` is an instance id, whereas in the added event above it is a device index.
        CloseInstance(event.cdevice.which, input);
        return true;
    case SDL_CONTROLLERAXISMOTION: {
        const std::int16_t raw = event.caxis.value;
        switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            input.axes[Gamepad::kStickX] = StickValue(raw);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY: // SDL's stick runs down positive; ours forward
            input.axes[Gamepad::kStickY] = -StickValue(raw);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            input.axes[Gamepad::kDrive] = Trigger(raw);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            input.axes[Gamepad::kBrake] = Trigger(raw);
            break;
        default:
            break;
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const char* key = KeyOf(event.cbutton.button);
        if (key == nullptr) {
            return true;
        }
        const bool held =
            std::find(input.keysHeld.begin(), input.keysHeld.end(), key) != input.keysHeld.end();
        // Only a press of a key not yet held enters keysDown, so the same button pressed on a
        // second pad adds nothing.
        if (event.type == SDL_CONTROLLERBUTTONDOWN) {
            if (!held) {
                input.keysHeld.emplace_back(key);
                input.keysDown.emplace_back(key);
            }
        } else {
            Release(input, key);
        }
        return true;
    }
    default:
        return false;
    }
}
