#include "platform/ui/Button.h"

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
