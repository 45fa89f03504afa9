#include "platform/controls/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Keys.h"
#include "platform/controls/Gamepad.h"

namespace {

Vec2 Screen() {
    return {static_cast<float>(std::max(Application::screenWidth(), 1)),
            static_cast<float>(std::max(Application::screenHeight(), 1))};
}

float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

// A key that went down since the last frame counts as held for this frame even when it is already up
// again: on a slow frame a short tap falls between two samples, and it must still move the player by
// a frame's worth rather than by nothing.
bool AnyKey(std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(),
                       [](const char* key) { return Input::KeyHeld(key) || Input::KeyWentDown(key); });
}

} // namespace

bool Joystick::shown() const {
    return IsRunning() && (mode == Mode::Fixed || held());
}

bool Joystick::InArea(const Vec2& position) const {
    const Vec2 screen = Screen();
    const Vec2 min = Vec2(area.x, area.y) * screen;
    const Vec2 max = min + Vec2(area.z, area.w) * screen;
    return position.x >= min.x && position.y >= min.y && position.x <= max.x && position.y <= max.y;
}

Vec2 Joystick::ValueAt(const Vec2& position) const {
    const float range = std::max(handleRange, 1.0f) * Screen().y / kReferenceHeight;
    Vec2 v = (position - m_base) / range;
    const float length = glm::length(v);
    if (!std::isfinite(length)) {
        return Vec2(0.0f);
    }
    if (length > 1.0f) {
        v /= length;
    }
    for (int i = 0; i < 2; ++i) {
        if (std::abs(v[i]) < deadZone) {
            v[i] = 0.0f;
        }
    }
    if (invertHorizontal) {
        v.x = -v.x;
    }
    if (invertVertical) {
        v.y = -v.y;
    }
    return v;
}

Vec2 Joystick::KeyValue() const {
    Vec2 v(0.0f);
    v.x = (AnyKey({Keys::D, Keys::Right}) ? 1.0f : 0.0f) - (AnyKey({Keys::A, Keys::Left}) ? 1.0f : 0.0f);
    v.y = (AnyKey({Keys::W, Keys::Up}) ? 1.0f : 0.0f) - (AnyKey({Keys::S, Keys::Down}) ? 1.0f : 0.0f);
    // A game controller's left stick walks as the keys do, by as much as it is pushed.
    v += Vec2(Finite(Input::Axis(Gamepad::kStickX)), Finite(Input::Axis(Gamepad::kStickY)));
    if (glm::length(v) > 1.0f) {
        v = glm::normalize(v);
    }
    if (invertHorizontal) {
        v.x = -v.x;
    }
    if (invertVertical) {
        v.y = -v.y;
    }
    return v;
}

void Joystick::Take(Source source, const Vec2& position) {
    m_source = source;
    m_base = mode == Mode::Floating ? position : center * Screen();
}

void Joystick::DoRelease() {
    m_source = Source::None;
    m_finger = -1;
    m_value = Vec2(0.0f);
    m_base = center * Screen();
    for (std::size_t i = 0; i < m_releaseListeners.size(); ++i) {
        m_releaseListeners[i](*this);
    }
}

void Joystick::OnFrame() {
    // 1. Keep the current source, or let go of it.
    bool released = false;
    switch (m_source) {
    case Source::Touch: {
        bool found = false;
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const Touch touch = Input::TouchAt(i);
            if (touch.finger == m_finger) {
                found = touch.phase != Touch::Phase::Up && touch.phase != Touch::Phase::Cancelled;
                if (found) {
                    m_value = ValueAt(touch.position);
                }
            }
        }
        released = !found;
        break;
    }
    case Source::Pointer:
        if (Input::PointerHeld(0)) {
            m_value = ValueAt(Input::PointerPosition());
        } else {
            released = true;
        }
        break;
    case Source::Keys:
        m_value = KeyValue();
        released = m_value == Vec2(0.0f);
        break;
    case Source::None:
        break;
    }
    if (released) {
        DoRelease();
    }

    // 2. A free joystick takes a new finger, the mouse or keys.
    if (m_source == Source::None) {
        for (int i = 0; i < Input::TouchCount() && m_source == Source::None; ++i) {
            const Touch touch = Input::TouchAt(i);
            if (touch.phase == Touch::Phase::Down && InArea(touch.position)) {
                Take(Source::Touch, touch.position);
                m_finger = touch.finger;
                m_value = ValueAt(touch.position);
            }
        }
        if (m_source == Source::None && usePointer && Input::PointerWentDown(0) &&
            InArea(Input::PointerPosition())) {
            Take(Source::Pointer, Input::PointerPosition());
            m_value = ValueAt(Input::PointerPosition());
        }
        if (m_source == Source::None && useKeyboard) {
            const Vec2 keys = KeyValue();
            if (keys != Vec2(0.0f)) {
                Take(Source::Keys, center * Screen());
                m_value = keys;
            }
        }
    }

    // 3. The frame's update.
    if (shown()) {
        for (std::size_t i = 0; i < m_updateListeners.size(); ++i) {
            m_updateListeners[i](*this);
        }
    }
}

void Joystick::OnDisable() {
    // Hidden under a finger, the joystick would never see that finger lift; its release is now.
    if (held()) {
        DoRelease();
    }
}
