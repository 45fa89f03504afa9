#pragma once

#include "platform/http/HttpResponse.h"

#include <string>
#include <utility>

// The caller's handle on one GET started by HttpClient::Get, polled from game code or a sequence.
//
// Lifetime: the caller owns the handle (a shared_ptr); the client keeps only a weak reference. Dropping
// the last handle, or Cancel(), aborts the transfer at the client's next pump and its callback never
// runs. A finished handle holds its response until it is dropped; the transfer's own resources are
// already released by then.
//
// Threading: main thread only. The state changes only inside the client's pump (the frame loop's
// BeginFrame), never inside Get(), so a request started in a frame is done at the earliest in the next.
class HttpRequest {
public:
    enum class State { Pending, Succeeded, Failed, Cancelled };

    explicit HttpRequest(std::string url) : m_url(std::move(url)) {}

    const std::string& url() const { return m_url; }
    State state() const { return m_state; }
    bool done() const { return m_state != State::Pending; }
    bool succeeded() const { return m_state == State::Succeeded; }
    bool cancelled() const { return m_state == State::Cancelled; }

    // Valid once done(); empty while pending.
    long status() const { return m_response.status; }
    const std::string& body() const { return m_response.body; }
    const std::string& error() const { return m_response.error; }
    const HttpResponse& response() const { return m_response; }
    // Moves the body out, for a caller that hands it on without a copy; body() is empty afterwards.
    std::string TakeBody() { return std::exchange(m_response.body, std::string()); }

    // Stops the transfer: done() becomes true at once, succeeded() false, and no callback runs later.
    // Does nothing once the request is done.
    void Cancel() {
        if (m_state == State::Pending) {
            m_state = State::Cancelled;
            m_response = HttpResponse{false, 0, {}, "cancelled"};
        }
    }

    // For the client only: records the outcome of a pending request. Ignored once done.
    void Complete(HttpResponse response) {
        if (m_state == State::Pending) {
            m_state = response.succeeded ? State::Succeeded : State::Failed;
            m_response = std::move(response);
        }
    }

private:
    std::string m_url;
    State m_state = State::Pending;
    HttpResponse m_response;
};
