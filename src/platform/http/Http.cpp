/*
 * Wraps a new GET, or a request started elsewhere, in an awaiter for a sequence to co_await. Both
 * Get overloads go through Start, and a missing client or request becomes an already failed
 * request instead of a null.
 */
#include "platform/http/Http.h"

#include "platform/Services.h"
#include "platform/http/HttpClient.h"

#include <utility>

namespace {

std::shared_ptr<HttpRequest> Start(const std::string& url, const HttpOptions* options) {
    if (HttpClient* client = Services::Get<HttpClient>()) {
        return options != nullptr ? client->Get(url, *options) : client->Get(url);
    }
    auto request = std::make_shared<HttpRequest>(url);
    // Without this the request would never be done, and a sequence awaiting it would wait for
    // ever.
    request->Complete(HttpResponse{false, 0, {}, "no HTTP client installed"});
    return request;
}

} // namespace

namespace Http {

HttpAwaiter Get(const std::string& url) {
    return HttpAwaiter(Start(url, nullptr));
}

HttpAwaiter Get(const std::string& url, const HttpOptions& options) {
    return HttpAwaiter(Start(url, &options));
}

HttpAwaiter Await(std::shared_ptr<HttpRequest> request) {
    if (!request) {
        // The result of a co_await is never null, so callers need no second check.
        request = std::make_shared<HttpRequest>(std::string());
        request->Complete(HttpResponse{false, 0, {}, "no request"});
    }
    return HttpAwaiter(std::move(request));
}

} // namespace Http
