#include "platform/ui/Button.h"

#include <algorithm>

bool Button::Press() {
    if (!CanPress()) {
        return false;
    }
    // A handler may rebind the button (or destroy it); run the bindings as they stood at the press.
    const std::vector<std::function<void()>> handlers = m_listeners;
    for (const auto& handler : handlers) {
        handler();
    }
    return true;
}

void Button::HoldBy(int finger) {
    if (!HeldBy(finger)) {
        m_fingers.push_back(finger);
    }
}

void Button::ReleaseBy(int finger) {
    std::erase(m_fingers, finger);
}

bool Button::HeldBy(int finger) const {
    return std::find(m_fingers.begin(), m_fingers.end(), finger) != m_fingers.end();
}
