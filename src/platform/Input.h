#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

// One touch on the screen, in pixels from the bottom left.
struct Touch {
    enum class Phase { Down, Moved, Held, Up, Cancelled };
    int finger = 0;
    Vec2 position{0.0f};
    Vec2 movedBy{0.0f};
    Phase phase = Phase::Down;
};

// What the host saw since the last frame. Edge flags ("went down this frame") and pointer axes are
// consumed by one frame; held state (buttons, keys, touches) persists until the host changes it.
struct InputState {
    static constexpr int kPointerButtons = 3;

    bool backKeyDown = false;
    std::unordered_map<std::string, float> axes; // "Mouse X", "Mouse Y", "Mouse ScrollWheel", ...
    bool pointerHeld[kPointerButtons] = {};
    bool pointerDown[kPointerButtons] = {};
    bool pointerUp[kPointerButtons] = {};
    Vec2 pointerPosition{0.0f};
    // The last pointer button change was made up by the host from a finger (a phone's first finger also
    // moves the pointer, so game code reading the pointer works with touch too); the UI then takes the
    // tap from the touch alone.
    bool pointerFromTouch = false;
    std::vector<std::string> keysHeld;
    std::vector<std::string> keysDown;
    std::vector<Touch> touches;

    // Clears what lasts one frame only.
    void ClearEdges();
};

class Input {
public:
    // The back key (Escape; the phone's back button) went down this frame.
    static bool BackPressed();
    // 0 for an axis the host never set.
    static float Axis(std::string_view name);
    static bool PointerHeld(int button);
    static bool PointerWentDown(int button);
    static bool PointerWentUp(int button);
    static Vec2 PointerPosition();
    static bool KeyHeld(std::string_view key);
    static bool KeyWentDown(std::string_view key);
    static int TouchCount();
    // The touch at `index`; a default touch when out of range.
    static Touch TouchAt(int index);
};
