#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FrameSystem.h"
#include "platform/http/HttpClient.h"

// An HttpClient for tests that answers from a table instead of the network, at frames the test chooses,
// so that what a test sees never depends on how fast the machine or a socket is.
//
// Each address has an answer: a body, an HTTP status and a delay in pumps (1: the pump of the frame after
// the request, the earliest the contract allows). An address may be held: its requests wait, whatever
// their delay, until Release(); they are answered in the next pump after that. Unknown addresses answer
// 404 after one pump. Otherwise it keeps the client contract: Get() never calls back; completions come
// in the pump, due ones in the order they were requested; a dropped or cancelled handle gets no callback;
// a status of 400 or more fails ("HTTP 404"); a body over the request's maxBodyBytes fails; destroying
// the client fails what is pending without callbacks.
//
// Register it with the runtime (BeginFrame pumps) or call Pump(). Main thread only.
class ScriptedHttpClient final : public HttpClient, public FrameSystem {
public:
    ScriptedHttpClient() = default;
    ~ScriptedHttpClient() override;
    ScriptedHttpClient(const ScriptedHttpClient&) = delete;
    ScriptedHttpClient& operator=(const ScriptedHttpClient&) = delete;

    // What `url` answers from now on (requests already waiting keep the answer they were given).
    void Set(const std::string& url, std::string body, int status = 200, int afterPumps = 1);
    // Holds every request of `url`, waiting ones included, until Release(url).
    void Hold(const std::string& url);
    void Release(const std::string& url);
    // Requests made for `url` so far.
    int Hits(const std::string& url) const;
    // Pumps done so far: request i made after pump n is answered at pump n + afterPumps at the earliest.
    std::uint64_t pumps() const { return m_pumps; }

    std::size_t pending() const override;
    void Pump();
    void BeginFrame(double /*realTime*/) override { Pump(); }

protected:
    std::shared_ptr<HttpRequest> Start(const std::string& url, const HttpOptions& options,
                                       Callback onDone) override;

private:
    struct Answer {
        std::string body;
        int status = 200;
        int afterPumps = 1;
    };
    struct Waiting {
        std::weak_ptr<HttpRequest> handle;
        std::string url;
        Answer answer;
        std::size_t maxBodyBytes = 0;
        std::uint64_t duePump = 0;
        Callback onDone;
    };

    std::map<std::string, Answer> m_answers;
    std::map<std::string, int> m_hits;
    std::map<std::string, bool> m_held;
    std::vector<Waiting> m_waiting;
    std::uint64_t m_pumps = 0;
};
