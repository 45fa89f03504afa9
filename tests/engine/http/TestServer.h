#pragma once

#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// A cpp-httplib server on 127.0.0.1 and an ephemeral port, running on its own thread for one test.
// Fixed routes:
//   /settings "10\n"; /list three promotion lines; /missing 404; /broken 500; /redirect -> /settings;
//   /loop redirects to itself; /to-file redirects to a file:// address; /big 4096 bytes with a length;
//   /big-chunked 4096 bytes without one; /slow answers only after Release() (or 60 s);
//   /files/<name> what SetFile() stored, 404 otherwise.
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

    static constexpr const char* kList = "com.a.game_3\ncom.b.game_3\ncom.c.game_5";

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<bool> m_released{false};
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_hits;
    std::map<std::string, std::pair<std::string, std::string>> m_files;
};
