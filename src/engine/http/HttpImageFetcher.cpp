#include "engine/http/HttpImageFetcher.h"

#include "engine/http/PictureDecoder.h"
#include "platform/Log.h"

#include <optional>
#include <utility>

struct HttpImageFetcher::Load {
    std::uint64_t id = 0;
    std::shared_ptr<ImageRequest> handle;
    PictureBox box;
    std::string key; // the address and the box: one address may be shown at several sizes
    Target target;
    Downloaded onDownloaded;
    Failed onFailed;
    std::shared_ptr<HttpRequest> http;
};

namespace {

std::string KeyOf(const std::string& url, PictureBox box) {
    return std::to_string(box.width > 0 ? box.width : 0) + "x" +
           std::to_string(box.height > 0 ? box.height : 0) + " " + url;
}

} // namespace

HttpImageFetcher::HttpImageFetcher(std::shared_ptr<HttpClient> client, std::filesystem::path cacheFolder,
                                   std::size_t memoryBudget, Decoder decoder, int workerThreads)
    : m_client(std::move(client)), m_cache(std::move(cacheFolder)), m_memory(memoryBudget),
      m_decoder(decoder ? std::move(decoder) : Decoder(&PictureDecoder::Decode)),
      m_workers(std::make_unique<WorkerPool>(workerThreads)) {}

// The workers go first: no job may outlive the caches and the decoder it reads. Dropping the loads then
// drops their HTTP handles, which cancels the transfers: no callback of the client can reach this object
// afterwards.
HttpImageFetcher::~HttpImageFetcher() {
    m_workers.reset();
}

std::shared_ptr<ImageRequest> HttpImageFetcher::Start(const std::string& url, PictureBox box, Target target,
                                                      Downloaded onDownloaded, Failed onFailed) {
    auto load = std::make_shared<Load>();
    load->id = m_nextId++;
    load->handle = std::make_shared<ImageRequest>(url);
    load->box = box;
    load->key = KeyOf(url, box);
    load->target = std::move(target);
    load->onDownloaded = std::move(onDownloaded);
    load->onFailed = std::move(onFailed);
    m_queued.push_back(load);
    return load->handle;
}

void HttpImageFetcher::BeginFrame(double /*realTime*/) {
    Pump();
}

void HttpImageFetcher::Pump() {
    for (auto it = m_active.begin(); it != m_active.end();) {
        if (it->second->handle->done()) {
            it = m_active.erase(it);
        } else {
            ++it;
        }
    }
    // Loads started by the callbacks below wait for the next pump.
    std::vector<std::shared_ptr<Load>> queued = std::move(m_queued);
    m_queued.clear();
    for (auto& load : queued) {
        if (load->handle->done()) {
            continue;
        }
        if (std::shared_ptr<const Picture> picture = m_memory.Find(load->key)) {
            Succeed(*load, picture, true);
            continue;
        }
        m_active.emplace(load->id, load);
        LookUpOnDisk(load);
    }
    m_workers->Deliver();
}

std::shared_ptr<HttpImageFetcher::Load> HttpImageFetcher::Resume(std::uint64_t id) {
    const auto found = m_active.find(id);
    if (found == m_active.end()) {
        return nullptr;
    }
    std::shared_ptr<Load> load = found->second;
    if (load->handle->done()) {
        m_active.erase(found);
        return nullptr;
    }
    return load;
}

void HttpImageFetcher::LookUpOnDisk(const std::shared_ptr<Load>& load) {
    if (!m_cache.enabled()) {
        StartDownload(load);
        return;
    }
    m_workers->Post([this, id = load->id, url = load->handle->url(), box = load->box, cache = &m_cache,
                     decoder = m_decoder]() -> WorkerPool::Completion {
        std::optional<std::string> bytes = cache->Read(url);
        if (!bytes) {
            return [this, id] {
                if (auto load = Resume(id)) {
                    StartDownload(load);
                }
            };
        }
        auto picture = std::make_shared<Picture>();
        std::string error;
        if (!decoder(*bytes, box, *picture, error)) {
            cache->Remove(url);
            return [this, id] {
                if (auto load = Resume(id)) {
                    StartDownload(load);
                }
            };
        }
        return [this, id, picture = std::shared_ptr<const Picture>(std::move(picture))] {
            if (auto load = Resume(id)) {
                m_active.erase(id);
                m_memory.Add(load->key, picture);
                Succeed(*load, picture, true);
            }
        };
    });
}

void HttpImageFetcher::StartDownload(const std::shared_ptr<Load>& load) {
    if (!m_client) {
        m_active.erase(load->id);
        Fail(*load, "no HTTP client");
        return;
    }
    // The client runs this only while load->http is alive, and only this fetcher holds the load.
    load->http = m_client->Get(load->handle->url(), [this, id = load->id](const HttpResponse& response) {
        if (auto self = Resume(id)) {
            OnDownloaded(self, response);
        }
    });
}

void HttpImageFetcher::OnDownloaded(const std::shared_ptr<Load>& load, const HttpResponse& response) {
    if (!response.succeeded) {
        m_active.erase(load->id);
        Fail(*load, response.error);
        return;
    }
    m_workers->Post([this, id = load->id, url = load->handle->url(), box = load->box, bytes = response.body,
                     cache = &m_cache, decoder = m_decoder]() -> WorkerPool::Completion {
        auto picture = std::make_shared<Picture>();
        std::string error;
        if (!decoder(bytes, box, *picture, error)) {
            return [this, id, url, error] {
                Log::Warning("Image fetcher: refused " + url + ": " + error);
                if (auto load = Resume(id)) {
                    m_active.erase(id);
                    Fail(*load, error);
                }
            };
        }
        std::string cacheError;
        cache->Write(url, bytes, &cacheError);
        return [this, id, cacheError, picture = std::shared_ptr<const Picture>(std::move(picture))] {
            if (!cacheError.empty()) {
                Log::Warning("Image cache: " + cacheError);
            }
            if (auto load = Resume(id)) {
                m_active.erase(id);
                m_memory.Add(load->key, picture);
                Succeed(*load, picture, false);
            }
        };
    });
}

void HttpImageFetcher::Succeed(Load& load, const std::shared_ptr<const Picture>& picture, bool fromCache) {
    load.handle->Finish(ImageRequest::State::Succeeded, {}, fromCache);
    if (load.target) {
        load.target(picture);
    }
    if (load.onDownloaded) {
        load.onDownloaded();
    }
}

void HttpImageFetcher::Fail(Load& load, const std::string& error) {
    load.handle->Finish(ImageRequest::State::Failed, error, false);
    if (load.onFailed) {
        load.onFailed(error);
    }
}
