/*
 * Fetches pictures by address, from the disk cache if possible and otherwise over HTTP. Start only
 * queues a load; Pump later answers it from the cache or moves it to the in-flight map, and the
 * client's callback ends it in OnDownloaded. Each outcome goes through Succeed or Fail, which
 * finish the handle before calling the owner back. A handle that is already done marks a load to
 * be dropped silently.
 */
#include "engine/http/StbImageFetcher.h"

#include "engine/http/StbImageDecoder.h"

#include <utility>

struct StbImageFetcher::Load {
    std::shared_ptr<ImageRequest> handle;
    Target target;
    Downloaded onDownloaded;
    Failed onFailed;
    std::shared_ptr<HttpRequest> http;
};

StbImageFetcher::StbImageFetcher(std::shared_ptr<HttpClient> client, std::filesystem::path cacheFolder)
    : m_client(std::move(client)), m_cache(std::move(cacheFolder)) {}

// Dropping the loads drops their HTTP handles, which cancels the transfers: no callback of the client can
// reach this object afterwards.
StbImageFetcher::~StbImageFetcher() = default;

std::shared_ptr<ImageRequest> StbImageFetcher::Start(const std::string& url, Target target,
                                                     Downloaded onDownloaded, Failed onFailed) {
    auto load = std::make_shared<Load>();
    load->handle = std::make_shared<ImageRequest>(url);
    load->target = std::move(target);
    load->onDownloaded = std::move(onDownloaded);
    load->onFailed = std::move(onFailed);
    m_queued.push_back(load);
    return load->handle;
}

void StbImageFetcher::BeginFrame(double /*realTime*/) {
    Pump();
}

void StbImageFetcher::Pump() {
    // In-flight loads found done here were cancelled, as OnDownloaded removes a load before
    // finishing it. Erasing one releases its HTTP handle too.
    for (auto it = m_inFlight.begin(); it != m_inFlight.end();) {
        if (it->second->handle->done()) {
            it = m_inFlight.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks below may call Fetch(); those loads wait for the next pump.
    std::vector<std::shared_ptr<Load>> queued = std::move(m_queued);
    m_queued.clear();
    for (auto& load : queued) {
        // Checked per load, since a callback earlier in this loop may have cancelled a later one.
        if (load->handle->done()) {
            continue;
        }
        const std::string& url = load->handle->url();
        if (auto bytes = m_cache.Read(url)) {
            Picture picture;
            std::string error;
            if (StbImageDecoder::Decode(*bytes, picture, error)) {
                Succeed(*load, picture, true);
                continue;
            }
            m_cache.Remove(url);
        }
        StartDownload(load);
    }
}

void StbImageFetcher::StartDownload(const std::shared_ptr<Load>& load) {
    // Tested only here, so cached pictures are still served without a client.
    if (!m_client) {
        Fail(*load, "no HTTP client");
        return;
    }
    // A strong pointer in the callback would keep the load and its HTTP handle alive, and dropping
    // the load would no longer cancel the transfer.
    std::weak_ptr<Load> weak = load;
    // The client runs this only while load->http is alive, and only this fetcher holds the load.
    load->http = m_client->Get(load->handle->url(), [this, weak](const HttpResponse& response) {
        if (auto self = weak.lock()) {
            OnDownloaded(self, response);
        }
    });
    m_inFlight.emplace(load.get(), load);
}

void StbImageFetcher::OnDownloaded(const std::shared_ptr<Load>& load, const HttpResponse& response) {
    // Leaves the map before any callback runs, so pending() no longer counts it. The caller's own
    // shared_ptr keeps the load alive until this returns.
    m_inFlight.erase(load.get());
    if (load->handle->done()) {
        return;
    }
    if (!response.succeeded) {
        Fail(*load, response.error);
        return;
    }
    Picture picture;
    std::string error;
    if (!StbImageDecoder::Decode(response.body, picture, error)) {
        Fail(*load, error);
        return;
    }
    m_cache.Write(load->handle->url(), response.body);
    Succeed(*load, picture, false);
}

void StbImageFetcher::Succeed(Load& load, const Picture& picture, bool fromCache) {
    load.handle->Finish(ImageRequest::State::Succeeded, {}, fromCache);
    // The picture is a local of the calling method, so the pointer is good only during this call.
    if (load.target) {
        load.target(&picture);
    }
    if (load.onDownloaded) {
        load.onDownloaded();
    }
}

void StbImageFetcher::Fail(Load& load, const std::string& error) {
    load.handle->Finish(ImageRequest::State::Failed, error, false);
    if (load.onFailed) {
        load.onFailed(error);
    }
}
