#pragma once

#include "engine/http/ImageDiskCache.h"
#include "engine/http/PictureMemoryCache.h"
#include "engine/http/WorkerPool.h"
#include "platform/FrameSystem.h"
#include "platform/http/HttpClient.h"
#include "platform/http/ImageFetcher.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// ImageFetcher on the HttpClient service, with PictureDecoder (libspng, libjpeg-turbo) on worker
// threads, an ImageDiskCache in the given folder and a PictureMemoryCache of decoded pictures.
//
// A load is first looked up in memory at the fetcher's next pump (a hit is delivered there). Otherwise a
// worker reads the disk cache and decodes what it finds; a file that no longer decodes is deleted and
// the load goes to the network. Downloaded bytes are decoded by a worker too and stored in the disk cache
// (as the original file, small on disk) only if they decoded. Every picture is scaled to its load's box
// as it decodes; the memory cache keeps the decoded pictures under `memoryBudget` bytes, dropping the
// least recently used (the disk cache keeps them all). The main thread never reads a file or decodes:
// the workers' results are delivered in the pump, the pump after the work ended at the earliest, and
// a picture that cannot be decoded is refused with one log line.
//
// Register it with the runtime (BeginFrame pumps) next to the client, or call Pump(). The client must
// outlive the fetcher's pending loads; the fetcher keeps it alive through its shared_ptr. Destroying the
// fetcher waits for the pictures being decoded at that moment (each a fraction of a second at most) and
// drops the rest without callbacks. Main thread only.
class HttpImageFetcher final : public ImageFetcher, public FrameSystem {
public:
    // Two: a picture waits for at most one other, and two decodes at a time stay far from the memory a
    // phone can spare.
    static constexpr int kDecodeThreads = 2;
    static constexpr std::size_t kDefaultMemoryBudget = std::size_t{32} * 1024 * 1024;

    // What the workers decode with; PictureDecoder::Decode unless a test needs to watch it. Runs on a
    // worker thread.
    using Decoder =
        std::function<bool(std::string_view bytes, PictureBox box, Picture& out, std::string& error)>;

    // workerThreads 0 decodes inside the call that starts the decode (for tests that count frames).
    HttpImageFetcher(std::shared_ptr<HttpClient> client, std::filesystem::path cacheFolder,
                     std::size_t memoryBudget = kDefaultMemoryBudget, Decoder decoder = {},
                     int workerThreads = kDecodeThreads);
    ~HttpImageFetcher() override;
    HttpImageFetcher(const HttpImageFetcher&) = delete;
    HttpImageFetcher& operator=(const HttpImageFetcher&) = delete;

    // Delivers what the workers finished, looks up the loads started since the last pump and drops
    // cancelled ones; returns at once.
    void Pump();
    void BeginFrame(double realTime) override;

    // Loads not yet finished or cancelled-and-dropped.
    std::size_t pending() const { return m_queued.size() + m_active.size(); }
    const ImageDiskCache& cache() const { return m_cache; }
    const PictureMemoryCache& memory() const { return m_memory; }

protected:
    std::shared_ptr<ImageRequest> Start(const std::string& url, PictureBox box, Target target,
                                        Downloaded onDownloaded, Failed onFailed) override;

private:
    struct Load;

    void LookUpOnDisk(const std::shared_ptr<Load>& load);
    void StartDownload(const std::shared_ptr<Load>& load);
    void OnDownloaded(const std::shared_ptr<Load>& load, const HttpResponse& response);
    // The load still waiting for this work, or null (cancelled, or the fetcher moved on).
    std::shared_ptr<Load> Resume(std::uint64_t id);
    void Succeed(Load& load, const std::shared_ptr<const Picture>& picture, bool fromCache);
    void Fail(Load& load, const std::string& error);

    std::shared_ptr<HttpClient> m_client;
    ImageDiskCache m_cache;
    PictureMemoryCache m_memory;
    Decoder m_decoder;
    std::uint64_t m_nextId = 1;
    std::vector<std::shared_ptr<Load>> m_queued;
    // Loads on the disk, on the network or being decoded, by id.
    std::unordered_map<std::uint64_t, std::shared_ptr<Load>> m_active;
    // Last: its jobs use the caches and the decoder, so it stops before they go.
    std::unique_ptr<WorkerPool> m_workers;
};
