#pragma once

#include <httplib.h>

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// A cpp-httplib server on 127.0.0.1 and an ephemeral port, running on its own thread for one test.
// Fixed routes:
//   /settings "10\n"; /list three promotion lines; /missing 404; /broken 500; /redirect -> /settings;
//   /loop redirects to itself; /to-file redirects to a file:// address; /big 4096 bytes with a length;
//   /big-chunked 4096 bytes without one; /slow answers only after Release() (or 60 s);
//   /files/<name> what SetFile() stored, 404 otherwise; /held/<name> the same once Admit() let it through
//   (or 10 s); /endless kEndlessBytes without a length, in chunks, for as long as the client takes them.
class TestServer {
public:
    TestServer();
    ~TestServer();

    std::string Url(const std::string& path) const;
    void SetFile(const std::string& name, std::string bytes, std::string contentType = "image/png");
    // Requests the server has seen for a path, counted before the answer is sent.
    int Hits(const std::string& path) const;
    // Lets /slow answer; called by the destructor too so that the server can stop.
    void Release();
    void Stop();
    // Lets `count` more /held/ answers go.
    void Admit(int count);
    // /held/ requests the server has seen (each waits there until admitted).
    int HeldArrivals() const { return m_heldArrivals; }
    // Bytes of /endless the server managed to send before the client stopped taking them.
    std::size_t EndlessBytesSent() const { return m_endlessSent; }

    static constexpr std::size_t kEndlessBytes = std::size_t{256} * 1024 * 1024;

    static constexpr const char* kList = "com.a.game_3\ncom.b.game_3\ncom.c.game_5";

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<bool> m_released{false};
    std::atomic<int> m_admitted{0};
    std::atomic<int> m_heldArrivals{0};
    std::atomic<std::size_t> m_endlessSent{0};
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_hits;
    std::map<std::string, std::pair<std::string, std::string>> m_files;
};
