#include "TestPictures.h"
#include "TestPump.h"
#include "TestServer.h"

#include "engine/headless/HeadlessHost.h"
#include "engine/http/HttpImageFetcher.h"
#include "engine/http/PictureDecoder.h"
#include "engine/http_curl/CurlHttpClient.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

const PictureBox kWhole{};

// What one load did, in order: "target WxH", "downloaded", "failed: ...".
struct Recorder {
    std::vector<std::string> events;
    Picture picture;

    ImageFetcher::Target Target() {
        return [this](const std::shared_ptr<const Picture>& p) {
            ASSERT_NE(p, nullptr); // and never read through a null picture
            picture = *p;
            events.push_back("target " + std::to_string(p->width) + "x" + std::to_string(p->height));
        };
    }
    ImageFetcher::Downloaded Downloaded() {
        return [this] { events.push_back("downloaded"); };
    }
    ImageFetcher::Failed Failed() {
        return [this](const std::string& error) { events.push_back("failed: " + error); };
    }
};

class HttpImageFetcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() /
                   ("fe_images_" + std::to_string(getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        fetcher = std::make_unique<HttpImageFetcher>(client, m_folder / "cache");
        server.SetFile("icon.png", TestPictures::EncodePng(m_gradient));
        server.SetFile("icon.jpg", TestPictures::EncodeJpeg(m_gradient), "image/jpeg");
    }
    void TearDown() override {
        fetcher.reset();
        std::filesystem::remove_all(m_folder);
    }

    bool Wait(const std::shared_ptr<ImageRequest>& request) {
        return PumpUntil(
            [this] {
                fetcher->Pump();
                client->Pump();
            },
            [&] { return request->done(); });
    }
    std::vector<std::string> CacheFiles() const {
        std::vector<std::string> names;
        if (std::filesystem::exists(m_folder / "cache")) {
            for (const auto& entry : std::filesystem::directory_iterator(m_folder / "cache")) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    TestServer server;
    std::shared_ptr<CurlHttpClient> client = std::make_shared<CurlHttpClient>();
    std::unique_ptr<HttpImageFetcher> fetcher;
    std::filesystem::path m_folder;
    Picture m_gradient = TestPictures::Gradient(6, 4);
};

TEST_F(HttpImageFetcherTest, DecodesPngAndJpegIntoTheTargetThenReportsDownloaded) {
    struct Case {
        std::string file;
        int tolerance; // JPEG is lossy
    };
    for (const Case& c : {Case{"icon.png", 0}, Case{"icon.jpg", 40}}) {
        SCOPED_TRACE(c.file);
        Recorder recorder;
        auto request = fetcher->Fetch(server.Url("/files/" + c.file), kWhole, recorder.Target(),
                                      recorder.Downloaded(), recorder.Failed());
        EXPECT_TRUE(recorder.events.empty()) << "nothing is delivered inside Fetch";
        ASSERT_TRUE(Wait(request));
        EXPECT_TRUE(request->succeeded()) << request->error();
        EXPECT_FALSE(request->fromCache());
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"target 6x4", "downloaded"}));
        ASSERT_TRUE(recorder.picture.valid());
        for (std::size_t i = 0; i < m_gradient.rgba.size(); ++i) {
            // JPEG has no alpha: it comes back opaque.
            const int expected = (c.tolerance > 0 && i % 4 == 3) ? 255 : m_gradient.rgba[i];
            EXPECT_NEAR(recorder.picture.rgba[i], expected, c.tolerance) << "byte " << i;
        }
    }
}

TEST_F(HttpImageFetcherTest, CacheFileIsNamedByAHashOfTheAddressOnly) {
    server.SetFile("com.a.game_3", TestPictures::EncodePng(m_gradient));
    const std::string url = server.Url("/files/com.a.game_3?folder=../../etc");
    Recorder recorder;
    auto request = fetcher->Fetch(url, kWhole, recorder.Target(), recorder.Downloaded(), recorder.Failed());
    ASSERT_TRUE(Wait(request));
    ASSERT_TRUE(request->succeeded()) << request->error();
    const auto files = CacheFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0], std::regex("[0-9a-f]{16}\\.pic")));
    EXPECT_EQ(files[0], ImageDiskCache::FileNameFor(url));
    // Hex digits alone may occur in the hash by chance; the address never does.
    for (const char* part : {"game", "etc", "..", "files", "127.0"}) {
        EXPECT_EQ(files[0].find(part), std::string::npos) << part;
    }
}

TEST_F(HttpImageFetcherTest, CacheHitNeedsNoNetwork) {
    const std::string url = server.Url("/files/icon.png");
    auto first = fetcher->Fetch(url, kWhole, ImageFetcher::Target{});
    ASSERT_TRUE(Wait(first));
    ASSERT_TRUE(first->succeeded());
    EXPECT_EQ(server.Hits("/files/icon.png"), 1);
    server.Stop();

    // A new fetcher on the same folder: a later run of the game.
    fetcher = std::make_unique<HttpImageFetcher>(client, m_folder / "cache");
    Recorder recorder;
    auto second = fetcher->Fetch(url, kWhole, recorder.Target(), recorder.Downloaded(), recorder.Failed());
    ASSERT_TRUE(Wait(second));
    EXPECT_TRUE(second->succeeded()) << second->error();
    EXPECT_TRUE(second->fromCache());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"target 6x4", "downloaded"}));
    EXPECT_EQ(recorder.picture.rgba, m_gradient.rgba);
    EXPECT_EQ(server.Hits("/files/icon.png"), 1);
}

TEST_F(HttpImageFetcherTest, DamagedCacheFileIsFetchedAgainAndReplaced) {
    const std::string url = server.Url("/files/icon.png");
    const std::string png = TestPictures::EncodePng(m_gradient);
    struct Case {
        std::string name;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"garbage", "not a cache file at all"},
        {"empty", ""},
        {"valid header, bad picture",
         "FEPIC1\n" + std::to_string(url.size()) + "\n" + url + "\x89PNG\r\n\x1a\nxx"},
        {"truncated picture",
         "FEPIC1\n" + std::to_string(url.size()) + "\n" + url + png.substr(0, png.size() / 2)},
        {"written for another address", "FEPIC1\n5\nhttp:" + png},
    };
    int expectedHits = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a later run of the game: nothing of the last one is in memory.
        fetcher = std::make_unique<HttpImageFetcher>(client, m_folder / "cache");
        std::filesystem::create_directories(m_folder / "cache");
        std::ofstream(m_folder / "cache" / ImageDiskCache::FileNameFor(url), std::ios::binary) << c.content;
        Recorder recorder;
        auto request =
            fetcher->Fetch(url, kWhole, recorder.Target(), recorder.Downloaded(), recorder.Failed());
        ASSERT_TRUE(Wait(request));
        EXPECT_TRUE(request->succeeded()) << request->error();
        EXPECT_FALSE(request->fromCache());
        EXPECT_EQ(server.Hits("/files/icon.png"), ++expectedHits);
        EXPECT_EQ(recorder.picture.rgba, m_gradient.rgba);
        EXPECT_EQ(fetcher->cache().Read(url), png) << "the cache holds the fresh file again";
    }
}

TEST_F(HttpImageFetcherTest, BadAnswersFailWithoutTouchingTheTargetOrTheCache) {
    const std::string png = TestPictures::EncodePng(m_gradient);
    // Headers that declare more pixels than an icon ever has; the bodies are small.
    std::string hugePng = png;
    for (int offset : {16, 20}) { // IHDR width and height, big-endian
        hugePng[offset] = 0;
        hugePng[offset + 1] = 0;
        hugePng[offset + 2] = static_cast<char>(8000 >> 8);
        hugePng[offset + 3] = static_cast<char>(8000 & 0xFF);
    }
    std::string hugeJpeg = TestPictures::EncodeJpeg(m_gradient);
    const std::size_t frame = hugeJpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    for (std::size_t offset : {frame + 5, frame + 7}) { // frame height and width, big-endian
        hugeJpeg[offset] = static_cast<char>(60000 >> 8);
        hugeJpeg[offset + 1] = static_cast<char>(60000 & 0xFF);
    }
    std::string hugeHuffman = TestPictures::EncodeJpeg(m_gradient);
    const std::size_t table = hugeHuffman.find("\xFF\xC4");
    ASSERT_NE(table, std::string::npos);
    for (std::size_t i = 0; i < 16; ++i) { // the sixteen code counts, after the length and the table id
        hugeHuffman[table + 5 + i] = '\x20';
    }
    struct Case {
        std::string name;
        std::string body; // empty: not served (404)
        std::string error;
    };
    const std::vector<Case> cases = {
        {"text", "<html>sorry</html>", "not a PNG or JPEG"},
        {"gif", std::string("GIF89a\x01\x00\x01\x00", 10), "not a PNG or JPEG"},
        {"png signature only", png.substr(0, 8), "unreadable picture"},
        {"truncated png", png.substr(0, png.size() / 2), "undecodable picture"},
        {"truncated jpeg", TestPictures::EncodeJpeg(m_gradient).substr(0, 40), "picture"},
        {"png declaring too many pixels", hugePng, "picture too large: 8000x8000"},
        {"jpeg declaring too large a side", hugeJpeg, "picture too large: 60000x60000"},
        {"jpeg with Huffman code counts over 256", hugeHuffman, "unreadable picture"},
        {"absent", "", "HTTP 404"},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.name);
        const std::string file = "bad" + std::to_string(n);
        if (!c.body.empty()) {
            server.SetFile(file, c.body);
        }
        Recorder recorder;
        Log::Clear();
        auto request = fetcher->Fetch(server.Url("/files/" + file), kWhole, recorder.Target(),
                                      recorder.Downloaded(), recorder.Failed());
        ASSERT_TRUE(Wait(request));
        EXPECT_EQ(request->state(), ImageRequest::State::Failed);
        // A body that is no picture is refused in the log; a network failure is the caller's to tell.
        EXPECT_EQ(Log::Contains("Image fetcher: refused " + request->url() + ": " + request->error()),
                  !c.body.empty());
        ASSERT_EQ(recorder.events.size(), 1u);
        EXPECT_EQ(recorder.events[0].rfind("failed: ", 0), 0u) << recorder.events[0];
        EXPECT_NE(recorder.events[0].find(c.error), std::string::npos) << recorder.events[0];
        EXPECT_EQ(request->error(), recorder.events[0].substr(8));
    }
    EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(HttpImageFetcherTest, CancelledOrAbandonedLoadsCallNothing) {
    Recorder recorder;
    server.SetFile("other.png", TestPictures::EncodePng(m_gradient));
    auto cancelledEarly = fetcher->Fetch(server.Url("/files/icon.png"), kWhole, recorder.Target(),
                                         recorder.Downloaded(), recorder.Failed());
    auto cancelledLate = fetcher->Fetch(server.Url("/files/other.png"), kWhole, recorder.Target(),
                                        recorder.Downloaded(), recorder.Failed());
    cancelledEarly->Cancel();
    fetcher->Pump(); // the late one is now on its way: looked up on disk
    cancelledLate->Cancel();
    // A third load that the fetcher is destroyed under: its transfer must not call into freed memory.
    fetcher->Fetch(server.Url("/slow"), kWhole, recorder.Target(), recorder.Downloaded(), recorder.Failed());
    fetcher->Pump();
    ASSERT_TRUE(PumpUntil(
        [this] {
            fetcher->Pump();
            client->Pump();
        },
        [this] { return server.Hits("/slow") == 1; }));
    fetcher->Pump();
    EXPECT_EQ(fetcher->pending(), 1u);
    fetcher.reset();
    server.Release();
    for (int i = 0; i < 50; ++i) {
        client->Pump();
    }
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(client->pending(), 0u);
    EXPECT_TRUE(cancelledEarly->cancelled());
    EXPECT_TRUE(cancelledLate->cancelled());
}

TEST_F(HttpImageFetcherTest, ReadsFileAddressesAndWorksWithoutACache) {
    std::filesystem::create_directories(m_folder / "assets");
    std::ofstream(m_folder / "assets" / "icon.png", std::ios::binary) << TestPictures::EncodePng(m_gradient);
    for (int run = 0; run < 2; ++run) {
        fetcher = std::make_unique<HttpImageFetcher>(client, std::filesystem::path());
        EXPECT_FALSE(fetcher->cache().enabled());
        Recorder recorder;
        auto request = fetcher->Fetch("file://" + (m_folder / "assets" / "icon.png").string(), kWhole,
                                      recorder.Target(), recorder.Downloaded(), recorder.Failed());
        ASSERT_TRUE(Wait(request));
        EXPECT_TRUE(request->succeeded()) << request->error();
        EXPECT_FALSE(request->fromCache());
        EXPECT_EQ(recorder.picture.rgba, m_gradient.rgba);
    }
    EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(HttpImageFetcherTest, LoadsIntoAUiImageAndSkipsAnImageThatIsGone) {
    HeadlessHost host;
    Image* kept = host.runtime().CreateObject("Sprite 0").Add<Image>();
    SceneObject& doomedObject = host.runtime().CreateObject("Sprite 1");
    Image* doomed = doomedObject.Add<Image>();
    std::vector<std::string> events;
    auto keptLoad = fetcher->Fetch(
        server.Url("/files/icon.png"), kWhole, Ref<Image>(kept), [&] { events.push_back("kept downloaded"); },
        [&](const std::string& e) { events.push_back("kept failed " + e); });
    auto doomedLoad = fetcher->Fetch(
        server.Url("/files/icon.jpg"), kWhole, Ref<Image>(doomed),
        [&] { events.push_back("doomed downloaded"); },
        [&](const std::string& e) { events.push_back("doomed failed " + e); });
    host.runtime().DestroyNow(doomedObject);
    ASSERT_TRUE(Wait(keptLoad));
    ASSERT_TRUE(Wait(doomedLoad));
    EXPECT_EQ(events, (std::vector<std::string>{"kept downloaded"}));
    ASSERT_TRUE(kept->HasPicture());
    EXPECT_EQ(kept->picture->rgba, m_gradient.rgba);
}

// The frame never waits for a decode: while a picture decodes (here held up until the test lets it go),
// every pump returns at once and the load stays pending; the picture arrives in a pump after the decode
// ended, and the decode ran on another thread.
TEST_F(HttpImageFetcherTest, DecodingNeverHoldsUpAPump) {
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        bool open = false;
        std::thread::id thread;
    };
    auto gate = std::make_shared<Gate>();
    fetcher = std::make_unique<HttpImageFetcher>(
        client, m_folder / "cache", HttpImageFetcher::kDefaultMemoryBudget,
        [gate](std::string_view bytes, PictureBox box, Picture& out, std::string& error) {
            std::unique_lock lock(gate->mutex);
            gate->entered = true;
            gate->thread = std::this_thread::get_id();
            gate->changed.notify_all();
            // Bounded, so that a fetcher that decodes inside its pump fails the test instead of hanging it;
            // long, so that a busy machine's slow pumps below never see the decode let go by the bound.
            gate->changed.wait_for(lock, std::chrono::seconds(120), [&] { return gate->open; });
            lock.unlock();
            return PictureDecoder::Decode(bytes, box, out, error);
        });
    Recorder recorder;
    auto request = fetcher->Fetch(server.Url("/files/icon.png"), kWhole, recorder.Target(),
                                  recorder.Downloaded(), recorder.Failed());
    const auto entered = [&] {
        std::lock_guard lock(gate->mutex);
        return gate->entered;
    };
    ASSERT_TRUE(PumpUntil(
        [this] {
            fetcher->Pump();
            client->Pump();
        },
        entered));
    // A pump that decoded itself would have finished the load by now (the gate lets a held decode go
    // after its bound); how long a pump takes is bench_pictures' to measure.
    for (int pump = 0; pump < 20; ++pump) {
        fetcher->Pump();
        client->Pump();
        EXPECT_FALSE(request->done());
        EXPECT_TRUE(recorder.events.empty());
    }
    {
        std::lock_guard lock(gate->mutex);
        gate->open = true;
        EXPECT_NE(gate->thread, std::this_thread::get_id());
    }
    gate->changed.notify_all();
    ASSERT_TRUE(Wait(request));
    EXPECT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"target 6x4", "downloaded"}));
}

TEST_F(HttpImageFetcherTest, PicturesArriveScaledToTheirBoxAndSharedFromMemory) {
    server.SetFile("wide.png", TestPictures::EncodePng(TestPictures::Gradient(600, 300)));
    const std::string url = server.Url("/files/wide.png");
    Recorder icon;
    auto first = fetcher->Fetch(url, {140, 140}, icon.Target(), icon.Downloaded(), icon.Failed());
    ASSERT_TRUE(Wait(first));
    EXPECT_EQ(icon.events, (std::vector<std::string>{"target 140x70", "downloaded"}));
    EXPECT_EQ(fetcher->memory().bytes(), std::size_t{140} * 70 * 4);
    EXPECT_EQ(fetcher->cache().Read(url), TestPictures::EncodePng(TestPictures::Gradient(600, 300)))
        << "the disk keeps the file as it came";

    // The same address for a larger box is a picture of its own, from the disk.
    Recorder large;
    auto second = fetcher->Fetch(url, {300, 300}, large.Target(), large.Downloaded(), large.Failed());
    ASSERT_TRUE(Wait(second));
    EXPECT_EQ(large.events, (std::vector<std::string>{"target 300x150", "downloaded"}));
    EXPECT_TRUE(second->fromCache());

    // Again for the icon: the very picture already in memory, without the disk.
    std::filesystem::remove_all(m_folder / "cache");
    Recorder again;
    auto third = fetcher->Fetch(url, {140, 140}, again.Target(), again.Downloaded(), again.Failed());
    ASSERT_TRUE(Wait(third));
    EXPECT_TRUE(third->fromCache());
    EXPECT_EQ(server.Hits("/files/wide.png"), 1);
    ASSERT_EQ(again.events.size(), 2u);
    EXPECT_EQ(again.picture.rgba, icon.picture.rgba);
}

// Decoded pictures stay under the budget: the least recently used one is dropped from memory (a later
// load of it needs the disk or the network again), the rest stay.
TEST_F(HttpImageFetcherTest, TheMemoryBudgetDropsTheLeastRecentlyUsedPicture) {
    const std::size_t pictureBytes = std::size_t{100} * 100 * 4;
    // Bodies count too: a small body limit leaves the pictures room while one arrives.
    fetcher = std::make_unique<HttpImageFetcher>(client, std::filesystem::path(), pictureBytes * 5 / 2,
                                                 HttpImageFetcher::Decoder{},
                                                 HttpImageFetcher::kDecodeThreads, pictureBytes / 2);
    for (const char* name : {"a", "b", "c"}) {
        server.SetFile(std::string(name) + ".png", TestPictures::EncodePng(TestPictures::Gradient(100, 100)));
    }
    const auto load = [&](const char* name) {
        auto request = fetcher->Fetch(server.Url("/files/" + std::string(name) + ".png"), kWhole,
                                      ImageFetcher::Target{});
        EXPECT_TRUE(Wait(request));
        EXPECT_TRUE(request->succeeded()) << name << ": " << request->error();
        EXPECT_LE(fetcher->memory().bytes(), fetcher->memory().budget());
        return request->fromCache();
    };
    const auto hits = [&](const char* name) { return server.Hits("/files/" + std::string(name) + ".png"); };
    EXPECT_FALSE(load("a"));
    EXPECT_FALSE(load("b"));
    EXPECT_TRUE(load("a")) << "a and b both fit";
    EXPECT_FALSE(load("c")); // over the budget: b, the least recently used, goes
    EXPECT_EQ(fetcher->memory().size(), 2u);
    EXPECT_TRUE(load("a"));
    EXPECT_TRUE(load("c"));
    EXPECT_EQ(hits("a"), 1);
    EXPECT_EQ(hits("c"), 1);
    EXPECT_FALSE(load("b")) << "b was dropped: fetched again";
    EXPECT_EQ(hits("b"), 2);

    // A picture larger than the whole budget is refused before it is decoded, and never kept.
    server.SetFile("big.png", TestPictures::EncodePng(TestPictures::Gradient(200, 200)));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        auto request = fetcher->Fetch(server.Url("/files/big.png"), kWhole, ImageFetcher::Target{});
        ASSERT_TRUE(Wait(request));
        EXPECT_FALSE(request->succeeded());
        EXPECT_NE(request->error().find("picture too large to decode: 200x200"), std::string::npos)
            << request->error();
        EXPECT_EQ(hits("big"), attempt);
    }
    EXPECT_LE(fetcher->peakHeldBytes(), fetcher->memoryBudget());
}

} // namespace

namespace {

int RefusalLines() {
    int count = 0;
    for (const Log::Line& line : Log::Lines()) {
        count += line.text.find("Image fetcher: refused") != std::string::npos ? 1 : 0;
    }
    return count;
}

// A picture whose PNG is about as large as its pixels: noise does not compress.
std::string NoisePng(int side, std::uint32_t seed) {
    Picture noise(side, side);
    for (std::uint8_t& byte : noise.rgba) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    return TestPictures::EncodePng(noise);
}

// A body past the limit is not read to its end: the transfer stops there, whether the server announced
// the length or not, with one log line; the load fails, nothing is cached and nothing stays held.
TEST_F(HttpImageFetcherTest, ABodyOverTheLimitStopsItsTransferWithOneLogLine) {
    const std::size_t limit = HttpImageFetcher::kMaxBodyBytes;
    EXPECT_EQ(fetcher->maxBodyBytes(), std::size_t{4} * 1024 * 1024);
    std::string padded = TestPictures::EncodePng(m_gradient);
    padded.resize(limit + 1, '\0'); // the same picture with its body one byte past the limit
    server.SetFile("padded.png", padded);
    server.SetFile("at-the-limit.png", [&] {
        std::string png = TestPictures::EncodePng(m_gradient);
        png.resize(limit, '\0'); // trailing bytes after the last chunk are no part of the picture
        return png;
    }());
    struct Case {
        std::string name;
        std::string path;
        bool succeeds;
    };
    const std::vector<Case> cases = {
        {"announced length one byte over", "/files/padded.png", false},
        {"no length, endless", "/endless", false},
        {"exactly at the limit", "/files/at-the-limit.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        Recorder recorder;
        auto request = fetcher->Fetch(server.Url(c.path), kWhole, recorder.Target(), recorder.Downloaded(),
                                      recorder.Failed());
        ASSERT_TRUE(Wait(request));
        if (c.succeeds) {
            EXPECT_TRUE(request->succeeded()) << request->error();
            EXPECT_EQ(RefusalLines(), 0);
            continue;
        }
        EXPECT_EQ(request->state(), ImageRequest::State::Failed);
        EXPECT_EQ(request->error(), "body larger than " + std::to_string(limit) + " bytes");
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"failed: " + request->error()}));
        EXPECT_EQ(RefusalLines(), 1);
        EXPECT_TRUE(Log::Contains("Image fetcher: refused " + request->url() + ": " + request->error()));
        EXPECT_FALSE(fetcher->cache().Read(request->url()).has_value());
        EXPECT_EQ(fetcher->heldBytes(), fetcher->memory().bytes()) << "no body is held any more";
    }
    // The endless body stopped near the limit, not at its end (the sockets' buffers take some more).
    EXPECT_LT(server.EndlessBytesSent(), 16 * limit);
    ASSERT_TRUE(PumpUntil([this] { client->Pump(); }, [this] { return client->pending() == 0; }));
}

// However many large bodies arrive at once, what the downloads hold stays under the budget, by the
// fetcher's own accounting: each transfer reserves a whole body before it starts, so with room for four
// bodies only four requests ever reach the server at a time, and the rest wait their turn.
TEST_F(HttpImageFetcherTest, ManyLargeBodiesAtOnceNeverHoldMoreThanTheBudget) {
    constexpr std::size_t kBody = std::size_t{1} * 1024 * 1024;
    constexpr int kLoads = 12;
    constexpr int kAtOnce = 4;
    fetcher = std::make_unique<HttpImageFetcher>(client, m_folder / "cache", kAtOnce * kBody,
                                                 HttpImageFetcher::Decoder{},
                                                 HttpImageFetcher::kDecodeThreads, kBody);
    std::vector<std::shared_ptr<ImageRequest>> requests;
    std::size_t largestBody = 0;
    for (int n = 0; n < kLoads; ++n) {
        const std::string png = NoisePng(400, static_cast<std::uint32_t>(n + 1)); // about 640 KB
        largestBody = std::max(largestBody, png.size());
        server.SetFile("noise" + std::to_string(n) + ".png", png);
        requests.push_back(fetcher->Fetch(server.Url("/held/noise" + std::to_string(n) + ".png"),
                                          PictureBox{140, 140}, ImageFetcher::Target{}));
    }
    ASSERT_LE(largestBody, kBody);
    ASSERT_GT(largestBody * kLoads, fetcher->memoryBudget()) << "the bodies together would not fit";
    const auto pump = [this] {
        fetcher->Pump();
        client->Pump();
        ASSERT_LE(fetcher->heldBytes(), fetcher->memoryBudget());
    };
    ASSERT_TRUE(PumpUntil(pump, [&] { return server.HeldArrivals() >= kAtOnce; }));
    for (int n = 0; n < 50; ++n) {
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(server.HeldArrivals(), kAtOnce) << "a fifth body was started without room for it";
    EXPECT_EQ(fetcher->heldBytes(), kAtOnce * kBody) << "every transfer reserves a whole body";

    const auto finished = [&] {
        return static_cast<int>(
            std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r->done(); }));
    };
    for (int n = 1; n <= kLoads; ++n) {
        server.Admit(1);
        ASSERT_TRUE(PumpUntil(pump, [&] { return finished() >= n; })) << n;
        EXPECT_LE(server.HeldArrivals(), n + kAtOnce);
    }
    for (const auto& request : requests) {
        EXPECT_TRUE(request->succeeded()) << request->url() << ": " << request->error();
    }
    EXPECT_EQ(server.HeldArrivals(), kLoads);
    EXPECT_EQ(fetcher->peakHeldBytes(), kAtOnce * kBody);
    EXPECT_EQ(fetcher->heldBytes(), fetcher->memory().bytes()) << "only decoded pictures are left";
    EXPECT_GT(fetcher->memory().size(), 0u);
}

// A body waiting for its decode still counts: while the decode is held up, the body's size is part of
// what the fetcher holds, and it goes back when the decode ends.
TEST_F(HttpImageFetcherTest, ABodyCountsUntilItsDecodeEnds) {
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        bool open = false;
    };
    auto gate = std::make_shared<Gate>();
    fetcher = std::make_unique<HttpImageFetcher>(
        client, std::filesystem::path(), HttpImageFetcher::kDefaultMemoryBudget,
        [gate](std::string_view bytes, PictureBox box, Picture& out, std::string& error) {
            std::unique_lock lock(gate->mutex);
            gate->entered = true;
            gate->changed.notify_all();
            gate->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate->open; });
            lock.unlock();
            return PictureDecoder::Decode(bytes, box, out, error);
        });
    const std::string png = NoisePng(300, 7);
    server.SetFile("noise.png", png);
    auto request =
        fetcher->Fetch(server.Url("/files/noise.png"), PictureBox{100, 100}, ImageFetcher::Target{});
    ASSERT_TRUE(PumpUntil(
        [this] {
            fetcher->Pump();
            client->Pump();
        },
        [&] {
            std::lock_guard lock(gate->mutex);
            return gate->entered;
        }));
    EXPECT_GE(fetcher->heldBytes(), png.size());
    EXPECT_LE(fetcher->heldBytes(), fetcher->maxBodyBytes());
    {
        std::lock_guard lock(gate->mutex);
        gate->open = true;
    }
    gate->changed.notify_all();
    ASSERT_TRUE(Wait(request));
    EXPECT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(fetcher->heldBytes(), std::size_t{100} * 100 * 4);
}

// What stands in a picture file's place on disk cannot make a load read too much or wait: a file padded
// past the body limit is refused before it is read, a FIFO is not waited on, a directory or a link is
// not followed. Each is fetched again and replaced by the fresh file.
TEST_F(HttpImageFetcherTest, ACachedFileThatIsTooLargeOrNotAFileIsRefusedAndFetchedAgain) {
    const std::string url = server.Url("/files/icon.png");
    const std::string png = TestPictures::EncodePng(m_gradient);
    const std::string entry = "FEPIC1\n" + std::to_string(url.size()) + "\n" + url + png;
    const std::filesystem::path cache = m_folder / "cache";
    const std::filesystem::path file = cache / ImageDiskCache::FileNameFor(url);
    struct Case {
        std::string name;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"padded past the body limit",
         [&] {
             std::ofstream out(file, std::ios::binary);
             out << entry << std::string(HttpImageFetcher::kMaxBodyBytes + 1, '\0');
         }},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
        {"a directory", [&] { std::filesystem::create_directory(file); }},
        {"a link to a good file elsewhere",
         [&] {
             std::ofstream(m_folder / "elsewhere.pic", std::ios::binary) << entry;
             std::filesystem::create_symlink(m_folder / "elsewhere.pic", file);
         }},
    };
    int expectedHits = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a later run of the game.
        fetcher = std::make_unique<HttpImageFetcher>(client, cache);
        std::filesystem::remove_all(file);
        c.make();
        Recorder recorder;
        auto request =
            fetcher->Fetch(url, kWhole, recorder.Target(), recorder.Downloaded(), recorder.Failed());
        ASSERT_TRUE(Wait(request));
        EXPECT_TRUE(request->succeeded()) << request->error();
        EXPECT_FALSE(request->fromCache());
        EXPECT_EQ(server.Hits("/files/icon.png"), ++expectedHits);
        EXPECT_EQ(recorder.picture.rgba, m_gradient.rgba);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
        EXPECT_EQ(fetcher->cache().Read(url), png) << "the cache holds the fresh file again";
    }
}

// The disk cache stays under its bound across sessions: each new picture pushes out the least recently
// used ones (a picture read from the disk counts as used), and a dropped one is fetched again.
TEST_F(HttpImageFetcherTest, TheDiskCacheKeepsUnderItsBoundDroppingTheLeastRecentlyUsed) {
    std::vector<std::string> names;
    std::uintmax_t bound = 0;
    for (int n = 0; n < 5; ++n) {
        names.push_back("p" + std::to_string(n) + ".png");
        // About one size for all: noise of one side, and addresses of one length.
        server.SetFile(names.back(), NoisePng(64, static_cast<std::uint32_t>(100 + n)));
    }
    const auto session = [&](const std::string& name) {
        // A later run of the game each time: nothing in memory.
        fetcher = std::make_unique<HttpImageFetcher>(
            client, m_folder / "cache", HttpImageFetcher::kDefaultMemoryBudget, HttpImageFetcher::Decoder{},
            HttpImageFetcher::kDecodeThreads, HttpImageFetcher::kMaxBodyBytes, bound);
        auto request = fetcher->Fetch(server.Url("/files/" + name), kWhole, ImageFetcher::Target{});
        EXPECT_TRUE(Wait(request));
        EXPECT_TRUE(request->succeeded()) << name << ": " << request->error();
        EXPECT_LE(fetcher->cache().TotalBytes(), bound);
        return request->fromCache();
    };
    // The size of one file, from an unbounded first session.
    fetcher = std::make_unique<HttpImageFetcher>(client, m_folder / "cache");
    ASSERT_TRUE(Wait(fetcher->Fetch(server.Url("/files/" + names[0]), kWhole, ImageFetcher::Target{})));
    const std::uintmax_t fileBytes = fetcher->cache().TotalBytes();
    ASSERT_GT(fileBytes, 64u * 64u * 4u);
    bound = fileBytes * 7 / 2; // room for three files, whose sizes differ by a few bytes

    struct Step {
        int picture;
        bool fromDisk;
    };
    const std::vector<Step> steps = {
        {1, false}, {2, false},                        // 0, 1, 2 on disk
        {0, true},                                     // 0 used again: 1 is now the oldest
        {3, false},                                    // 1 goes
        {0, true},  {2, true},  {3, true}, {1, false}, // dropped, so fetched again; 0 goes
        {4, false},                                    // 2 goes
        {3, true},  {1, true},  {4, true}, {0, false},
    };
    for (std::size_t n = 0; n < steps.size(); ++n) {
        SCOPED_TRACE("step " + std::to_string(n) + ": picture " + std::to_string(steps[n].picture));
        EXPECT_EQ(session(names[static_cast<std::size_t>(steps[n].picture)]), steps[n].fromDisk);
    }
    EXPECT_EQ(CacheFiles().size(), 3u);
}

} // namespace
