#include "platform/http/HttpAwaiter.h"

#include <utility>

void HttpAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> waiting) {
    // The condition holds only a weak reference: the awaiter (in the coroutine frame) is the owner, so
    // ending the sequence is what releases the request.
    std::weak_ptr<HttpRequest> request = m_request;
    WaitUntil([request] {
        auto alive = request.lock();
        return !alive || alive->done();
    }).await_suspend(waiting);
}
