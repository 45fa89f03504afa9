/*
 * Turns key, finger and controller acts into entries of the runtime's pending input, where the
 * next frame finds them. The object registers itself as a frame system, so that touches are aged
 * after each frame, and owns a UiPointer only if the runtime was not yet served by one.
 */
#include "engine/headless/FeedHands.h"

#include <algorithm>
#include <cmath>

#include "engine/headless/InputFeed.h"
#include "engine/headless/UiPointer.h"
#include "platform/Runtime.h"
#include "platform/controls/Gamepad.h"

namespace {

// A NaN or infinite value becomes 0 and not the nearer limit, so a bad trigger value reads as
// released.
float Within(float value, float low, float high) {
    return std::isfinite(value) ? std::clamp(value, low, high) : 0.0f;
}

} // namespace

FeedHands::FeedHands(Runtime& runtime) : m_runtime(runtime) {
    m_runtime.AddSystem(*this);
    if (!UiPointer::Serves(runtime)) {
        m_taps = std::make_unique<UiPointer>(runtime);
        m_runtime.AddSystem(*m_taps);
    }
}

// Both must leave the runtime before they are destroyed, so the runtime has to outlive this
// object.
FeedHands::~FeedHands() {
    if (m_taps) {
        m_runtime.RemoveSystem(*m_taps);
    }
    m_runtime.RemoveSystem(*this);
}

void FeedHands::KeyDown(const std::string& key) {
    InputFeed::KeyDown(m_runtime.pendingInput(), key);
}

void FeedHands::KeyUp(const std::string& key) {
    InputFeed::KeyUp(m_runtime.pendingInput(), key);
}

void FeedHands::FingerDown(int finger, const Vec2& position) {
    InputFeed::TouchDown(m_runtime.pendingInput(), finger, position);
}

void FeedHands::FingerMove(int finger, const Vec2& position) {
    InputFeed::TouchMove(m_runtime.pendingInput(), finger, position);
}

void FeedHands::FingerUp(int finger, const Vec2& position) {
    InputFeed::TouchUp(m_runtime.pendingInput(), finger, position);
}

void FeedHands::Controller(float stickX, float drive, float brake) {
    // As SdlGamepadMapper writes them: the stick with its dead zone already taken out.
    auto& axes = m_runtime.pendingInput().axes;
    axes[Gamepad::kStickX] = Within(stickX, -1.0f, 1.0f);
    axes[Gamepad::kDrive] = Within(drive, 0.0f, 1.0f);
    axes[Gamepad::kBrake] = Within(brake, 0.0f, 1.0f);
}

void FeedHands::EndFrame(float /*frameStep*/) {
    InputFeed::AgeTouches(m_runtime.pendingInput());
}
