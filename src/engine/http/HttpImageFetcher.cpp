/*
 * Carries each image load from request to picture through three containers: Start puts it in
 * m_queued, Pump answers it from memory or moves it to m_waiting, and StartWaiting reserves budget
 * and moves it to m_active. From there it goes through the disk lookup, the download if needed,
 * and the decode. Jobs and the HTTP callback carry the load's id and come back through Resume,
 * which filters out cancelled loads. A load gives up its share of the budget through Drop before
 * its callbacks run.
 */
#include "engine/http/HttpImageFetcher.h"

#include "engine/http/PictureDecoder.h"
#include "platform/Log.h"

#include <algorithm>
#include <optional>
#include <utility>

// One load's state, touched on the main thread; worker jobs get copies of the fields they need.
// The handle is shared with the caller, and its done() is how a cancel is noticed.
struct HttpImageFetcher::Load {
    std::uint64_t id = 0;
    std::shared_ptr<ImageRequest> handle;
    PictureBox box;
    std::string key; // the address and the box: one address may be shown at several sizes
    Target target;
    Downloaded onDownloaded;
    Failed onFailed;
    std::shared_ptr<HttpRequest> http;
    std::size_t held = 0;  // bytes of the budget this load's body takes
    bool atWorker = false; // a worker holds its bytes: they count until the job is back
};

namespace {

std::string KeyOf(const std::string& url, PictureBox box) {
    // A size of zero or less is written as 0, so boxes 64 by 0 and 64 by -1 share the key "64x0 "
    // plus the address.
    return std::to_string(box.width > 0 ? box.width : 0) + "x" +
           std::to_string(box.height > 0 ? box.height : 0) + " " + url;
}

} // namespace

// The body limit is capped at the budget so that a lone load can always reserve its body; a larger
// limit would leave StartWaiting waiting forever. A budget of 1 MiB with the default 4 MiB limit
// gives a limit of 1 MiB.
HttpImageFetcher::HttpImageFetcher(std::shared_ptr<HttpClient> client, std::filesystem::path cacheFolder,
                                   std::size_t memoryBudget, Decoder decoder, int workerThreads,
                                   std::size_t maxBodyBytes, std::uintmax_t diskBudget)
    : m_client(std::move(client)),
      m_cache(std::move(cacheFolder), diskBudget, std::min(maxBodyBytes, memoryBudget)),
      m_memory(memoryBudget),
      m_decoder(decoder ? std::move(decoder)
                        : Decoder([memoryBudget](std::string_view bytes, PictureBox box, Picture& out,
                                                 std::string& error) {
                              return PictureDecoder::Decode(bytes, box, out, error, memoryBudget);
                          })),
      m_budget(memoryBudget), m_maxBody(std::min(maxBodyBytes, memoryBudget)),
      m_workers(std::make_unique<WorkerPool>(workerThreads)) {}

// The workers go first: no job may outlive the caches and the decoder it reads. Dropping the loads then
// drops their HTTP handles, which cancels the transfers: no callback of the client can reach this object
// afterwards.
HttpImageFetcher::~HttpImageFetcher() {
    m_workers.reset();
}

// Only queues the load. Even a picture already in memory waits for Pump, so no callback runs
// before the caller has the handle.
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
    // Cancelled loads go, except those a worker still holds bytes for: their jobs end them.
    std::vector<std::uint64_t> cancelled;
    // The ids are collected first because Drop erases from m_active, which would invalidate this
    // loop's iterator.
    for (const auto& [id, load] : m_active) {
        if (load->handle->done() && !load->atWorker) {
            cancelled.push_back(id);
        }
    }
    for (std::uint64_t id : cancelled) {
        Drop(id);
    }
    std::erase_if(m_waiting, [](const auto& load) { return load->handle->done(); });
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
        m_waiting.push_back(load);
    }
    // Finished jobs come before StartWaiting, so the budget they free can start waiting loads in
    // the same pump.
    m_workers->Deliver();
    StartWaiting();
}

void HttpImageFetcher::StartWaiting() {
    while (!m_waiting.empty()) {
        std::shared_ptr<Load> load = m_waiting.front();
        // Checked again here because a callback run since Pump's sweep may have cancelled this
        // load.
        if (load->handle->done()) {
            m_waiting.pop_front();
            continue;
        }
        // A load of the same picture may have brought it in meanwhile.
        if (std::shared_ptr<const Picture> picture = m_memory.Find(load->key)) {
            m_waiting.pop_front();
            Succeed(*load, picture, true);
            continue;
        }
        // The body's size is not known yet, so the full limit must fit. With the default 32 MiB
        // budget and 4 MiB limit, eight full reservations fit and a ninth load waits. Returning,
        // rather than trying the next load, keeps the order.
        if (m_bodyBytes + m_maxBody > m_budget) {
            return;
        }
        m_waiting.pop_front();
        // The load is registered and charged before the lookup, which can end it at once: with the
        // disk cache off and no client, StartDownload drops and fails it inside this call.
        m_active.emplace(load->id, load);
        Hold(*load, m_maxBody);
        LookUpOnDisk(load);
    }
}

void HttpImageFetcher::Hold(Load& load, std::size_t bytes) {
    // m_bodyBytes is the sum of every active load's held bytes, so taking off the old share first
    // cannot go below zero.
    m_bodyBytes = m_bodyBytes - load.held + bytes;
    load.held = bytes;
    // Decoded pictures are a cache: they make room for the work in progress.
    m_memory.SetBudget(m_budget - std::min(m_budget, m_bodyBytes));
    m_peakHeld = std::max(m_peakHeld, heldBytes());
}

void HttpImageFetcher::Drop(std::uint64_t id) {
    const auto found = m_active.find(id);
    if (found == m_active.end()) {
        return;
    }
    // This copy keeps the load alive after the erase, as callers do with their own pointer when
    // they run its callbacks after Drop.
    std::shared_ptr<Load> load = found->second;
    m_active.erase(found);
    Hold(*load, 0);
    load->http.reset();
}

std::shared_ptr<HttpImageFetcher::Load> HttpImageFetcher::Resume(std::uint64_t id) {
    const auto found = m_active.find(id);
    if (found == m_active.end()) {
        return nullptr;
    }
    std::shared_ptr<Load> load = found->second;
    // Pump skips cancelled loads while a worker has them, so this is where such a load is dropped
    // and its budget returned.
    load->atWorker = false;
    if (load->handle->done()) {
        Drop(id);
        return nullptr;
    }
    return load;
}

void HttpImageFetcher::LookUpOnDisk(const std::shared_ptr<Load>& load) {
    if (!m_cache.enabled()) {
        StartDownload(load);
        return;
    }
    load->atWorker = true;
    // The job itself uses only its own copies and the cache; `this` is touched in the completions,
    // which Deliver runs on the main thread.
    m_workers->Post([this, id = load->id, url = load->handle->url(), box = load->box, cache = &m_cache,
                     decoder = m_decoder]() -> WorkerPool::Completion {
        std::optional<std::string> bytes = cache->Read(url);
        if (!bytes) {
            return [this, id] {
                // The reservation made in StartWaiting is still held, so the download needs no new
                // room.
                if (auto load = Resume(id)) {
                    StartDownload(load);
                }
            };
        }
        auto picture = std::make_shared<Picture>();
        std::string error;
        const bool decoded = decoder(*bytes, box, *picture, error);
        bytes.reset(); // before the completion gives its share of the budget back
        if (!decoded) {
            cache->Remove(url);
            return [this, id] {
                if (auto load = Resume(id)) {
                    StartDownload(load);
                }
            };
        }
        return [this, id, picture = std::shared_ptr<const Picture>(std::move(picture))] {
            if (auto load = Resume(id)) {
                // Drop goes first so that the load's share is back in the memory cache's budget
                // when the picture is added.
                Drop(id);
                m_memory.Add(load->key, picture);
                m_peakHeld = std::max(m_peakHeld, heldBytes());
                Succeed(*load, picture, true);
            }
        };
    });
}

void HttpImageFetcher::StartDownload(const std::shared_ptr<Load>& load) {
    if (!m_client) {
        Drop(load->id);
        Fail(*load, "no HTTP client");
        return;
    }
    HttpOptions options = m_client->defaultOptions();
    // Only ever tightens the client's own limit.
    options.maxBodyBytes = std::min(options.maxBodyBytes, m_maxBody);
    // The client runs this only while load->http is alive, and only this fetcher holds the load.
    load->http =
        m_client->Get(load->handle->url(), options, [this, id = load->id](const HttpResponse& response) {
            // The callback knows the load by id; holding the load itself could form a cycle, since
            // the load owns the request.
            if (auto self = Resume(id)) {
                OnDownloaded(self, response);
            }
        });
}

void HttpImageFetcher::OnDownloaded(const std::shared_ptr<Load>& load, const HttpResponse& response) {
    if (!response.succeeded) {
        if (response.tooLarge) {
            Log::Warning("Image fetcher: refused " + load->handle->url() + ": " + response.error);
        }
        Drop(load->id);
        Fail(*load, response.error);
        return;
    }
    // The body moves to the worker: the main thread never copies it.
    std::string bytes = load->http->TakeBody();
    // The request is released only after TakeBody has moved the bytes out of it.
    load->http.reset();
    if (bytes.size() > m_maxBody) {
        // A client that does not keep the limit itself.
        const std::string error = "body larger than " + std::to_string(m_maxBody) + " bytes";
        Log::Warning("Image fetcher: refused " + load->handle->url() + ": " + error);
        Drop(load->id);
        Fail(*load, error);
        return;
    }
    // The full reservation shrinks to what the string really occupies, which is its capacity, not
    // its size. A 300 KiB body gives most of a 4 MiB reservation back for waiting loads.
    Hold(*load, bytes.capacity());
    load->atWorker = true;
    m_workers->Post([this, id = load->id, url = load->handle->url(), box = load->box,
                     bytes = std::move(bytes), cache = &m_cache,
                     decoder = m_decoder]() mutable -> WorkerPool::Completion {
        auto picture = std::make_shared<Picture>();
        std::string error;
        const bool decoded = decoder(bytes, box, *picture, error);
        std::string cacheError;
        if (decoded) {
            // The original bytes are stored under the address alone, so one file serves every box,
            // while the memory cache has an entry per box. A failed write is logged and the load
            // still succeeds.
            cache->Write(url, bytes, &cacheError);
        }
        // Swapping with an empty string frees the buffer; clear() could keep its capacity.
        std::string().swap(bytes); // before the completion gives its share of the budget back
        if (!decoded) {
            return [this, id, url, error] {
                Log::Warning("Image fetcher: refused " + url + ": " + error);
                if (auto load = Resume(id)) {
                    Drop(id);
                    Fail(*load, error);
                }
            };
        }
        return [this, id, cacheError, picture = std::shared_ptr<const Picture>(std::move(picture))] {
            if (!cacheError.empty()) {
                Log::Warning("Image cache: " + cacheError);
            }
            if (auto load = Resume(id)) {
                Drop(id);
                m_memory.Add(load->key, picture);
                m_peakHeld = std::max(m_peakHeld, heldBytes());
                Succeed(*load, picture, false);
            }
        };
    });
}

void HttpImageFetcher::Succeed(Load& load, const std::shared_ptr<const Picture>& picture, bool fromCache) {
    // The handle is finished before the callbacks, so they already see the final state. The target
    // gets the picture before onDownloaded runs, and either may be empty.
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
