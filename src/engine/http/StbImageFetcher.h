#pragma once

#include "engine/http/ImageDiskCache.h"
#include "platform/FrameSystem.h"
#include "platform/http/HttpClient.h"
#include "platform/http/ImageFetcher.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// ImageFetcher on an HttpClient and stb_image, with an ImageDiskCache in the given folder.
//
// A load is looked up in the cache at the fetcher's next pump: a hit that decodes is delivered there
// without any request; a miss, or a cache file that no longer decodes (it is deleted), goes to the
// network. Downloaded bytes are decoded when the client delivers them and stored in the cache only if
// they decoded, as the original file (small on disk). Decoding runs on the main thread: the game's
// pictures are icons, decoded in well under a frame.
//
// Register it with the runtime (BeginFrame pumps) next to the client, or call Pump(). The client must
// outlive the fetcher's pending loads; the fetcher keeps it alive through its shared_ptr. Main thread only.
class StbImageFetcher final : public ImageFetcher, public FrameSystem {
public:
    StbImageFetcher(std::shared_ptr<HttpClient> client, std::filesystem::path cacheFolder);
    ~StbImageFetcher() override;
    StbImageFetcher(const StbImageFetcher&) = delete;
    StbImageFetcher& operator=(const StbImageFetcher&) = delete;

    // Looks up the loads started since the last pump and drops cancelled ones; returns at once.
    void Pump();
    void BeginFrame(double realTime) override;

    // Loads not yet finished or cancelled-and-dropped.
    std::size_t pending() const { return m_queued.size() + m_inFlight.size(); }
    const ImageDiskCache& cache() const { return m_cache; }

protected:
    std::shared_ptr<ImageRequest> Start(const std::string& url, Target target, Downloaded onDownloaded,
                                        Failed onFailed) override;

private:
    struct Load;

    void StartDownload(const std::shared_ptr<Load>& load);
    void OnDownloaded(const std::shared_ptr<Load>& load, const HttpResponse& response);
    void Succeed(Load& load, const Picture& picture, bool fromCache);
    void Fail(Load& load, const std::string& error);

    std::shared_ptr<HttpClient> m_client;
    ImageDiskCache m_cache;
    std::vector<std::shared_ptr<Load>> m_queued;
    std::unordered_map<const Load*, std::shared_ptr<Load>> m_inFlight;
};
