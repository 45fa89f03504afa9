// The promotion server's worst honest case: 32 icons of 4096x4096 PNG (about 72 KB each on the wire, one
// colour with a disc), served by a cpp-httplib server on 127.0.0.1 and fetched for the 140x140 icon box
// through the game's HTTP client and image fetcher, frame by frame on the manual clock until every
// picture has arrived. Reports the process's peak resident memory while they arrive and the longest
// frame; the aim is under 150 MB and no frame held up by a decode. A second benchmark times one such
// decode.
//
// The hostile case: 32 large progressive JPEG bodies of 4096x4096 (about 14 MB each, drawn here with
// libjpeg-turbo's encoder) and, between them, 2048x2048 ones that fit the body limit; the first are
// stopped at the limit, the second decode under the memory budget. Aim: under 150 MB and under 16 ms.
#include "engine/headless/HeadlessHost.h"
#include "engine/http/HttpImageFetcher.h"
#include "engine/http/PictureDecoder.h"
#include "engine/http_curl/CurlHttpClient.h"
#include "platform/Runtime.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <spng.h>

// jpeglib.h uses FILE and size_t without including their headers.
#include <cstdio>
#include <jpeglib.h>

#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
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

// A web server on 127.0.0.1 answering "/<folder>/<n>" with `answer(n, response)`, on a thread of its
// own for as long as it lives.
class LocalServer {
public:
    using Answer = std::function<void(int, httplib::Response&)>;
    LocalServer(std::string folder, Answer answer) : m_folder(std::move(folder)) {
        m_server.Get(
            "/" + m_folder + R"(/(\d+))",
            [answer = std::move(answer)](const httplib::Request& request, httplib::Response& response) {
                answer(std::stoi(request.matches[1]), response);
            });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LocalServer() {
        m_server.stop();
        m_thread.join();
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    std::string Url(int n) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/" + m_folder + "/" + std::to_string(n);
    }

private:
    std::string m_folder;
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

// The icons, as PNG files.
class IconServer : public LocalServer {
public:
    IconServer()
        : LocalServer("games", [](int n, httplib::Response& response) {
              response.set_content(Icons()[static_cast<std::size_t>(n)], "image/png");
          }) {}
};

// The peak resident memory since the last ResetPeakResident(), from the kernel's own record.
double PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0; // kilobytes
        }
    }
    return 0.0;
}

// Forgets what drawing the pictures took, so that the figure is the fetch's own.
void ResetPeakResident() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// What fetching kIcons pictures at once showed: the longest frame, the frames run and the seconds until
// every request was done, how many pictures arrived and how many requests failed.
struct FetchRun {
    double longestFrame = 0.0;
    double seconds = 0.0;
    int frames = 0;
    int arrived = 0;
    int refused = 0;
};

// kIcons pictures fetched into the icon box at once from `url(n)`, through the real client and fetcher on
// a headless host, frames run until every request is done (two minutes at most), the cache in `folder`.
template <class Url> FetchRun FetchAll(const Url& url, const std::filesystem::path& folder) {
    FetchRun run;
    HeadlessHost host;
    auto client = std::make_shared<CurlHttpClient>();
    auto fetcher = std::make_shared<HttpImageFetcher>(client, folder / "image-cache");
    host.runtime().AddSystem(*client);
    host.runtime().AddSystem(*fetcher);
    // Held as the icon's picture holders hold them.
    std::vector<std::shared_ptr<const Picture>> holders(kIcons);
    std::vector<std::shared_ptr<ImageRequest>> requests;
    for (int n = 0; n < kIcons; ++n) {
        requests.push_back(fetcher->Fetch(url(n), PictureBox{140, 140},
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
        run.longestFrame =
            std::max(run.longestFrame,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
        ++run.frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.arrived = static_cast<int>(
        std::count_if(holders.begin(), holders.end(), [](const auto& p) { return p != nullptr; }));
    run.refused = static_cast<int>(
        std::count_if(requests.begin(), requests.end(), [](const auto& r) { return !r->succeeded(); }));
    host.runtime().RemoveSystem(*fetcher);
    host.runtime().RemoveSystem(*client);
    return run;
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
    ResetPeakResident();
    FetchRun run;
    for (auto _ : state) {
        run = FetchAll([&server](int n) { return server.Url(n); }, folder);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    state.counters["icons_arrived"] = run.arrived;
    state.counters["wire_KB_per_icon"] = static_cast<double>(wireBytes) / kIcons / 1024.0;
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
    state.counters["longest_frame_ms"] = run.longestFrame * 1000.0;
    state.counters["frames"] = run.frames;
    state.counters["all_arrived_s"] = run.seconds;
    std::printf("pictures png icons=%d arrived=%d peak_RSS_MB=%.1f longest_frame_ms=%.2f frames=%d "
                "all_done_s=%.2f\n",
                kIcons, run.arrived, PeakResidentMegabytes(), run.longestFrame * 1000.0, run.frames,
                run.seconds);
}
BENCHMARK(BM_ThirtyTwoLargeIconsIntoTheIconBox)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A progressive JPEG of a gradient with noise over it, encoded a row at a time; the noise sets how large
// the file is.
std::string DrawProgressiveJpeg(int side, int noise, int quality) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = static_cast<JDIMENSION>(side);
    info.image_height = static_cast<JDIMENSION>(side);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(side) * 3);
    std::uint32_t seed = 12345u;
    for (int y = 0; y < side; ++y) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            const int base = static_cast<int>((i / 3 + static_cast<std::size_t>(y)) * 255 / (2 * side));
            const int jitter =
                static_cast<int>((seed >> 24) % static_cast<std::uint32_t>(2 * noise + 1)) - noise;
            row[i] = static_cast<std::uint8_t>(std::clamp(base + jitter, 0, 255));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string jpeg(reinterpret_cast<const char*>(bytes), size);
    free(bytes);
    return jpeg;
}

// 4096x4096 of heavy noise (about 14 MB) and 2048x2048 of light noise (under the body limit).
const std::string& OversizedJpeg() {
    static const std::string jpeg = DrawProgressiveJpeg(4096, 90, 95);
    return jpeg;
}
const std::string& FittingJpeg() {
    static const std::string jpeg = DrawProgressiveJpeg(2048, 40, 92);
    return jpeg;
}

// Even addresses the oversized picture, odd ones the fitting one; bodies streamed from the one copy
// with their length announced, as an ordinary web server sends files.
class JpegServer : public LocalServer {
public:
    JpegServer()
        : LocalServer("pictures", [](int n, httplib::Response& response) {
              const std::string& body = n % 2 == 0 ? OversizedJpeg() : FittingJpeg();
              response.set_content_provider(body.size(), "image/jpeg",
                                            [&body](size_t offset, size_t length, httplib::DataSink& sink) {
                                                const size_t slice = std::min<size_t>(length, 64 * 1024);
                                                return sink.write(body.data() + offset, slice);
                                            });
          }) {}
};

void BM_ThirtyTwoLargeJpegBodies(benchmark::State& state) {
    const double oversizedMegabytes = static_cast<double>(OversizedJpeg().size()) / 1e6;
    const double fittingMegabytes = static_cast<double>(FittingJpeg().size()) / 1e6;
    JpegServer server;
    std::string folderPattern = (std::filesystem::temp_directory_path() / "fe-bench-jpegs-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(folderPattern.data()) != nullptr ? folderPattern : "";
    ResetPeakResident();
    FetchRun run;
    for (auto _ : state) {
        run = FetchAll([&server](int n) { return server.Url(n); }, folder);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    const double peak = PeakResidentMegabytes();
    state.counters["arrived"] = run.arrived;
    state.counters["refused"] = run.refused;
    state.counters["peak_RSS_MB"] = peak;
    state.counters["longest_frame_ms"] = run.longestFrame * 1000.0;
    std::printf("pictures large_jpeg bodies=%d oversized_MB=%.1f fitting_MB=%.1f arrived=%d refused=%d "
                "peak_RSS_MB=%.1f longest_frame_ms=%.2f frames=%d all_done_s=%.2f\n",
                kIcons, oversizedMegabytes, fittingMegabytes, run.arrived, run.refused, peak,
                run.longestFrame * 1000.0, run.frames, run.seconds);
}
BENCHMARK(BM_ThirtyTwoLargeJpegBodies)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
