#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

// One touch on the screen, in pixels from the bottom left.
struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended, Canceled };
    int fingerId = 0;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};
    Phase phase = Phase::Began;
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
    std::vector<std::string> keysHeld;
    std::vector<std::string> keysDown;
    std::vector<Touch> touches;

    // Clears what lasts one frame only.
    void ClearEdges();
};

class Input {
public:
    // The back key (Escape; the phone's back button) went down this frame.
    static bool GetBackKeyDown();
    // 0 for an axis the host never set.
    static float GetAxis(std::string_view name);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static bool GetKey(std::string_view key);
    static bool GetKeyDown(std::string_view key);
    static int touchCount();
    // The touch at `index`; a default touch when out of range.
    static Touch GetTouch(int index);
};
