/*
 * Runs the HTTP client against a local test server, local files and a refused port, and checks
 * results, limits and callback timing. Get only hands back a request handle; the transfer moves
 * on, completes and calls back while the test calls Pump, which Wait does until the handle is
 * done. Routes such as /slow hold their answer until the server is released, which lets a test
 * look at a transfer that is still under way. The tests also cover who owns a request: dropping
 * the handle, cancelling it or destroying the client each ends it without a callback.
 */
#include "TestPump.h"
#include "TestServer.h"

#include "engine/http_curl/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A port on 127.0.0.1 that is bound but not listening: connecting to it is refused at once, and no other
// program can take it while the socket is held.
class RefusingPort {
public:
    RefusingPort() {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, which getsockname then reads back.
        address.sin_port = 0;
        if (bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            // A constructor cannot use the ASSERT macros, which return a value-less result, so the
            // failure is recorded and construction goes on.
            ADD_FAILURE() << "cannot bind a local port";
        }
        socklen_t length = sizeof address;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~RefusingPort() { close(m_fd); }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

// The server is declared before the client, so members are destroyed in the reverse order and the
// client goes while the server is still there.
class CurlHttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running in parallel out of each other's folders.
        m_folder = std::filesystem::temp_directory_path() /
                   ("fe_http_" + std::to_string(getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // any test reads it. There is no line break, so the body is exactly "7".
        std::ofstream(m_folder / "promo settings.txt") << "7";
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    bool Wait(const std::shared_ptr<HttpRequest>& request) {
        return PumpUntil([this] { client.Pump(); }, [&] { return request->done(); });
    }
    std::string FileUrl(const std::string& name) const {
        // A space in the folder or file name must be percent-encoded in a file:// address.
        std::string path = (m_folder / name).string();
        std::string encoded;
        for (char c : path) {
            encoded += c == ' ' ? std::string("%20") : std::string(1, c);
        }
        return "file://" + encoded;
    }

    TestServer server;
    CurlHttpClient client;
    std::filesystem::path m_folder;
};

TEST_F(CurlHttpClientTest, OutcomeOfEachKindOfAnswer) {
    // Has to outlive the loop below, since the port is refused for certain only while this socket
    // holds it.
    RefusingPort refusing;
    struct Case {
        std::string name;
        std::string url;
        HttpOptions options;
        bool succeeded;
        // 0 where no HTTP answer came, as for files, a refused connection or a bad address. A
        // redirect that is not followed to its end keeps its 302.
        long status;
        std::string body;  // exact, when succeeded
        std::string error; // contained, when failed
    };
    HttpOptions small;
    // A quarter of the 4096 bytes that /big sends, so the same address succeeds with the default
    // options and fails with these.
    small.maxBodyBytes = 1024;
    HttpOptions noRedirects;
    noRedirects.maxRedirects = 0;
    // Error texts are matched as fragments, so "onnect" fits both "Connect" and "connect".
    const std::vector<Case> cases = {
        {"settings text", server.Url("/settings"), {}, true, 200, "10\n", ""},
        {"list", server.Url("/list"), {}, true, 200, TestServer::kList, ""},
        {"redirect followed", server.Url("/redirect"), {}, true, 200, "10\n", ""},
        {"redirect not allowed", server.Url("/redirect"), noRedirects, false, 302, "", "redirect"},
        {"redirect loop", server.Url("/loop"), {}, false, 302, "", "redirect"},
        {"redirect to a local file", server.Url("/to-file"), {}, false, 302, "", "file"},
        {"not found", server.Url("/missing"), {}, false, 404, "", "HTTP 404"},
        {"server error", server.Url("/broken"), {}, false, 500, "", "HTTP 500"},
        {"body within limit", server.Url("/big"), {}, true, 200, std::string(4096, 'x'), ""},
        {"announced body over limit", server.Url("/big"), small, false, 200, "", "body larger than 1024"},
        {"streamed body over limit", server.Url("/big-chunked"), small, false, 200, "",
         "body larger than 1024"},
        {"connection refused",
         "http://127.0.0.1:" + std::to_string(refusing.port()) + "/settings",
         {},
         false,
         0,
         "",
         "onnect"},
        {"file", FileUrl("promo settings.txt"), {}, true, 0, "7", ""},
        {"missing file", FileUrl("absent.txt"), {}, false, 0, "", "file"},
        {"other scheme", "ftp://127.0.0.1/settings", {}, false, 0, "", "ftp"},
        {"empty address", "", {}, false, 0, "", "empty address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = client.Get(c.url, c.options);
        // Holds for the empty address too, which could be rejected at once: failures also wait for
        // a pump.
        EXPECT_FALSE(request->done()) << "nothing completes inside Get";
        ASSERT_TRUE(Wait(request));
        EXPECT_EQ(request->succeeded(), c.succeeded) << request->error();
        EXPECT_EQ(request->status(), c.status);
        if (c.succeeded) {
            EXPECT_EQ(request->body(), c.body);
            EXPECT_TRUE(request->error().empty());
        } else {
            EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
        }
    }
    EXPECT_EQ(client.pending(), 0u);
}

// A caller may budget a transfer at its body limit: the body's buffer never grows past it, with or
// without an announced length, and a body stopped at the limit says so. Taking the body hands over the
// very buffer, without a copy.
TEST_F(CurlHttpClientTest, TheBodysBufferNeverGrowsPastItsLimit) {
    // Long enough to arrive in many writes, each of which could double the buffer.
    const std::string hundredKilobytes(100000, 'h');
    server.SetFile("hundred", hundredKilobytes, "application/octet-stream");
    struct Case {
        const char* name;
        std::string path;
        std::size_t limit;
        std::size_t body; // 0: the request fails
        bool tooLarge;
    };
    // The limits sit right at the edges: 100000 bytes pass with a limit of 100000, while a
    // 4096-byte body fails with 4095.
    const std::vector<Case> cases = {
        {"announced, in many writes, one byte under the limit", "/files/hundred", 100001, 100000, false},
        {"announced, in many writes, exactly at the limit", "/files/hundred", 100000, 100000, false},
        {"streamed in many writes past the limit", "/endless", 5000000, 0, true},
        {"streamed in parts, one byte over", "/big-chunked", 4095, 0, true},
        {"announced, one byte over", "/big", 4095, 0, true},
        {"not found", "/missing", 4096, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpOptions options;
        options.maxBodyBytes = c.limit;
        auto request = client.Get(server.Url(c.path), options);
        ASSERT_TRUE(Wait(request));
        EXPECT_EQ(request->succeeded(), c.body > 0) << request->error();
        // Tells a body stopped at its limit from other failures: the 404 fails as well but must
        // leave this false.
        EXPECT_EQ(request->response().tooLarge, c.tooLarge);
        // Checks capacity, not size, since growth by doubling could reserve 131072 bytes for a
        // 100000-byte body. Failed requests are held to the same limit.
        EXPECT_LE(request->body().capacity(), c.limit);
        if (c.body > 0) {
            EXPECT_EQ(request->body(), hundredKilobytes);
            // Noted before the body is taken. A string this long lives on the heap, so moving it
            // keeps the address while copying it would change it.
            const char* buffer = request->body().data();
            const std::string taken = request->TakeBody();
            EXPECT_EQ(taken.data(), buffer) << "the body was copied";
            EXPECT_EQ(taken.size(), c.body);
            EXPECT_TRUE(request->body().empty());
        }
    }
}

TEST_F(CurlHttpClientTest, SlowAnswerEndsAtTheTotalTimeOutWithoutBlockingThePump) {
    HttpOptions options;
    options.totalTimeoutSeconds = 0.3;
    auto request = client.Get(server.Url("/slow"), options);
    // Five pumps in a row should take far less than the 0.3 s limit. One that waited for the
    // answer would come back with the request finished.
    for (int i = 0; i < 5; ++i) {
        client.Pump();
    }
    EXPECT_FALSE(request->done()) << "the pump returns while the answer is outstanding";
    ASSERT_TRUE(Wait(request));
    EXPECT_FALSE(request->succeeded());
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
    // One hit shows that the request was not sent again after timing out.
    EXPECT_EQ(server.Hits("/slow"), 1);
}

TEST_F(CurlHttpClientTest, CallbackRunsOnceInThePumpWithTheHandlesResponse) {
    std::vector<std::string> bodies;
    auto request = client.Get(server.Url("/settings"), [&](const HttpResponse& response) {
        EXPECT_TRUE(response.succeeded);
        bodies.push_back(response.body);
    });
    EXPECT_TRUE(bodies.empty());
    ASSERT_TRUE(Wait(request));
    // Further pumps after completion would expose a callback that is delivered twice.
    for (int i = 0; i < 3; ++i) {
        client.Pump();
    }
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0], "10\n");
    EXPECT_EQ(request->body(), "10\n");
}

TEST_F(CurlHttpClientTest, CallbackMayStartTheNextRequestAndDropItsOwnHandle) {
    std::shared_ptr<HttpRequest> first;
    std::shared_ptr<HttpRequest> second;
    std::string listBody;
    first = client.Get(server.Url("/settings"), [&](const HttpResponse& response) {
        ASSERT_EQ(response.body, "10\n");
        // Drops the test's only handle while its callback is still running. The client must keep
        // the callback alive until it returns, because the next line still uses its captures.
        first.reset();
        // Starts a request from within Pump, so the client has to accept additions while it is
        // delivering results.
        second = client.Get(server.Url("/list"), [&](const HttpResponse& list) { listBody = list.body; });
    });
    // Waits for the text instead of a handle, as the first handle is null by the time the second
    // request runs.
    ASSERT_TRUE(PumpUntil([this] { client.Pump(); }, [&] { return !listBody.empty(); }));
    EXPECT_EQ(listBody, TestServer::kList);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(CurlHttpClientTest, FailuresAreDeliveredOnlyInThePumpToo) {
    int calls = 0;
    auto request = client.Get("", [&](const HttpResponse& response) {
        EXPECT_FALSE(response.succeeded);
        ++calls;
    });
    EXPECT_FALSE(request->done());
    EXPECT_EQ(calls, 0);
    // No network is involved, so a single pump is enough to deliver the failure.
    client.Pump();
    EXPECT_TRUE(request->done());
    EXPECT_EQ(calls, 1);
}

TEST_F(CurlHttpClientTest, DroppedOrCancelledRequestsNeverCallBackAndAreReleased) {
    int calls = 0;
    auto dropped = client.Get(server.Url("/slow"), [&](const HttpResponse&) { ++calls; });
    auto cancelled = client.Get(server.Url("/slow"), [&](const HttpResponse&) { ++calls; });
    auto kept = client.Get(server.Url("/settings"), [&](const HttpResponse&) { ++calls; });
    // Waits until both slow requests have reached the server, so that what follows aborts real
    // transfers and not ones still waiting to start.
    ASSERT_TRUE(
        PumpUntil([this] { client.Pump(); }, [&] { return server.Hits("/slow") == 2 && kept->done(); }));
    EXPECT_EQ(calls, 1);
    // The finished request no longer counts; the two slow ones do.
    EXPECT_EQ(client.pending(), 2u);
    // Letting go of the last handle abandons the request, just as Cancel does for a handle that is
    // kept.
    dropped.reset();
    cancelled->Cancel();
    // Cancel takes effect on the handle at once, without a pump; releasing the transfer is what
    // waits for the next one.
    EXPECT_TRUE(cancelled->done());
    EXPECT_TRUE(cancelled->cancelled());
    client.Pump();
    EXPECT_EQ(client.pending(), 0u) << "aborted transfers are released at the next pump";
    // The server may answer now. The pumps that follow give a late answer the chance to reach a
    // callback, and the count must stay at 1.
    server.Release();
    for (int i = 0; i < 20; ++i) {
        client.Pump();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(cancelled->succeeded());
}

TEST_F(CurlHttpClientTest, ManyTransfersRunSideBySide) {
    std::vector<std::shared_ptr<HttpRequest>> requests;
    requests.reserve(16);
    // Started first, so a client that ran its transfers one after another would leave the quick
    // ones stuck behind it.
    auto slow = client.Get(server.Url("/slow"));
    for (int i = 0; i < 16; ++i) {
        requests.push_back(client.Get(server.Url(i % 2 == 0 ? "/settings" : "/list")));
    }
    // Every quick answer arrives while the slow one is still held by the server.
    for (const auto& request : requests) {
        ASSERT_TRUE(Wait(request));
        EXPECT_TRUE(request->succeeded()) << request->error();
    }
    EXPECT_FALSE(slow->done());
    server.Release();
    ASSERT_TRUE(Wait(slow));
    EXPECT_EQ(slow->body(), "late");
}

TEST_F(CurlHttpClientTest, DestroyingTheClientFailsPendingRequestsWithoutCallbacks) {
    int calls = 0;
    std::shared_ptr<HttpRequest> request;
    std::shared_ptr<HttpRequest> early;
    {
        // Separate from the fixture's client so that it can be destroyed at the end of this block
        // while both handles live on.
        CurlHttpClient shortLived;
        request = shortLived.Get(server.Url("/slow"), [&](const HttpResponse&) { ++calls; });
        shortLived.Pump();
        // Made after the last pump, so its failure has not been delivered yet when the client
        // goes.
        early = shortLived.Get("", [&](const HttpResponse&) { ++calls; });
    }
    for (const auto& r : {request, early}) {
        EXPECT_TRUE(r->done());
        EXPECT_FALSE(r->succeeded());
        // The undelivered request reports the shutdown as well, not the empty address that would
        // have failed it at the next pump.
        EXPECT_EQ(r->error(), "HTTP client shut down");
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(CurlHttpClientTest, DefaultOptionsApplyToLaterRequests) {
    HttpOptions options;
    options.maxBodyBytes = 100;
    client.SetDefaultOptions(options);
    // Passes no options, so the limit of 100 bytes set above applies and the 4096-byte body is
    // refused.
    auto request = client.Get(server.Url("/big"));
    ASSERT_TRUE(Wait(request));
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(client.defaultOptions().maxBodyBytes, 100u);
}

} // namespace
