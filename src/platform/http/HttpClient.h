#pragma once

#include "platform/http/HttpOptions.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>

// GET requests that never block a frame, for http://, https:// and file:// addresses. Installed as a
// service (`Services::Get<HttpClient>()`); the backend also takes part in the frame loop and does all
// its work in its pump at the start of each frame.
//
// Contract:
// - Get() only starts the transfer and returns at once; it never runs a callback and never changes a
//   request's state itself. Even an address that is wrong from the start fails in the next pump.
// - Completions (the handle's state and then its callback) are delivered on the main thread inside the
//   pump, in the order the transfers finished. A callback may start new requests and drop handles.
// - A callback runs at most once, only while its handle is alive and not cancelled.
// - Failure is a defined result, never an exception, and the client writes no log line for it: the
//   caller decides what a failure means. HTTP status 400 and above is a failure.
// - Destroying the client fails every pending request ("HTTP client shut down") without callbacks.
// Main thread only.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;

    std::shared_ptr<HttpRequest> Get(const std::string& url) { return Start(url, m_defaults, {}); }
    std::shared_ptr<HttpRequest> Get(const std::string& url, Callback onDone) {
        return Start(url, m_defaults, std::move(onDone));
    }
    std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options,
                                     Callback onDone = {}) {
        return Start(url, options, std::move(onDone));
    }

    // Limits used by the Get overloads without options; affects requests started afterwards only.
    const HttpOptions& defaultOptions() const { return m_defaults; }
    void SetDefaultOptions(const HttpOptions& options) { m_defaults = options; }

    // Transfers started and not yet finished or purged after a cancel.
    virtual std::size_t pending() const = 0;

protected:
    virtual std::shared_ptr<HttpRequest> Start(const std::string& url, const HttpOptions& options,
                                               Callback onDone) = 0;

private:
    HttpOptions m_defaults;
};
