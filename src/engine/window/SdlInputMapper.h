#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Input.h"

union SDL_Event;

// Turns SDL input events into the runtime's InputState (the pending one, which the next frame samples).
// Positions are pixels of the drawable from the bottom left; mouse axes are movements since the last
// frame, 0.1 per pixel, up and right positive; the wheel gives 0.1 per notch. Keys are named from the
// game's table (Keys: "w", "up", "escape", "space", "left shift", "f1"); a key outside it keeps SDL's name
// in lower case. Escape and the phone's back key also set backKeyDown. Main thread only.
class SdlInputMapper {
public:
    static constexpr float kMouseAxisPerPixel = 0.1f;
    static constexpr float kWheelAxisPerNotch = 0.1f;

    // Window size in points (what events use) and drawable size in pixels (what the game sees).
    void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // Before the events of a new frame: touches that ended are dropped, the others become stationary.
    void BeginFrame(InputState& input);
    // One event; events that are not input are ignored.
    void Apply(const SDL_Event& event, InputState& input);
    // Lets go of every key, button and touch (the window lost focus: their releases will not arrive).
    void ReleaseAll(InputState& input);

    static std::string KeyName(std::int32_t keycode);

    // Each change the mapper makes, as a line of the scripted driver's input commands (`touch down 0 X
    // Y`, `mouse X Y BUTTONS [touch]`, `keys down w`, `focus-lost`), in the order made; a script of these
    // lines writes the same pending input. Empty: nothing is told.
    void SetRecorder(std::function<void(const std::string&)> record) { m_record = std::move(record); }
    // A number as the recorder writes it: the shortest text that reads back as the same float.
    static std::string Exact(float value);

private:
    struct Finger {
        std::int64_t sdlId;
        int finger;
    };

    Vec2 WindowToPixels(float x, float y) const;
    Vec2 NormalisedToPixels(float x, float y) const;
    void AddAxis(InputState& input, const char* axis, float amount);
    void OnFinger(const SDL_Event& event, InputState& input);

    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    int m_pixelWidth = 1280;
    int m_pixelHeight = 720;
    void Record(const std::string& line) const {
        if (m_record) {
            m_record(line);
        }
    }
    void RecordPointer(const InputState& input) const;

    std::vector<Finger> m_fingers;
    std::function<void(const std::string&)> m_record;
};
