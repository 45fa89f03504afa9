#include "engine/http_web/WebHttpClient.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

// WebFetchRequests.js.
extern "C" {
void fe_fetch_abort(unsigned int id);
int fe_fetch_redirected(unsigned int id);
}

namespace {

// XMLHttpRequest's HEADERS_RECEIVED: the server answered.
constexpr unsigned short kHeadersReceived = 2;

double ToMilliseconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        return 1.0; // as in the window: 0 is never "no limit"
    }
    return std::min(seconds * 1000.0, 2.0e9);
}

std::string Milliseconds(double ms) {
    return std::to_string(static_cast<long long>(std::llround(ms))) + " ms";
}

std::string TooLargeError(std::size_t maxBody) {
    return "body larger than " + std::to_string(maxBody) + " bytes";
}

std::string SchemeOf(const std::string& url) {
    const std::size_t end = url.find("://");
    if (end == std::string::npos) {
        return {};
    }
    std::string scheme = url.substr(0, end);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The path of a file:// address on this machine (an empty host or "localhost"), its escapes decoded;
// nullopt for another host or a broken escape.
std::optional<std::string> FilePath(const std::string& url) {
    std::string rest = url.substr(std::strlen("file://"));
    const std::size_t slash = rest.find('/');
    const std::string host = rest.substr(0, slash);
    if (slash == std::string::npos || (!host.empty() && host != "localhost")) {
        return std::nullopt;
    }
    rest = rest.substr(slash);
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string path;
    for (std::size_t n = 0; n < rest.size(); ++n) {
        if (rest[n] != '%') {
            path += rest[n];
            continue;
        }
        const int high = n + 2 < rest.size() ? HexValue(rest[n + 1]) : -1;
        const int low = n + 2 < rest.size() ? HexValue(rest[n + 2]) : -1;
        if (high < 0 || low < 0 || (high == 0 && low == 0)) {
            return std::nullopt;
        }
        path += static_cast<char>(high * 16 + low);
        n += 2;
    }
    return path;
}

// A file of the page's own file system, whole or not at all; never more than maxBody bytes are read.
HttpResponse ReadFile(const std::string& path, std::size_t maxBody) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) {
        return HttpResponse{false, 0, {}, "could not read " + path};
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return HttpResponse{false, 0, {}, "could not read " + path};
    }
    if (size > maxBody) {
        HttpResponse response{false, 0, {}, TooLargeError(maxBody)};
        response.tooLarge = true;
        return response;
    }
    std::ifstream in(path, std::ios::binary);
    std::string body(static_cast<std::size_t>(size), '\0');
    if (!in.read(body.data(), static_cast<std::streamsize>(body.size()))) {
        return HttpResponse{false, 0, {}, "could not read " + path};
    }
    return HttpResponse{true, 0, std::move(body), {}};
}

struct Delivery {
    std::weak_ptr<HttpRequest> request;
    HttpClient::Callback callback;
    HttpResponse response;
};

// A request that never reaches the browser: a file read in the next pump, or a failure known at once.
struct Early {
    std::weak_ptr<HttpRequest> request;
    HttpClient::Callback callback;
    std::optional<std::string> filePath;
    std::size_t maxBody = 0;
    HttpResponse failure;
};

} // namespace

struct WebHttpClient::Transfer {
    WebHttpClient::Impl* owner = nullptr;
    emscripten_fetch_t* fetch = nullptr;
    std::weak_ptr<HttpRequest> request;
    HttpClient::Callback callback;
    std::size_t maxBody = 0;
    int maxRedirects = 0;
    double startedAt = 0.0;
    double connectLimit = 0.0;
    double totalLimit = 0.0;
    // The browser reported the end, or the client ended it (a limit); the response is final.
    bool finished = false;
    // Nobody waits for it any more (dropped, cancelled, the client going): the browser's reports are
    // ignored from here on.
    bool abandoned = false;
    HttpResponse response;
};

struct WebHttpClient::Impl {
    // In flight, or finished and not yet delivered.
    std::vector<std::unique_ptr<Transfer>> transfers;
    // The finished transfers, in the order they finished.
    std::vector<Transfer*> finishedOrder;
    std::vector<Early> early;
    bool pumping = false;

    void Finish(Transfer& transfer, HttpResponse response) {
        if (transfer.finished || transfer.abandoned) {
            return;
        }
        transfer.finished = true;
        transfer.response = std::move(response);
        finishedOrder.push_back(&transfer);
    }

    // Stops the browser's request and frees the fetch: nothing of the browser reaches the transfer
    // afterwards.
    static void Close(Transfer& transfer) {
        if (transfer.fetch == nullptr) {
            return;
        }
        transfer.abandoned = true;
        fe_fetch_abort(transfer.fetch->id);
        emscripten_fetch_close(transfer.fetch); // a request still open reports its end here: ignored
        transfer.fetch = nullptr;
    }

    static HttpResponse Outcome(const Transfer& transfer, const emscripten_fetch_t& fetch) {
        HttpResponse response;
        response.status = fetch.status;
        const std::size_t bytes = static_cast<std::size_t>(fetch.numBytes);
        if (bytes > transfer.maxBody) {
            response.body.assign(fetch.data, transfer.maxBody);
            response.error = TooLargeError(transfer.maxBody);
            response.tooLarge = true;
            return response;
        }
        if (fetch.data != nullptr) {
            response.body.assign(fetch.data, bytes);
        }
        if (response.status == 0) {
            response.error = "no answer (the server could not be reached, or the browser refused its answer)";
        } else if (response.status >= 400) {
            response.error = "HTTP " + std::to_string(response.status);
        } else if (transfer.maxRedirects <= 0 && fe_fetch_redirected(fetch.id) != 0) {
            response.error = "redirected, and the request allows no redirects";
        } else {
            response.succeeded = true;
        }
        return response;
    }

    static void OnEnded(emscripten_fetch_t* fetch) {
        auto* transfer = static_cast<Transfer*>(fetch->userData);
        if (transfer->finished || transfer->abandoned) {
            return;
        }
        transfer->owner->Finish(*transfer, Outcome(*transfer, *fetch));
    }

    // The body is checked as it arrives, announced length or not: past the limit, the browser stops
    // the request and keeps nothing of it.
    static void OnProgress(emscripten_fetch_t* fetch) {
        auto* transfer = static_cast<Transfer*>(fetch->userData);
        if (transfer->finished || transfer->abandoned) {
            return;
        }
        const std::uint64_t arrived = fetch->dataOffset + fetch->numBytes;
        if (arrived > transfer->maxBody || fetch->totalBytes > transfer->maxBody) {
            fe_fetch_abort(fetch->id);
            HttpResponse response{false, fetch->status, {}, TooLargeError(transfer->maxBody)};
            response.tooLarge = true;
            transfer->owner->Finish(*transfer, std::move(response));
        }
    }
};

WebHttpClient::WebHttpClient() : m_impl(std::make_unique<Impl>()) {}

WebHttpClient::~WebHttpClient() {
    const HttpResponse shutDown{false, 0, {}, "HTTP client shut down"};
    for (auto& transfer : m_impl->transfers) {
        Impl::Close(*transfer);
        if (auto request = transfer->request.lock()) {
            request->Complete(shutDown);
        }
    }
    for (auto& early : m_impl->early) {
        if (auto request = early.request.lock()) {
            request->Complete(shutDown);
        }
    }
}

std::size_t WebHttpClient::pending() const {
    return m_impl->transfers.size() + m_impl->early.size();
}

std::shared_ptr<HttpRequest> WebHttpClient::Start(const std::string& url, const HttpOptions& options,
                                                  Callback onDone) {
    auto request = std::make_shared<HttpRequest>(url);
    auto fail = [&](std::string why) {
        m_impl->early.push_back(
            Early{request, std::move(onDone), std::nullopt, 0, HttpResponse{false, 0, {}, std::move(why)}});
        return request;
    };
    if (url.empty()) {
        return fail("empty address");
    }
    const std::string scheme = SchemeOf(url);
    if (scheme == "file") {
        std::optional<std::string> path = FilePath(url);
        if (!path) {
            return fail("not a file of this page: " + url);
        }
        m_impl->early.push_back(Early{request, std::move(onDone), std::move(path), options.maxBodyBytes, {}});
        return request;
    }
    if (scheme != "http" && scheme != "https") {
        return fail("unsupported protocol in " + url);
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->owner = m_impl.get();
    transfer->request = request;
    transfer->callback = std::move(onDone);
    transfer->maxBody = options.maxBodyBytes;
    transfer->maxRedirects = options.maxRedirects;
    transfer->startedAt = emscripten_get_now();
    transfer->connectLimit = ToMilliseconds(options.connectTimeoutSeconds);
    transfer->totalLimit = ToMilliseconds(options.totalTimeoutSeconds);

    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The time limits are the client's own (the pump's clock), so that both are kept alike.
    attributes.timeoutMSecs = 0;
    attributes.userData = transfer.get();
    attributes.onsuccess = &Impl::OnEnded;
    attributes.onerror = &Impl::OnEnded;
    attributes.onprogress = &Impl::OnProgress;
    Transfer& started = *transfer;
    // In the list first: the browser may refuse the request inside the call and report it at once.
    m_impl->transfers.push_back(std::move(transfer));
    started.fetch = emscripten_fetch(&attributes, url.c_str());
    if (started.fetch == nullptr) {
        m_impl->Finish(started, HttpResponse{false, 0, {}, "could not start the request"});
    }
    return request;
}

void WebHttpClient::BeginFrame(double /*realTime*/) {
    Pump();
}

void WebHttpClient::Pump() {
    if (m_impl->pumping) {
        return;
    }
    m_impl->pumping = true;
    std::vector<Delivery> deliveries;
    std::vector<Early> early = std::move(m_impl->early);
    m_impl->early.clear();
    for (Early& item : early) {
        auto request = item.request.lock();
        if (!request || request->done()) {
            continue;
        }
        HttpResponse response =
            item.filePath ? ReadFile(*item.filePath, item.maxBody) : std::move(item.failure);
        deliveries.push_back(Delivery{item.request, std::move(item.callback), std::move(response)});
    }

    const double now = emscripten_get_now();
    for (auto& transfer : m_impl->transfers) {
        auto request = transfer->request.lock();
        if (!request || request->done()) {
            Impl::Close(*transfer); // what nobody waits for stops at once
            continue;
        }
        if (transfer->finished || transfer->fetch == nullptr) {
            continue;
        }
        const double elapsed = now - transfer->startedAt;
        const bool answered = transfer->fetch->readyState >= kHeadersReceived;
        if (elapsed >= transfer->totalLimit) {
            fe_fetch_abort(transfer->fetch->id);
            m_impl->Finish(*transfer, HttpResponse{false, 0, {}, "timed out after " + Milliseconds(elapsed)});
        } else if (!answered && elapsed >= transfer->connectLimit) {
            fe_fetch_abort(transfer->fetch->id);
            m_impl->Finish(*transfer,
                           HttpResponse{false, 0, {}, "no connection after " + Milliseconds(elapsed)});
        }
    }

    for (Transfer* transfer : m_impl->finishedOrder) {
        if (!transfer->abandoned) {
            deliveries.push_back(
                Delivery{transfer->request, std::move(transfer->callback), std::move(transfer->response)});
        }
    }
    m_impl->finishedOrder.clear();
    std::erase_if(m_impl->transfers, [](const std::unique_ptr<Transfer>& transfer) {
        if (!transfer->finished && !transfer->abandoned) {
            return false;
        }
        Impl::Close(*transfer);
        return true;
    });

    // Callbacks run last, once the client's own bookkeeping is consistent, so that they may start new
    // requests (picked up by the next pump) or drop any handle.
    for (auto& delivery : deliveries) {
        auto request = delivery.request.lock();
        if (!request || request->done()) {
            continue;
        }
        request->Complete(std::move(delivery.response));
        if (delivery.callback) {
            delivery.callback(request->response());
        }
    }
    m_impl->pumping = false;
}
