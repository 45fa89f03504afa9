#pragma once

#include <utility>
#include <vector>

#include "platform/FrameSystem.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"

class Runtime;

// Presses UI buttons from the pointer and from touches, as a tap does on a phone: a button is pressed
// when the pointer (or a finger) goes down on it and comes up on it again; sliding off before letting
// go presses nothing. Every finger is its own tap. What a tap lands on is UiHitTest's answer at that
// moment, so a panel on top blocks what lies beneath.
//
// The window has one; a headless session that takes taps (a replayed recording) adds its own.
// A frame system: it reads the frame's sampled input in BeginFrame, before any component's OnFrame, so
// a button's handlers run in the frame its release is seen. Main thread only.
class UiPointer : public FrameSystem {
public:
    // Pointer presses the host made up from a finger (InputState::pointerFromTouch) are left to the
    // touch, which taps already.
    explicit UiPointer(Runtime& runtime) : m_runtime(runtime) {}

    void BeginFrame(double realTime) override;

    // While blocked (an overlay window holds the pointer) the pointer presses nothing; touches still do.
    void SetPointerBlocked(bool blocked) { m_pointerBlocked = blocked; }

    // The button shown pressed: held down by the pointer or a finger that is still over it.
    bool IsPressed(const Button& button) const;

private:
    struct Hold {
        int finger = -1; // -1 for the pointer
        Ref<Button> button;
        bool over = false;
    };
    void Down(int finger, const Vec2& position);
    void Move(int finger, const Vec2& position);
    void Up(int finger, const Vec2& position, bool press);

    Runtime& m_runtime;
    std::vector<Hold> m_holds;
    std::vector<std::pair<Ref<Button>, int>> m_held; // the buttons and fingers that held them last frame
    bool m_pointerBlocked = false;
};
