#pragma once

#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// A cpp-httplib server on 127.0.0.1 and an ephemeral port for one test: answers each path with what Set()
// stored (404 otherwise) and counts the requests per path.
class PromoServer {
public:
    PromoServer();
    ~PromoServer();
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    // The server's base address, ending in "/".
    std::string Base() const;
    void Set(const std::string& path, std::string body, int status = 200);
    int Hits(const std::string& path) const;

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, std::pair<int, std::string>> m_answers;
    std::map<std::string, int> m_hits;
};

// A solid square of one colour, encoded as PNG by stb_image_write.
std::string SolidPng(unsigned char red, unsigned char green, unsigned char blue, int size = 8);
