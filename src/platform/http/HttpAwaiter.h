#pragma once

#include "platform/Compat.h"
#include "platform/Sequence.h"
#include "platform/http/HttpRequest.h"

#include <memory>

// Lets a Sequence wait for a GET: `std::shared_ptr<HttpRequest> r = co_await Http::Get(url);`.
//
// The sequence resumes at the "resume sequences" stage of the first later frame at which the request is
// done, which is the frame whose BeginFrame delivered it; time scale 0 does not hold it back. The result
// is the request itself, done: check succeeded(), read body(). While the sequence waits, the awaiter owns
// the request, so a sequence that ends mid-wait (its owner deactivated or destroyed) drops it and the
// transfer is aborted at the client's next pump. Ignoring the result releases the request at once.
// Main thread only; awaited outside a started sequence it never resumes (logged).
class HttpAwaiter {
public:
    explicit HttpAwaiter(std::shared_ptr<HttpRequest> request) : m_request(std::move(request)) {}

    // Always waits, even for a request already done, so that the sequence never goes on in the frame or
    // the call that started the request.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> waiting);
    std::shared_ptr<HttpRequest> await_resume() { return std::move(m_request); }

private:
    std::shared_ptr<HttpRequest> m_request;
};
