/*
 * Turns mouse and touch input into button presses. Each frame BeginFrame translates the input into
 * Down, Move and Up, which share m_holds, the list of fingers that went down on a button; the
 * mouse takes part as finger -1. A press happens on release, and only when the button under the
 * pointer is still the one the hold began on. IsPressed reads the same holds, so a button stops
 * counting as pressed while its finger is off it.
 */
#include "engine/window/UiPointer.h"

#include <algorithm>

#include "engine/window/SdlInputMapper.h"
#include "platform/Runtime.h"
#include "platform/ui/UiHitTest.h"

void UiPointer::Down(int fingerId, const Vec2& position) {
    // Drops a hold this finger still has, without pressing, so a finger never owns two.
    Up(fingerId, position, false);
    if (Button* button = UiHitTest::ButtonAt(m_runtime, position)) {
        m_holds.push_back({fingerId, Ref<Button>(button), true});
    }
}

void UiPointer::Move(int fingerId, const Vec2& position) {
    for (Hold& hold : m_holds) {
        if (hold.fingerId == fingerId) {
            hold.over = hold.button && UiHitTest::ButtonAt(m_runtime, position) == hold.button.get();
        }
    }
}

void UiPointer::Up(int fingerId, const Vec2& position, bool press) {
    auto it = std::find_if(m_holds.begin(), m_holds.end(),
                           [fingerId](const Hold& h) { return h.fingerId == fingerId; });
    if (it == m_holds.end()) {
        return;
    }
    // Kept in a local because erasing ends the iterator; the hold is already gone when Press runs.
    const Ref<Button> button = it->button;
    m_holds.erase(it);
    if (press && button && UiHitTest::ButtonAt(m_runtime, position) == button.get()) {
        button->Press();
    }
}

void UiPointer::BeginFrame(double /*realTime*/) {
    const InputState& input = m_runtime.input();
    if (!m_mapper.pointerFromTouch() && !m_pointerBlocked) {
        if (input.pointerDown[0]) {
            Down(-1, input.pointerPosition);
        }
        Move(-1, input.pointerPosition);
        // A release in this frame may press; a button merely found not held just loses its hold.
        // Down and up within one frame still press, since Down ran first.
        if (input.pointerUp[0] || !input.pointerHeld[0]) {
            Up(-1, input.pointerPosition, input.pointerUp[0]);
        }
    }
    for (const Touch& touch : input.touches) {
        switch (touch.phase) {
        case Touch::Phase::Began:
            Down(touch.fingerId, touch.position);
            break;
        case Touch::Phase::Moved:
        case Touch::Phase::Stationary:
            Move(touch.fingerId, touch.position);
            break;
        case Touch::Phase::Ended:
            Up(touch.fingerId, touch.position, true);
            break;
        case Touch::Phase::Canceled:
            Up(touch.fingerId, touch.position, false);
            break;
        }
    }
    // Holds whose button went away (destroyed, or its finger vanished without an end) are let go.
    m_holds.erase(
        std::remove_if(m_holds.begin(), m_holds.end(),
                       [&input](const Hold& h) {
                           // The search through the touches is for real fingers only: the mouse's
                           // -1 is not among them and would lose its hold every frame.
                           return !h.button ||
                                  (h.fingerId >= 0 &&
                                   std::none_of(input.touches.begin(), input.touches.end(),
                                                [&h](const Touch& t) { return t.fingerId == h.fingerId; }));
                       }),
        m_holds.end());
}

bool UiPointer::IsPressed(const Button& button) const {
    return std::any_of(m_holds.begin(), m_holds.end(),
                       [&button](const Hold& h) { return h.over && h.button.get() == &button; });
}
