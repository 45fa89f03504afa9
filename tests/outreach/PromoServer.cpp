/*
 * Serves prepared answers over HTTP from a thread of its own and builds the PNG bytes a test can
 * hand out as one. The request handler and the test's own calls run on different threads, so one
 * mutex guards both the answers and the counts. The constructor binds, starts the thread and waits
 * for the loop; the destructor stops the loop before joining, as the join would otherwise not
 * return.
 */
#include "PromoServer.h"

#include <stb/stb_image_write.h>

#include <chrono>
#include <vector>

PromoServer::PromoServer() {
    m_server.set_keep_alive_max_count(1);
    m_server.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(m_mutex);
        // Counted before the lookup, so a request answered with 404 counts too.
        ++m_hits[request.path];
        const auto found = m_answers.find(request.path);
        if (found == m_answers.end()) {
            response.status = 404;
            return;
        }
        response.status = found->second.first;
        response.set_content(found->second.second, "application/octet-stream");
    });
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // A stop() before the listening loop has begun would be lost: wait for it, boundedly.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m_server.is_running() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

PromoServer::~PromoServer() {
    if (m_thread.joinable()) {
        m_server.stop();
        m_thread.join();
    }
}

std::string PromoServer::Base() const {
    return "http://127.0.0.1:" + std::to_string(m_port) + "/";
}

// The key is compared with the whole request path, so it starts with "/". A second call for the
// same path replaces the answer.
void PromoServer::Set(const std::string& path, std::string body, int status) {
    std::lock_guard lock(m_mutex);
    m_answers[path] = {status, std::move(body)};
}

int PromoServer::Hits(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_hits.find(path);
    return found == m_hits.end() ? 0 : found->second;
}

std::string SolidPng(unsigned char red, unsigned char green, unsigned char blue, int size) {
    std::vector<unsigned char> pixels;
    for (int n = 0; n < size * size; ++n) {
        pixels.insert(pixels.end(), {red, green, blue, 255});
    }
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int length) {
            // Appends, because the writer may deliver the file in several pieces.
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<std::size_t>(length));
        },
        &out, size, size, 4, pixels.data(), size * 4);
    return out;
}
