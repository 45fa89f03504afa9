#pragma once

#include "platform/FrameSystem.h"
#include "platform/http/HttpClient.h"

#include <cstddef>
#include <memory>
#include <string>

// HttpClient on the browser's own requests (the toolchain's fetch), for the browser build. The browser
// runs the transfers between frames and reports them to this client, which keeps what it hears and
// delivers it only in its pump, so the contract is the window's: nothing happens inside Get(), results
// come in the pump in the order the transfers finished, failures are results.
//
// Per transfer: the connect time-out (no answer's headers yet) and the total time-out, counted on the
// page's clock at each pump; the body limit, checked as bytes arrive (the browser's request is aborted
// there, so the body never reaches the game's memory whole); file:// addresses read from the toolchain's
// file system (the page's packed data) in the pump. Redirects are the browser's to follow: a request
// that allows none fails when its answer came from elsewhere. A server on another origin must allow the
// page to read it (CORS), or the request fails as one that got no answer. Main thread only; the client
// must not be destroyed from inside one of its own callbacks.
class WebHttpClient final : public HttpClient, public FrameSystem {
public:
    WebHttpClient();
    ~WebHttpClient() override;
    WebHttpClient(const WebHttpClient&) = delete;
    WebHttpClient& operator=(const WebHttpClient&) = delete;

    // Delivers the finished transfers and ends those past their time; returns at once. Not reentrant: a
    // callback that calls Pump() gets a no-op.
    void Pump();

    void BeginFrame(double realTime) override;
    std::size_t pending() const override;

protected:
    std::shared_ptr<HttpRequest> Start(const std::string& url, const HttpOptions& options,
                                       Callback onDone) override;

private:
    struct Transfer;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
