#pragma once

#include <cstdint>

#include <SDL.h>

#include "engine/headless/Hands.h"

class Runtime;

// The hands in a window: each act becomes the SDL events a person's would make (key down and up,
// finger down, motion and up at the pixel's place on the window), pushed onto SDL's queue, and the
// game controller is a virtual one attached to SDL, whose stick and triggers SDL turns into its own
// controller events. So SdlInputMapper and SdlGamepadMapper make the game's input of them, as of a
// person's. The events carry a mark, so a window that takes no person's input (a bot's or a script's
// session) still takes these (Made).
//
// Needs SDL's video and game controller subsystems started (an SdlWindowHost); without a virtual
// controller (one log line) the controller does nothing. Adds itself to the runtime's frame systems.
// Main thread only; goes before the window host.
class SdlHands : public Hands {
public:
    explicit SdlHands(Runtime& runtime);
    ~SdlHands() override;
    SdlHands(const SdlHands&) = delete;
    SdlHands& operator=(const SdlHands&) = delete;

    void KeyDown(const std::string& key) override;
    void KeyUp(const std::string& key) override;
    void FingerDown(int finger, const Vec2& position) override;
    void FingerMove(int finger, const Vec2& position) override;
    void FingerUp(int finger, const Vec2& position) override;
    void Controller(float stickX, float drive, float brake) override;

    void EndFrame(float frameStep) override;

    // Whether `event` is one these hands made (or their controller's).
    bool Made(const SDL_Event& event) const;
    bool hasController() const { return m_joystick != nullptr; }

    // Marks the hands' events: the window id of their key and finger events, the touch device of their
    // fingers.
    static constexpr std::uint32_t kWindowMark = 0x48414e44u;
    static constexpr std::int64_t kTouchMark = 0x48414e44;

private:
    void Key(const std::string& key, bool down);
    void Finger(std::uint32_t type, int finger, const Vec2& position);

    Runtime& m_runtime;
    SDL_Joystick* m_joystick = nullptr;
    int m_deviceIndex = -1;
    std::int32_t m_instance = -1;
    Vec2 m_last[64] = {};
};
