#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

// The swipe pad of the touch controls: a finger (or the mouse's left button) that goes down in `area`
// drags it, and each frame in which the finger moves is one drag event whose movement is the axis value:
// raw pixels (× `sensitivity`), or percent of the screen's width and height. An axis that is switched off
// reads 0. With `inertia`, lifting the finger leaves the axes coasting: they die down by `inertiaDamping`
// per second until they are below `kInertiaStop`, then read 0.
//
// Events, once per frame in OnFrame, in this order: release (the pad's own handling first: axes reset,
// unless they coast; then the release listeners), touch-down (axes 0, coasting stopped; then the
// touch-down listeners), drag (axes set; then the drag listeners). `fingerInside` tells listeners whether
// the finger is still within the pad. `area` is in fractions of the screen, positions in pixels from the
// bottom left. Listeners run on the main thread and must not add listeners.
class SwipePad : public Component {
public:
    enum class Units { Pixels, ScreenPercent };
    using Listener = std::function<void(SwipePad&)>;

    static constexpr float kInertiaStop = 0.01f;

    Units units = Units::Pixels;
    Vec4 area{0.5f, 0.0f, 0.5f, 1.0f}; // x, y, width, height
    bool horizontalAxis = true;
    bool verticalAxis = true;
    float sensitivity = 1.0f; // for pixel units
    bool inertia = false;
    float inertiaDamping = 4.0f; // per second
    bool usePointer = true;

    float Horizontal() const { return m_value.x; }
    float Vertical() const { return m_value.y; }
    bool touching() const { return m_source != Source::None; }
    bool fingerInside() const { return m_inside; }
    // An axis is still moving by inertia after the finger lifted.
    bool Coasting() const { return m_coasting; }

    void AddTouchDownListener(Listener listener) { m_touchDownListeners.push_back(std::move(listener)); }
    void AddDragListener(Listener listener) { m_dragListeners.push_back(std::move(listener)); }
    void AddReleaseListener(Listener listener) { m_releaseListeners.push_back(std::move(listener)); }

    void OnFrame() override;
    // Switched off under a finger: that finger is lifted (release handling and listeners).
    void OnDisable() override;

private:
    enum class Source { None, Touch, Pointer };

    void DoRelease();
    void DoTouchDown(Source source, const Vec2& position);
    void DoDrag(const Vec2& position);
    Vec2 AxisValue(const Vec2& pixels) const;
    bool InArea(const Vec2& position) const;
    Vec2 AreaCenter() const;
    static void Notify(std::vector<Listener>& listeners, SwipePad& pad);

    Source m_source = Source::None;
    int m_finger = -1;
    Vec2 m_last{0.0f};
    Vec2 m_value{0.0f};
    bool m_inside = false;
    bool m_coasting = false;
    std::vector<Listener> m_touchDownListeners;
    std::vector<Listener> m_dragListeners;
    std::vector<Listener> m_releaseListeners;
};
