#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"

// A pressable widget. Scene data binds handlers to it; a tap, a click or the scripted driver's `press`
// all end in Press(). Handlers run in the order they were bound, on the main thread.
class Button : public Component {
public:
    bool interactable = true;

    void AddListener(std::function<void()> handler) { m_listeners.push_back(std::move(handler)); }
    void RemoveAllListeners() { m_listeners.clear(); }
    std::size_t listenerCount() const { return m_listeners.size(); }

    // Runs the handlers if the button can be pressed now (interactable, enabled, object active).
    // Returns whether it could.
    bool Press();
    bool CanPress() const { return interactable && isActiveAndEnabled(); }

private:
    std::vector<std::function<void()>> m_listeners;
};
