#pragma once

#include <string>
#include <utility>

// The caller's handle on one picture load started by ImageFetcher::Fetch. Unlike an HttpRequest the
// fetcher keeps the load alive on its own, so a caller may start a load and forget the handle; keep it
// to poll the outcome or to Cancel() when the target goes away first. Main thread only; the state
// changes only inside the fetcher's pump or its HTTP client's pump.
class ImageRequest {
public:
    enum class State { Pending, Succeeded, Failed, Cancelled };

    explicit ImageRequest(std::string url) : m_url(std::move(url)) {}

    const std::string& url() const { return m_url; }
    State state() const { return m_state; }
    bool done() const { return m_state != State::Pending; }
    bool succeeded() const { return m_state == State::Succeeded; }
    bool cancelled() const { return m_state == State::Cancelled; }
    // True when the picture came from the fetcher's memory or disk cache without a network request.
    bool fromCache() const { return m_fromCache; }
    const std::string& error() const { return m_error; }

    // No callback of this load runs afterwards and its target is not touched. Nothing once done.
    void Cancel() {
        if (m_state == State::Pending) {
            m_state = State::Cancelled;
            m_error = "cancelled";
        }
    }

    // For the fetcher only. Ignored once done.
    void Finish(State state, std::string error, bool fromCache) {
        if (m_state == State::Pending && state != State::Pending) {
            m_state = state;
            m_error = std::move(error);
            m_fromCache = fromCache;
        }
    }

private:
    std::string m_url;
    State m_state = State::Pending;
    std::string m_error;
    bool m_fromCache = false;
};
