#include "engine/http_curl/CurlHttpClient.h"

#include "platform/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr const char* kProtocols = "http,https,file";
// A web server must not be able to point us at this machine's files.
constexpr const char* kRedirectProtocols = "http,https";
constexpr const char* kUserAgent = "FamilyErrands/1.0";

void GlobalInit() {
    // libcurl's global set-up is not thread-safe and must precede every other call; it is kept for the
    // process because other clients may exist at the same time.
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            Log::Error("HTTP: libcurl global initialisation failed");
        }
    });
}

long ToMilliseconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        return 1; // 0 would mean "no limit" to libcurl, which no caller asks for by passing 0
    }
    return static_cast<long>(std::min(seconds * 1000.0, 2.0e9));
}

struct Transfer {
    CURL* easy = nullptr;
    std::weak_ptr<HttpRequest> request;
    HttpClient::Callback callback;
    std::string body;
    std::size_t maxBody = 0;
    bool overLimit = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (bytes > transfer->maxBody - transfer->body.size()) {
        transfer->overLimit = true;
        return 0; // makes libcurl end the transfer with CURLE_WRITE_ERROR
    }
    // Grown by hand so that the buffer never holds more than the limit: a caller that budgets
    // maxBodyBytes per transfer can trust that figure.
    std::string& body = transfer->body;
    if (body.size() + bytes > body.capacity()) {
        // Into a fresh string: growing one in place at least doubles it, whatever is asked.
        std::string grown;
        grown.reserve(std::min(transfer->maxBody, std::max(body.size() + bytes, body.capacity() * 2)));
        grown.append(body);
        body.swap(grown);
    }
    body.append(data, bytes);
    return bytes;
}

struct Delivery {
    std::weak_ptr<HttpRequest> request;
    HttpClient::Callback callback;
    HttpResponse response;
};

} // namespace

struct CurlHttpClient::Impl {
    CURLM* multi = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;
    // Requests that failed before reaching libcurl; delivered in the next pump like every other result.
    std::vector<Delivery> early;
    bool pumping = false;

    void Release(Transfer& transfer) {
        curl_multi_remove_handle(multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }

    HttpResponse Finish(Transfer& transfer, CURLcode result) {
        HttpResponse response;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
        response.body = std::move(transfer.body);
        if (transfer.overLimit || result == CURLE_FILESIZE_EXCEEDED) {
            response.error = "body larger than " + std::to_string(transfer.maxBody) + " bytes";
            response.tooLarge = true;
        } else if (result != CURLE_OK) {
            response.error = transfer.errorBuffer[0] != '\0' ? std::string(transfer.errorBuffer)
                                                             : std::string(curl_easy_strerror(result));
        } else if (response.status >= 400) {
            response.error = "HTTP " + std::to_string(response.status);
        } else {
            response.succeeded = true;
        }
        return response;
    }
};

CurlHttpClient::CurlHttpClient() : m_impl(std::make_unique<Impl>()) {
    GlobalInit();
    m_impl->multi = curl_multi_init();
    if (m_impl->multi == nullptr) {
        Log::Error("HTTP: could not create the libcurl multi handle; every request will fail");
    }
}

CurlHttpClient::~CurlHttpClient() {
    for (auto& [easy, transfer] : m_impl->transfers) {
        if (auto request = transfer->request.lock()) {
            request->Complete(HttpResponse{false, 0, {}, "HTTP client shut down"});
        }
        m_impl->Release(*transfer);
    }
    m_impl->transfers.clear();
    for (auto& delivery : m_impl->early) {
        if (auto request = delivery.request.lock()) {
            request->Complete(HttpResponse{false, 0, {}, "HTTP client shut down"});
        }
    }
    if (m_impl->multi != nullptr) {
        curl_multi_cleanup(m_impl->multi);
    }
}

std::size_t CurlHttpClient::pending() const {
    return m_impl->transfers.size() + m_impl->early.size();
}

std::shared_ptr<HttpRequest> CurlHttpClient::Start(const std::string& url, const HttpOptions& options,
                                                   Callback onDone) {
    auto request = std::make_shared<HttpRequest>(url);
    auto fail = [&](std::string why) {
        m_impl->early.push_back(
            Delivery{request, std::move(onDone), HttpResponse{false, 0, {}, std::move(why)}});
        return request;
    };
    if (m_impl->multi == nullptr) {
        return fail("HTTP client unavailable");
    }
    if (url.empty()) {
        return fail("empty address");
    }
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        return fail("could not create a transfer");
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = easy;
    transfer->request = request;
    transfer->callback = std::move(onDone);
    transfer->maxBody = options.maxBodyBytes;

    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
        ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PROTOCOLS_STR, kProtocols);
    set(CURLOPT_REDIR_PROTOCOLS_STR, kRedirectProtocols);
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, options.maxRedirects)));
    set(CURLOPT_CONNECTTIMEOUT_MS, ToMilliseconds(options.connectTimeoutSeconds));
    set(CURLOPT_TIMEOUT_MS, ToMilliseconds(options.totalTimeoutSeconds));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_USERAGENT, kUserAgent);
    set(CURLOPT_WRITEFUNCTION, &WriteBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(transfer.get()));
    set(CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    set(CURLOPT_PRIVATE, static_cast<void*>(transfer.get()));
    if (options.maxBodyBytes <= static_cast<std::size_t>(INT64_MAX)) {
        // Fails early when the announced length is already too large; the write callback covers the rest.
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    }
    if (!ok) {
        curl_easy_cleanup(easy);
        return fail("unsupported request options");
    }
    if (curl_multi_add_handle(m_impl->multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        return fail("could not queue the transfer");
    }
    m_impl->transfers.emplace(easy, std::move(transfer));
    return request;
}

void CurlHttpClient::BeginFrame(double /*realTime*/) {
    Pump();
}

void CurlHttpClient::Pump() {
    if (m_impl->pumping) {
        return;
    }
    m_impl->pumping = true;
    std::vector<Delivery> deliveries = std::move(m_impl->early);
    m_impl->early.clear();

    // Abort what nobody waits for any more, before spending time on it.
    for (auto it = m_impl->transfers.begin(); it != m_impl->transfers.end();) {
        auto request = it->second->request.lock();
        if (!request || request->done()) {
            m_impl->Release(*it->second);
            it = m_impl->transfers.erase(it);
        } else {
            ++it;
        }
    }

    if (m_impl->multi != nullptr && !m_impl->transfers.empty()) {
        int running = 0;
        const CURLMcode code = curl_multi_perform(m_impl->multi, &running);
        if (code != CURLM_OK) {
            Log::Error(std::string("HTTP: transfer processing failed: ") + curl_multi_strerror(code));
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_impl->multi, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            auto it = m_impl->transfers.find(message->easy_handle);
            if (it == m_impl->transfers.end()) {
                continue;
            }
            Transfer& transfer = *it->second;
            HttpResponse response = m_impl->Finish(transfer, message->data.result);
            deliveries.push_back(
                Delivery{transfer.request, std::move(transfer.callback), std::move(response)});
            m_impl->Release(transfer);
            m_impl->transfers.erase(it);
        }
    }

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
