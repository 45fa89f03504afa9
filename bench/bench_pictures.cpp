// The promotion server's worst honest case: 32 icons of 4096x4096 PNG (about 72 KB each on the wire, one
// colour with a disc), served by a cpp-httplib server on 127.0.0.1 and fetched for the 140x140 icon box
// through the game's HTTP client and image fetcher, frame by frame on the manual clock until every
// picture has arrived. Reports the process's peak resident memory (getrusage) and the longest frame;
// the aim is under 150 MB and no frame held up by a decode. A second benchmark times one such decode.
#include "engine/headless/HeadlessHost.h"
#include "engine/http/CurlHttpClient.h"
#include "engine/http/HttpImageFetcher.h"
#include "engine/http/PictureDecoder.h"
#include "platform/Runtime.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <spng.h>

#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kSide = 4096;
constexpr int kIcons = 32;

// Encoded a row at a time, so that drawing the icons never holds one whole in memory either.
std::string DrawIcon(int n) {
    spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = kSide;
    header.height = kSide;
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(context, &header);
    spng_encode_image(context, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    const std::uint8_t background[4] = {static_cast<std::uint8_t>(40 + n * 6), 90,
                                        static_cast<std::uint8_t>(200 - n * 5), 255};
    const std::uint8_t disc[4] = {250, static_cast<std::uint8_t>(200 - n * 3), 40, 255};
    std::vector<std::uint8_t> row(static_cast<std::size_t>(kSide) * 4);
    const long long radius = kSide / 6 + n * 8;
    int result = 0;
    for (int y = 0; y < kSide && result == 0; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const long long dx = x - kSide / 2;
            const long long dy = y - kSide / 2;
            const std::uint8_t* colour = dx * dx + dy * dy < radius * radius ? disc : background;
            std::copy(colour, colour + 4, row.begin() + static_cast<std::ptrdiff_t>(x) * 4);
        }
        result = spng_encode_row(context, row.data(), row.size());
    }
    std::string png;
    std::size_t size = 0;
    int error = 0;
    if (void* bytes = spng_get_png_buffer(context, &size, &error)) {
        png.assign(static_cast<const char*>(bytes), size);
        free(bytes);
    }
    spng_ctx_free(context);
    return png;
}

const std::vector<std::string>& Icons() {
    static const std::vector<std::string> icons = [] {
        std::vector<std::string> drawn;
        for (int n = 0; n < kIcons; ++n) {
            drawn.push_back(DrawIcon(n));
        }
        return drawn;
    }();
    return icons;
}

class IconServer {
public:
    IconServer() {
        m_server.Get(R"(/games/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            const int n = std::stoi(request.matches[1]);
            response.set_content(Icons()[static_cast<std::size_t>(n)], "image/png");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~IconServer() {
        m_server.stop();
        m_thread.join();
    }
    IconServer(const IconServer&) = delete;
    IconServer& operator=(const IconServer&) = delete;

    std::string Url(int n) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/games/" + std::to_string(n);
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void BM_ThirtyTwoLargeIconsIntoTheIconBox(benchmark::State& state) {
    std::size_t wireBytes = 0;
    for (const std::string& icon : Icons()) {
        wireBytes += icon.size();
    }
    IconServer server;
    std::string folderPattern =
        (std::filesystem::temp_directory_path() / "fe-bench-pictures-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(folderPattern.data()) != nullptr ? folderPattern : "";
    double longestFrame = 0.0;
    double seconds = 0.0;
    int frames = 0;
    int arrived = 0;
    for (auto _ : state) {
        HeadlessHost host;
        auto client = std::make_shared<CurlHttpClient>();
        auto fetcher = std::make_shared<HttpImageFetcher>(client, folder / "image-cache");
        host.runtime().AddSystem(*client);
        host.runtime().AddSystem(*fetcher);
        // Held as the icon's picture holders hold them.
        std::vector<std::shared_ptr<const Picture>> holders(kIcons);
        std::vector<std::shared_ptr<ImageRequest>> requests;
        for (int n = 0; n < kIcons; ++n) {
            requests.push_back(fetcher->Fetch(server.Url(n), PictureBox{140, 140},
                                              [&holders, n](const std::shared_ptr<const Picture>& picture) {
                                                  holders[static_cast<std::size_t>(n)] = picture;
                                              }));
        }
        const auto start = std::chrono::steady_clock::now();
        const auto allDone = [&] {
            return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->done(); });
        };
        while (!allDone() && std::chrono::steady_clock::now() - start < std::chrono::minutes(2)) {
            const auto before = std::chrono::steady_clock::now();
            host.RunFrame();
            longestFrame =
                std::max(longestFrame,
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        arrived = static_cast<int>(
            std::count_if(holders.begin(), holders.end(), [](const auto& p) { return p != nullptr; }));
        host.runtime().RemoveSystem(*fetcher);
        host.runtime().RemoveSystem(*client);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    state.counters["icons_arrived"] = arrived;
    state.counters["wire_KB_per_icon"] = static_cast<double>(wireBytes) / kIcons / 1024.0;
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
    state.counters["longest_frame_ms"] = longestFrame * 1000.0;
    state.counters["frames"] = frames;
    state.counters["all_arrived_s"] = seconds;
}
BENCHMARK(BM_ThirtyTwoLargeIconsIntoTheIconBox)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeOneLargeIconIntoTheIconBox(benchmark::State& state) {
    const std::string& png = Icons()[0];
    for (auto _ : state) {
        Picture picture;
        std::string error;
        benchmark::DoNotOptimize(PictureDecoder::Decode(png, PictureBox{140, 140}, picture, error));
    }
}
BENCHMARK(BM_DecodeOneLargeIconIntoTheIconBox)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
