#pragma once

#include <memory>

#include "engine/headless/Hands.h"

class Runtime;
class UiPointer;

// The hands without a window: each act is written into the runtime's pending input through InputFeed,
// the entries the window's mappers make of the same act (key names, touches in pixels, the controller's
// axes under Gamepad's names). Where nothing in the runtime turns taps into button presses yet (a
// UiPointer, as the window and a headless script session have), the hands bring one, since a finger on
// a button is how they press it. Adds itself to the runtime's frame systems for its life.
class FeedHands : public Hands {
public:
    explicit FeedHands(Runtime& runtime);
    ~FeedHands() override;
    FeedHands(const FeedHands&) = delete;
    FeedHands& operator=(const FeedHands&) = delete;

    void KeyDown(const std::string& key) override;
    void KeyUp(const std::string& key) override;
    void FingerDown(int finger, const Vec2& position) override;
    void FingerMove(int finger, const Vec2& position) override;
    void FingerUp(int finger, const Vec2& position) override;
    void Controller(float stickX, float drive, float brake) override;

    void EndFrame(float frameStep) override;

private:
    Runtime& m_runtime;
    std::unique_ptr<UiPointer> m_taps;
};
