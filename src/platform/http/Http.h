#pragma once

#include "platform/http/HttpAwaiter.h"
#include "platform/http/HttpOptions.h"
#include "platform/http/HttpRequest.h"

#include <memory>
#include <string>

// GETs for sequences, on the HttpClient installed in Services:
//
//   Sequence GetSettings(std::string url) {
//       auto request = co_await Http::Get(url);
//       if (request->succeeded()) { ... request->body() ... }
//   }
//
// With no client installed the request fails ("no HTTP client installed") and the sequence still
// resumes on the next frame, as it would for any failure. Main thread only.
namespace Http {

HttpAwaiter Get(const std::string& url);
HttpAwaiter Get(const std::string& url, const HttpOptions& options);
// Waits for a request started elsewhere (for example with a callback of its own).
HttpAwaiter Await(std::shared_ptr<HttpRequest> request); // null: a failed request ("no request")

} // namespace Http
