#pragma once

#include "engine/http/ImageDiskCache.h"
#include "engine/http/PictureMemoryCache.h"
#include "engine/http/WorkerPool.h"
#include "platform/Compat.h"
#include "platform/FrameSystem.h"
#include "platform/http/HttpClient.h"
#include "platform/http/ImageFetcher.h"

#include <cstddef>
#include <cstdint>
#include <deque>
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
// as it decodes. The main thread never reads a file, decodes or copies a body: the workers' results are
// delivered in the pump, the pump after the work ended at the earliest, and a picture that cannot be
// decoded is refused with one log line.
//
// Pictures come from servers we do not control, so everything a load holds counts against one memory
// budget (`memoryBudget`): each load past the memory cache reserves a whole body (`maxBodyBytes`) before
// it reads the disk or the network, keeps the body's real size from its arrival until its decode ends,
// and the decoded pictures in the memory cache take what is left (the least recently used dropped). A
// load that finds no room waits, in order, for one that ends. A body over `maxBodyBytes` stops its
// transfer there and fails the load with one log line; no decode may hold more than the budget at once
// (PictureDecoder's maxHeldBytes). The disk cache stays under `diskBudget` bytes and never reads a file
// over `maxBodyBytes`.
//
// Register it with the runtime (BeginFrame pumps) next to the client, or call Pump(). The client must
// outlive the fetcher's pending loads; the fetcher keeps it alive through its shared_ptr. Destroying the
// fetcher waits for the pictures being decoded at that moment (each a fraction of a second at most) and
// drops the rest without callbacks. Main thread only.
class HttpImageFetcher final : public ImageFetcher, public FrameSystem {
public:
    // Two: a picture waits for at most one other, and two decodes at a time stay far from the memory a
    // phone can spare. None where threads never run (the browser build): an icon's decode is a
    // fraction of a frame there, done in the pump.
    static constexpr int kDecodeThreads = kThreadsAvailable ? 2 : 0;
    static constexpr std::size_t kDefaultMemoryBudget = std::size_t{32} * 1024 * 1024;
    // Ample for an icon: the promotion pictures are a few hundred kilobytes at most.
    static constexpr std::size_t kMaxBodyBytes = std::size_t{4} * 1024 * 1024;
    static constexpr std::uintmax_t kDefaultDiskBudget = std::uintmax_t{32} * 1024 * 1024;

    // What the workers decode with; PictureDecoder::Decode unless a test needs to watch it. Runs on a
    // worker thread.
    using Decoder =
        std::function<bool(std::string_view bytes, PictureBox box, Picture& out, std::string& error)>;

    // workerThreads 0 decodes inside the call that starts the decode (for tests that count frames). A
    // body limit over the memory budget is lowered to it.
    HttpImageFetcher(std::shared_ptr<HttpClient> client, std::filesystem::path cacheFolder,
                     std::size_t memoryBudget = kDefaultMemoryBudget, Decoder decoder = {},
                     int workerThreads = kDecodeThreads, std::size_t maxBodyBytes = kMaxBodyBytes,
                     std::uintmax_t diskBudget = kDefaultDiskBudget);
    ~HttpImageFetcher() override;
    HttpImageFetcher(const HttpImageFetcher&) = delete;
    HttpImageFetcher& operator=(const HttpImageFetcher&) = delete;

    // Delivers what the workers finished, looks up the loads started since the last pump and drops
    // cancelled ones; returns at once.
    void Pump();
    void BeginFrame(double realTime) override;

    // Loads not yet finished or cancelled-and-dropped.
    std::size_t pending() const { return m_queued.size() + m_waiting.size() + m_active.size(); }
    // What the loads hold now (bodies reserved, arriving or being decoded, and the memory cache's
    // pictures), and the most they ever held together; never over memoryBudget().
    std::size_t heldBytes() const { return m_bodyBytes + m_memory.bytes(); }
    std::size_t peakHeldBytes() const { return m_peakHeld; }
    std::size_t memoryBudget() const { return m_budget; }
    std::size_t maxBodyBytes() const { return m_maxBody; }
    const ImageDiskCache& cache() const { return m_cache; }
    const PictureMemoryCache& memory() const { return m_memory; }

protected:
    std::shared_ptr<ImageRequest> Start(const std::string& url, PictureBox box, Target target,
                                        Downloaded onDownloaded, Failed onFailed) override;

private:
    struct Load;

    // Starts the waiting loads that the budget has room for, in order.
    void StartWaiting();
    // Sets what a load's body holds against the budget (0 when it no longer holds one).
    void Hold(Load& load, std::size_t bytes);
    // Ends a load that is no longer at work: what it held goes back to the budget.
    void Drop(std::uint64_t id);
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
    std::size_t m_budget;
    std::size_t m_maxBody;
    std::size_t m_bodyBytes = 0;
    std::size_t m_peakHeld = 0;
    std::uint64_t m_nextId = 1;
    std::vector<std::shared_ptr<Load>> m_queued;
    // Loads past the memory cache that wait for room in the budget, oldest first.
    std::deque<std::shared_ptr<Load>> m_waiting;
    // Loads on the disk, on the network or being decoded, by id.
    std::unordered_map<std::uint64_t, std::shared_ptr<Load>> m_active;
    // Last: its jobs use the caches and the decoder, so it stops before they go.
    std::unique_ptr<WorkerPool> m_workers;
};
