#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Graphic.h"

// A pressable widget. Scene data binds handlers to it; a tap, a click or the scripted driver's `press`
// all end in Press(). Handlers run in the order they were bound, on the main thread. Its rectangle is its
// object's; a tap reaches it through the top-most raycast target at that point (UiHitTest).
class Button : public Component {
public:
    bool pressable = true;

    // The graphic the tint is meant for (usually the Image on the same object); may stay empty.
    Ref<Graphic> tintTarget;
    Vec4 normalColor{1.0f};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void AddHandler(std::function<void()> handler) { m_listeners.push_back(std::move(handler)); }
    void ClearHandlers() { m_listeners.clear(); }
    std::size_t handlerCount() const { return m_listeners.size(); }

    // Runs the handlers if the button can be pressed now (pressable, enabled, object active).
    // Returns whether it could.
    bool Press();
    bool CanPress() const { return pressable && IsRunning(); }

    // The colour multiplied into the target graphic when drawn: normal, or disabled while not
    // pressable.
    Vec4 tint() const { return pressable ? normalColor : disabledColor; }

    // Held down now by a finger or the mouse still over it, or by game code: pedals and steering
    // buttons act while held, not on release. Several fingers may hold several buttons at once; each
    // button knows which ones hold it, so a finger lifted lets go of its own button only. The window's
    // pointer keeps the fingers' holds; headless they stay as set.
    bool held() const { return m_held || !m_fingers.empty(); }
    // A finger (-1 for the mouse pointer) holds the button or lets go of it; holding twice is holding.
    void HoldBy(int finger);
    void ReleaseBy(int finger);
    bool HeldBy(int finger) const;
    const std::vector<int>& fingers() const { return m_fingers; }
    // Game code's own hold, apart from any finger's.
    void SetHeld(bool held) { m_held = held; }

private:
    std::vector<std::function<void()>> m_listeners;
    bool m_held = false;
    std::vector<int> m_fingers;
};
