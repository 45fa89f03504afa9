/*
 * Runs a coroutine sequence that fetches one URL and then a second, and checks in which frame it
 * resumes and with what answer. The fixture installs a curl client as the HttpClient service and
 * also adds it to the runtime as a system, so running frames on the host moves both transfers and
 * sequences. The sequence logs a line before its first wait and one after each answer, and the
 * tests read its progress from the length and text of that log.
 */
#include "TestPump.h"
#include "TestServer.h"

#include "engine/headless/HeadlessHost.h"
#include "engine/http_curl/CurlHttpClient.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/http/Http.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class HttpSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The client is registered twice for two jobs: requests look it up through Services, and
        // the runtime drives it as a system each frame.
        Services::Install<HttpClient>(client);
        rt.AddSystem(*client);
    }
    void TearDown() override {
        // The runtime was handed a plain reference, so the client is unregistered while the
        // fixture still holds it.
        rt.RemoveSystem(*client);
        Services::Clear();
    }

    // Frames on the manual clock until `done`; the sleep is only there for the server's thread.
    bool RunUntil(const std::function<bool()>& done) {
        return PumpUntil([this] { host.RunFrame(); }, done);
    }

    TestServer server;
    std::shared_ptr<CurlHttpClient> client = std::make_shared<CurlHttpClient>();
    HeadlessHost host;
    // rt and owner are initialised from host, so they must stay declared after it.
    Runtime& rt = host.runtime();
    Component* owner = rt.CreateObject("Owner").Add<Component>();
    std::vector<std::string> log;
};

std::string Describe(const std::string& what, const HttpRequest& request) {
    // Gives lines such as "settings@1 ok 12": name, frame number, outcome, then the body or the
    // error.
    return what + "@" + std::to_string(Time::FrameNumber()) + " " +
           (request.succeeded() ? "ok " : "failed ") +
           (request.succeeded() ? request.body() : request.error());
}

// The shape of the promotion fetch: a settings text, then the list it leads to; a failure ends it.
Sequence SettingsThenList(std::vector<std::string>& log, std::string settingsUrl, std::string listUrl) {
    log.push_back("start@" + std::to_string(Time::FrameNumber()));
    auto settings = co_await Http::Get(settingsUrl);
    log.push_back(Describe("settings", *settings));
    if (!settings->succeeded()) {
        co_return;
    }
    // listUrl is read only after a suspension, when the caller's temporary string is gone; taking
    // the URLs by value keeps copies in the coroutine frame. The log is a reference and must
    // outlive the sequence.
    auto list = co_await Http::Get(listUrl);
    log.push_back(Describe("list", *list));
}

TEST_F(HttpSequenceTest, ChainedRequestsResumeTheSequenceWithTheirAnswers) {
    owner->StartSequence(SettingsThenList(log, server.Url("/settings"), server.Url("/list")));
    EXPECT_EQ(log, (std::vector<std::string>{"start@0"})) << "runs to its first wait at once";
    ASSERT_TRUE(RunUntil([this] { return log.size() == 3; }));
    // The frame number depends on the server's thread, so the text before the first space is cut
    // off and the rest, space included, is compared.
    EXPECT_EQ(log[1].substr(log[1].find(' ')), " ok 10\n");
    EXPECT_EQ(log[2].substr(log[2].find(' ')), std::string(" ok ") + TestServer::kList);
    EXPECT_EQ(client->pending(), 0u);
}

TEST_F(HttpSequenceTest, AFailureResumesTheSequenceWhichDecidesWhatToDo) {
    owner->StartSequence(SettingsThenList(log, server.Url("/missing"), server.Url("/list")));
    ASSERT_TRUE(RunUntil([this] { return log.size() == 2; }));
    EXPECT_EQ(log[1].substr(log[1].find(' ')), " failed HTTP 404");
    // Extra frames give a wrongly started second request time to show up in the log or at the
    // server.
    host.RunFrames(5);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(server.Hits("/list"), 0);
}

TEST_F(HttpSequenceTest, ResumesInTheFrameThatDeliveredEvenAtTimeScaleZero) {
    const auto folder = std::filesystem::temp_directory_path() / ("fe_seq_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "settings.txt") << "12";
    Time::SetScale(0.0f);
    // A file is read in the first pump, so the answer arrives in frame 1 and the sequence goes on there.
    owner->StartSequence(SettingsThenList(log, "file://" + (folder / "settings.txt").string(),
                                          "file://" + (folder / "absent.txt").string()));
    host.RunFrame();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "settings@1 ok 12");
    host.RunFrame();
    ASSERT_EQ(log.size(), 3u);
    // rfind with position 0 is a prefix test, which leaves the wording of the error open.
    EXPECT_EQ(log[2].rfind("list@2 failed ", 0), 0u) << log[2];
    Time::SetScale(1.0f);
    std::filesystem::remove_all(folder);
}

TEST_F(HttpSequenceTest, WithoutAClientTheRequestFailsOnTheNextFrame) {
    // Only the service is replaced; the client stays a system of the runtime.
    Services::Install<HttpClient>(nullptr);
    owner->StartSequence(SettingsThenList(log, server.Url("/settings"), server.Url("/list")));
    host.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"start@0", "settings@1 failed no HTTP client installed"}));
    EXPECT_EQ(server.Hits("/settings"), 0);
}

TEST_F(HttpSequenceTest, EndingTheOwnerMidWaitReleasesTheRequestAndNeverResumes) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        SceneObject& object = rt.CreateObject("Fetcher");
        Component* fetcher = object.Add<Component>();
        std::vector<std::string> steps;
        // Both passes share one server, so hits are counted from the value at the start of the
        // pass.
        const int hitsBefore = server.Hits("/slow");
        fetcher->StartSequence(SettingsThenList(steps, server.Url("/slow"), server.Url("/list")));
        // Waiting for the server to see the request makes sure that a transfer is really under way
        // when the owner ends.
        ASSERT_TRUE(RunUntil([&] { return server.Hits("/slow") == hitsBefore + 1; }));
        EXPECT_EQ(client->pending(), 1u);
        if (destroy) {
            rt.DestroyNow(object);
        } else {
            object.SetActivated(false);
        }
        host.RunFrames(2);
        EXPECT_EQ(client->pending(), 0u) << "the transfer is aborted";
        // Switching the object back on shows that the sequence was dropped and not merely paused:
        // steps still holds just its start line.
        if (!destroy) {
            object.SetActivated(true);
            host.RunFrames(2);
        }
        EXPECT_EQ(steps.size(), 1u);
    }
}

} // namespace
