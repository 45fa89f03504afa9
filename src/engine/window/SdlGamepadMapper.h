#pragma once

#include <cstdint>
#include <vector>

#include "platform/Input.h"

union SDL_Event;
// SDL's own name for the controller behind SDL_GameController.
struct _SDL_GameController; // NOLINT(bugprone-reserved-identifier)

// Turns SDL's game controller events into the names of platform/controls/Gamepad.h on the runtime's
// pending InputState: the left stick and the triggers as held axes, the face buttons, Start and Back as
// keys. Every controller SDL knows is opened as it is attached (also those attached before Start) and
// closed when it goes; a controller that goes lets go of everything it held. Without SDL's game
// controller subsystem (one log line) nothing comes from controllers and the rest of input works on.
// Main thread only.
class SdlGamepadMapper {
public:
    // Below this much of its travel the stick reads 0; beyond it, the rest of the travel runs 0 to 1.
    static constexpr float kStickDeadZone = 0.15f;

    SdlGamepadMapper() = default;
    SdlGamepadMapper(const SdlGamepadMapper&) = delete;
    SdlGamepadMapper& operator=(const SdlGamepadMapper&) = delete;
    ~SdlGamepadMapper();

    // Starts SDL's game controller subsystem; false, with a log line, when it cannot.
    bool Start();
    // Closes every controller and ends the subsystem (before SDL itself ends).
    void Stop();
    // One event; true when it was a controller's (the caller passes it nowhere else).
    bool Apply(const SDL_Event& event, InputState& input);
    // Lets go of every button and centres every axis (the window lost focus).
    void ReleaseAll(InputState& input);

    std::size_t openCount() const { return m_open.size(); }

    // A raw axis value of SDL (-32768 to 32767) as the stick reads it: the dead zone taken out, -1 to 1.
    static float StickValue(std::int16_t raw);

private:
    struct Open {
        std::int32_t instance;
        _SDL_GameController* controller;
    };
    void OpenDevice(int deviceIndex);
    void CloseInstance(std::int32_t instance, InputState& input);

    std::vector<Open> m_open;
    bool m_started = false;
};
