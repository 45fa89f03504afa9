/*
 * Turns single finger, pointer and key events into edits of the InputState passed to each call;
 * nothing is remembered here between calls. Touches form a list with one entry per finger, and an
 * ended entry stays in it as Up or Cancelled until AgeTouches removes it, so AgeTouches must run
 * after a frame has sampled the input and before the next events are written. Button and key edges
 * are set here but not cleared.
 */
#include "engine/headless/InputFeed.h"

#include <algorithm>

#include "platform/Keys.h"

namespace {

Touch* Find(InputState& input, int finger) {
    auto it = std::find_if(input.touches.begin(), input.touches.end(),
                           [finger](const Touch& t) { return t.finger == finger; });
    return it == input.touches.end() ? nullptr : &*it;
}

bool Contains(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The step is added before the old position is overwritten: x going 10, 13, 18 within a frame adds
// 3 and then 5 to movedBy.
void Move(Touch& touch, Vec2 position) {
    touch.movedBy += position - touch.position;
    touch.position = position;
}

} // namespace

void InputFeed::TouchDown(InputState& input, int finger, Vec2 position) {
    // An ended touch counts as present until AgeTouches drops it.
    if (Find(input, finger)) {
        return;
    }
    Touch touch;
    touch.finger = finger;
    touch.position = position;
    touch.phase = Touch::Phase::Down;
    input.touches.push_back(touch);
}

void InputFeed::TouchMove(InputState& input, int finger, Vec2 position) {
    Touch* touch = Find(input, finger);
    if (!touch || touch->phase == Touch::Phase::Up || touch->phase == Touch::Phase::Cancelled) {
        return;
    }
    Move(*touch, position);
    // A touch that began this frame stays Down even if it moved, or the frame would miss its
    // start.
    if (touch->phase != Touch::Phase::Down) {
        touch->phase = Touch::Phase::Moved;
    }
}

void InputFeed::TouchUp(InputState& input, int finger, Vec2 position) {
    Touch* touch = Find(input, finger);
    if (!touch || touch->phase == Touch::Phase::Up || touch->phase == Touch::Phase::Cancelled) {
        return;
    }
    Move(*touch, position);
    touch->phase = Touch::Phase::Up;
}

void InputFeed::PointerAt(InputState& input, Vec2 position) {
    input.pointerPosition = position;
}

void InputFeed::PointerButton(InputState& input, int button, bool down) {
    if (button < 0 || button >= InputState::kPointerButtons) {
        return;
    }
    // Edges compare with the state before this event, so pointerHeld is written last. A press and
    // release between two frames leaves both edges set and the button not held.
    if (down && !input.pointerHeld[button]) {
        input.pointerDown[button] = true;
    } else if (!down && input.pointerHeld[button]) {
        input.pointerUp[button] = true;
    }
    input.pointerHeld[button] = down;
}

void InputFeed::KeyDown(InputState& input, const std::string& key) {
    if (key.empty() || Contains(input.keysHeld, key)) {
        return;
    }
    input.keysDown.push_back(key);
    input.keysHeld.push_back(key);
    if (Keys::IsBack(key)) {
        input.backKeyDown = true;
    }
}

void InputFeed::KeyUp(InputState& input, const std::string& key) {
    input.keysHeld.erase(std::remove(input.keysHeld.begin(), input.keysHeld.end(), key),
                         input.keysHeld.end());
}

void InputFeed::ReleaseAll(InputState& input) {
    // Going through PointerButton gives each held button its up edge.
    for (int i = 0; i < InputState::kPointerButtons; ++i) {
        PointerButton(input, i, false);
    }
    input.keysHeld.clear();
    for (Touch& touch : input.touches) {
        touch.phase = Touch::Phase::Cancelled;
    }
}

void InputFeed::AgeTouches(InputState& input) {
    auto ended = [](const Touch& t) {
        return t.phase == Touch::Phase::Up || t.phase == Touch::Phase::Cancelled;
    };
    input.touches.erase(std::remove_if(input.touches.begin(), input.touches.end(), ended),
                        input.touches.end());
    for (Touch& touch : input.touches) {
        // Down turns into Held as well, so a touch reports its start for one frame.
        touch.phase = Touch::Phase::Held;
        touch.movedBy = Vec2(0.0f);
    }
}
