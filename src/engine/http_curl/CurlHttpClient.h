#pragma once

#include "platform/FrameSystem.h"
#include "platform/http/HttpClient.h"

#include <cstddef>
#include <memory>
#include <string>

// HttpClient on libcurl's multi interface. All transfers share one multi handle that is driven without
// waiting: each pump performs whatever the sockets allow at that moment and delivers what finished.
// Register it with the runtime (BeginFrame pumps) or call Pump() directly (tests, tools).
//
// Per transfer: redirects within the request's bound (to http and https only, never to file://), the
// connect and total time-outs, the body limit (the body's buffer never grows past it, so a caller may
// budget it), compressed answers decoded (the limit counts decoded bytes). Only http, https and file
// addresses are served. Main thread only; the client must not be destroyed from inside one of its own
// callbacks.
class CurlHttpClient final : public HttpClient, public FrameSystem {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // Advances every transfer and delivers the finished ones; returns at once. Not reentrant: a callback
    // that calls Pump() gets a no-op.
    void Pump();

    void BeginFrame(double realTime) override;
    std::size_t pending() const override;

protected:
    std::shared_ptr<HttpRequest> Start(const std::string& url, const HttpOptions& options,
                                       Callback onDone) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
