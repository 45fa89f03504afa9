#pragma once

#include <functional>
#include <utility>
#include <vector>

// An event of an ad object: any number of handlers, called in the order they subscribed. Networks raise
// events on the main thread only, from their frame-loop delivery, never from inside the call that caused
// them. A handler may destroy or drop the object that raised the event, and may subscribe further
// handlers; those take part from the next raise on.
template <class... Args> class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(Handler handler) {
        if (handler) {
            m_handlers.push_back(std::move(handler));
        }
    }
    void Clear() { m_handlers.clear(); }
    bool empty() const { return m_handlers.empty(); }
    std::size_t size() const { return m_handlers.size(); }

    // For networks. Works on a copy, so handlers that change the list or end the object are safe.
    void Raise(Args... args) const {
        const std::vector<Handler> handlers = m_handlers;
        for (const Handler& handler : handlers) {
            handler(args...);
        }
    }

private:
    std::vector<Handler> m_handlers;
};
