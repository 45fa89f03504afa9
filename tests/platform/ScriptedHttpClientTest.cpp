/*
 * Pins down when the scripted client answers and what a request then reports. Get only queues a
 * request; Pump completes it and runs its callback, after as many pumps as the reply was given.
 * The tests also cover held addresses, error statuses, body limits and requests that are dropped,
 * cancelled or outlive their client.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/http/HttpOptions.h"
#include "support/ScriptedHttpClient.h"

// The scripted client stands in for libcurl in the outreach suites, so it must keep the same contract.
namespace {

TEST(ScriptedHttp, AnswersInThePumpItIsToldNeverInsideGet) {
    ScriptedHttpClient client;
    client.Set("http://x/a", "body a");
    // Status 200, answered in the third pump; the reply above takes the default of one.
    client.Set("http://x/b", "body b", 200, 3);
    std::vector<std::string> done;
    auto a = client.Get("http://x/a", [&](const HttpResponse& r) { done.push_back("a " + r.body); });
    auto b = client.Get("http://x/b", [&](const HttpResponse& r) { done.push_back("b " + r.body); });
    EXPECT_FALSE(a->done());
    EXPECT_EQ(client.pending(), 2u);
    client.Pump();
    EXPECT_EQ(done, std::vector<std::string>{"a body a"});
    EXPECT_TRUE(a->succeeded());
    client.Pump();
    EXPECT_FALSE(b->done());
    client.Pump();
    EXPECT_EQ(done, (std::vector<std::string>{"a body a", "b body b"}));
    EXPECT_EQ(client.Hits("http://x/a"), 1);
    EXPECT_EQ(client.pending(), 0u);
}

TEST(ScriptedHttp, HeldAddressesWaitForTheirRelease) {
    ScriptedHttpClient client;
    client.Set("http://x/a", "a");
    client.Hold("http://x/a");
    auto a = client.Get("http://x/a");
    // An ordinary reply needs one pump, so ten show that the hold, not a delay, keeps it back.
    for (int i = 0; i < 10; ++i) {
        client.Pump();
    }
    EXPECT_FALSE(a->done());
    client.Release("http://x/a");
    EXPECT_FALSE(a->done()) << "answered in a pump, not in Release";
    client.Pump();
    EXPECT_TRUE(a->succeeded());
}

TEST(ScriptedHttp, FailuresDropsAndShutDownAsTheContractSays) {
    ScriptedHttpClient client;
    client.Set("http://x/gone", "not here", 404);
    client.Set("http://x/big", std::string(100, 'x'));
    HttpOptions small;
    small.maxBodyBytes = 10;
    int callbacks = 0;
    auto unknown = client.Get("http://x/unknown");
    auto gone = client.Get("http://x/gone");
    auto big = client.Get("http://x/big", small);
    auto dropped = client.Get("http://x/gone", [&](const HttpResponse&) { ++callbacks; });
    auto cancelled = client.Get("http://x/gone", [&](const HttpResponse&) { ++callbacks; });
    // Letting go of the handle withdraws the request, and Cancel does the same while the handle is
    // kept; neither callback may run in the pump below.
    dropped.reset();
    cancelled->Cancel();
    client.Pump();
    // An address that was never Set answers 404.
    EXPECT_EQ(unknown->status(), 404);
    EXPECT_EQ(gone->error(), "HTTP 404");
    EXPECT_FALSE(gone->succeeded());
    EXPECT_EQ(big->error(), "body larger than 10 bytes");
    EXPECT_EQ(callbacks, 0);

    // Declared outside the block so that the request outlives its client, whose end must give it
    // an error without running the callback.
    std::shared_ptr<HttpRequest> left;
    {
        ScriptedHttpClient shortLived;
        left = shortLived.Get("http://x/a", [&](const HttpResponse&) { ++callbacks; });
    }
    EXPECT_EQ(left->error(), "HTTP client shut down");
    EXPECT_EQ(callbacks, 0);
}

} // namespace
