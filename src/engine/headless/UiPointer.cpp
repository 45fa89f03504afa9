/*
 * Turns the sampled pointer and touches of each frame into button presses and held buttons. A down
 * on a button opens a hold, moves update whether the finger is still over that button, and an up
 * closes the hold and may press. BeginFrame feeds these steps first, then drops dead holds, and
 * last tells the buttons which fingers hold them.
 */
#include "engine/headless/UiPointer.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/ui/UiHitTest.h"

void UiPointer::Down(int finger, const Vec2& position) {
    // A leftover hold of the same finger is closed without a press, which keeps at most one hold
    // per finger.
    Up(finger, position, false);
    if (Button* button = UiHitTest::ButtonAt(m_runtime, position)) {
        m_holds.push_back({finger, Ref<Button>(button), true});
    }
}

void UiPointer::Move(int finger, const Vec2& position) {
    for (Hold& hold : m_holds) {
        if (hold.finger == finger) {
            // The hold keeps the button it began on, so sliding off and back makes it count as
            // over again.
            hold.over = hold.button && UiHitTest::ButtonAt(m_runtime, position) == hold.button.get();
        }
    }
}

void UiPointer::Up(int finger, const Vec2& position, bool press) {
    auto it =
        std::find_if(m_holds.begin(), m_holds.end(), [finger](const Hold& h) { return h.finger == finger; });
    if (it == m_holds.end()) {
        return;
    }
    // Copied out because erase destroys the hold. The hold is gone before Press runs, so IsPressed
    // no longer counts this finger inside a handler.
    const Ref<Button> button = it->button;
    m_holds.erase(it);
    if (press && button && UiHitTest::ButtonAt(m_runtime, position) == button.get()) {
        button->Press();
    }
}

void UiPointer::BeginFrame(double /*realTime*/) {
    const InputState& input = m_runtime.input();
    if (!input.pointerFromTouch && !m_pointerBlocked) {
        if (input.pointerDown[0]) {
            Down(-1, input.pointerPosition);
        }
        Move(-1, input.pointerPosition);
        // A click that starts and ends within one frame passes through Down, Move and Up here and
        // still presses. A button no longer held but without an up edge ends its hold with no
        // press.
        if (input.pointerUp[0] || !input.pointerHeld[0]) {
            Up(-1, input.pointerPosition, input.pointerUp[0]);
        }
    }
    for (const Touch& touch : input.touches) {
        switch (touch.phase) {
        case Touch::Phase::Down:
            Down(touch.finger, touch.position);
            break;
        case Touch::Phase::Moved:
        case Touch::Phase::Held:
            Move(touch.finger, touch.position);
            break;
        case Touch::Phase::Up:
            Up(touch.finger, touch.position, true);
            break;
        case Touch::Phase::Cancelled:
            Up(touch.finger, touch.position, false);
            break;
        }
    }
    // Holds whose button went away (destroyed, or its finger vanished without an end) are let go.
    m_holds.erase(
        std::remove_if(m_holds.begin(), m_holds.end(),
                       [&input](const Hold& h) {
                           // The pointer's hold, finger -1, has no entry among the touches and is
                           // exempt from the second test.
                           return !h.button ||
                                  (h.finger >= 0 &&
                                   std::none_of(input.touches.begin(), input.touches.end(),
                                                [&h](const Touch& t) { return t.finger == h.finger; }));
                       }),
        m_holds.end());
    // Each finger holds the button it is on; one lifted or slid off lets go of that button alone.
    for (const auto& [button, finger] : m_held) {
        if (button) {
            button->ReleaseBy(finger);
        }
    }
    // Rebuilt every frame: a finger still over its button was released above and takes hold again
    // below, while one that slid off is left out.
    m_held.clear();
    for (const Hold& hold : m_holds) {
        if (hold.over && hold.button) {
            hold.button->HoldBy(hold.finger);
            m_held.emplace_back(hold.button, hold.finger);
        }
    }
}

bool UiPointer::IsPressed(const Button& button) const {
    return std::any_of(m_holds.begin(), m_holds.end(),
                       [&button](const Hold& h) { return h.over && h.button.get() == &button; });
}
