/*
 * Turns a finger or the held mouse button into axis values, as a small state machine around
 * m_source. OnFrame first damps a coasting value, then follows or releases the current source, and
 * last lets a free pad be taken. The Do methods store the new state before they call listeners, so
 * a listener reads the state its own event produced.
 */
#include "platform/controls/SwipePad.h"

#include <algorithm>
#include <cmath>

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace {

// At least 1 by 1, since AxisValue divides by it.
Vec2 Screen() {
    return {static_cast<float>(std::max(Application::screenWidth(), 1)),
            static_cast<float>(std::max(Application::screenHeight(), 1))};
}

} // namespace

bool SwipePad::InArea(const Vec2& position) const {
    const Vec2 screen = Screen();
    const Vec2 min = Vec2(area.x, area.y) * screen;
    const Vec2 max = min + Vec2(area.z, area.w) * screen;
    return position.x >= min.x && position.y >= min.y && position.x <= max.x && position.y <= max.y;
}

Vec2 SwipePad::AreaCenter() const {
    return (Vec2(area.x, area.y) + Vec2(area.z, area.w) * 0.5f) * Screen();
}

Vec2 SwipePad::AxisValue(const Vec2& pixels) const {
    // On a screen 1280 pixels wide, a 64-pixel move to the right reads 5 in percent units;
    // `sensitivity` plays no part there.
    Vec2 v = units == Units::Pixels ? pixels * sensitivity : pixels / Screen() * 100.0f;
    if (!horizontalAxis) {
        v.x = 0.0f;
    }
    if (!verticalAxis) {
        v.y = 0.0f;
    }
    return v;
}

void SwipePad::Notify(std::vector<Listener>& listeners, SwipePad& pad) {
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        listeners[i](pad);
    }
}

void SwipePad::DoRelease() {
    m_source = Source::None;
    m_finger = -1;
    m_inside = false;
    // Coasting starts from the last drag's value, and one axis at or above the threshold is
    // enough: (0.5, 0) coasts, (0.005, 0) is zeroed.
    m_coasting = inertia && (std::abs(m_value.x) >= kInertiaStop || std::abs(m_value.y) >= kInertiaStop);
    if (!m_coasting) {
        m_value = Vec2(0.0f);
    }
    Notify(m_releaseListeners, *this);
}

void SwipePad::DoTouchDown(Source source, const Vec2& position) {
    m_source = source;
    m_last = position;
    m_inside = true;
    m_coasting = false;
    m_value = Vec2(0.0f);
    Notify(m_touchDownListeners, *this);
}

void SwipePad::DoDrag(const Vec2& position) {
    const Vec2 delta = position - m_last;
    m_last = position;
    m_inside = InArea(position);
    m_value = AxisValue(delta);
    Notify(m_dragListeners, *this);
}

void SwipePad::OnFrame() {
    if (m_coasting) {
        // With damping 4, a frame of 0.02 s keeps 0.92 of the value. On a frame longer than 0.25 s
        // the factor would be negative and the axes would reverse, hence the clamp at 0.
        const float keep = std::max(0.0f, 1.0f - inertiaDamping * Time::FrameStep());
        m_value *= keep;
        if (std::abs(m_value.x) < kInertiaStop && std::abs(m_value.y) < kInertiaStop) {
            m_value = Vec2(0.0f);
            m_coasting = false;
        }
    }

    switch (m_source) {
    case Source::Touch: {
        bool found = false;
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const Touch touch = Input::TouchAt(i);
            if (touch.finger != m_finger) {
                continue;
            }
            found = true;
            if (touch.phase == Touch::Phase::Up || touch.phase == Touch::Phase::Cancelled) {
                DoRelease();
            } else if (touch.position != m_last) {
                DoDrag(touch.position);
            }
        }
        // A finger that is gone from the touch list without an Up or Cancelled phase counts as
        // lifted too.
        if (!found) {
            DoRelease();
        }
        break;
    }
    case Source::Pointer:
        if (!Input::PointerHeld(0)) {
            DoRelease();
        } else if (Input::PointerPosition() != m_last) {
            DoDrag(Input::PointerPosition());
        }
        break;
    case Source::None:
        break;
    }

    // Also reached in the frame of a release, so a new finger can take the pad at once.
    if (m_source == Source::None) {
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const Touch touch = Input::TouchAt(i);
            if (touch.phase == Touch::Phase::Down && InArea(touch.position)) {
                m_finger = touch.finger;
                DoTouchDown(Source::Touch, touch.position);
                return;
            }
        }
        if (usePointer && Input::PointerWentDown(0) && InArea(Input::PointerPosition())) {
            DoTouchDown(Source::Pointer, Input::PointerPosition());
        }
    }
}

void SwipePad::OnDisable() {
    if (touching()) {
        DoRelease();
    }
}
