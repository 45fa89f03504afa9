#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

// The on-screen joystick of the touch controls. A finger (or the mouse's left button) that goes down in
// `area` takes the joystick; its offset from the joystick's centre over `handleRange` is the value,
// each axis in [-1, 1] with the length kept within 1. The keyboard drives the same value (W/S or up/down
// vertical, D/A or right/left horizontal), so every input path ends in the same two axes. A fixed
// joystick sits at `center` and is always shown; a floating one appears where the finger went down and
// is shown only while held.
//
// Positions are screen pixels from the bottom left; `area` and `center` are fractions of the screen and
// `handleRange` is in pixels at the reference height of 720, so the layout scales with the window.
//
// Ordering, once per frame in OnFrame: a lifted finger (or released keys) is
// handled first: the value goes to 0 and then the release listeners run. Then, while the joystick is
// shown, the update listeners run with the frame's value. Listeners run on the main thread and must not
// add listeners.
class Joystick : public Component {
public:
    enum class Mode { Fixed, Floating };
    using Listener = std::function<void(Joystick&)>;

    static constexpr float kReferenceHeight = 720.0f;

    Mode mode = Mode::Fixed;
    Vec4 area{0.0f, 0.0f, 0.5f, 1.0f}; // x, y, width, height
    Vec2 center{0.15f, 0.25f};
    float handleRange = 100.0f;
    // An axis whose size is below this reads 0.
    float deadZone = 0.1f;
    bool invertHorizontal = false;
    bool invertVertical = false;
    bool useKeyboard = true;
    bool usePointer = true;

    float Horizontal() const { return m_value.x; }
    float Vertical() const { return m_value.y; }
    Vec2 value() const { return m_value; }
    bool held() const { return m_source != Source::None; }
    // Fixed: while active. Floating: while held.
    bool shown() const;
    // Where the handle's centre sits, in pixels.
    Vec2 basePosition() const { return m_base; }

    void AddUpdateListener(Listener listener) { m_updateListeners.push_back(std::move(listener)); }
    void AddReleaseListener(Listener listener) { m_releaseListeners.push_back(std::move(listener)); }

    void OnFrame() override;
    // Switched off (or hidden with its object) while held: that counts as the finger lifting, so the
    // release listeners run and nothing downstream keeps the last value.
    void OnDisable() override;

private:
    enum class Source { None, Touch, Pointer, Keys };

    void Take(Source source, const Vec2& position);
    void DoRelease();
    Vec2 ValueAt(const Vec2& position) const;
    Vec2 KeyValue() const;
    bool InArea(const Vec2& position) const;

    Source m_source = Source::None;
    int m_finger = -1;
    Vec2 m_base{0.0f};
    Vec2 m_value{0.0f};
    std::vector<Listener> m_updateListeners;
    std::vector<Listener> m_releaseListeners;
};
