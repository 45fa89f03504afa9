#include "TestPictures.h"
#include "TestPump.h"
#include "TestServer.h"

#include "engine/headless/HeadlessHost.h"
#include "engine/http/CurlHttpClient.h"
#include "engine/http/HttpImageFetcher.h"
#include "platform/Runtime.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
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
    for (const char* part : {"game", "etc", "..", "files", "127"}) {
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
        auto request = fetcher->Fetch(server.Url("/files/" + file), kWhole, recorder.Target(),
                                      recorder.Downloaded(), recorder.Failed());
        ASSERT_TRUE(Wait(request));
        EXPECT_EQ(request->state(), ImageRequest::State::Failed);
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

} // namespace
