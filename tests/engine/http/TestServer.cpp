/*
 * Serves canned HTTP answers on a loopback port for client tests: texts, errors, redirects, large,
 * slow and endless bodies, and files that a test sets. The constructor registers the routes,
 * binds, and starts a listening thread; Stop lets waiting handlers go, then ends and joins that
 * thread. Handlers run on the server's threads while the test calls in from its own, so m_mutex
 * guards the hit counts and the files. The release flag and the admission count are used outside
 * that lock, so a waiting handler never blocks the others.
 */
#include "TestServer.h"

#include <chrono>
#include <stdexcept>

TestServer::TestServer() {
    // One request per connection: idle keep-alive connections would hold the worker threads.
    m_server.set_keep_alive_max_count(1);
    // Runs before a route is chosen, so unknown paths are counted too, and each hop of a redirect
    // counts under its own path. Returning Unhandled lets routing go on.
    m_server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(m_mutex);
        ++m_hits[request.path];
        return httplib::Server::HandlerResponse::Unhandled;
    });
    m_server.Get("/settings", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("10\n", "text/plain");
    });
    m_server.Get("/list", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kList, "text/plain");
    });
    m_server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such thing", "text/plain");
    });
    m_server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("server fault", "text/plain");
    });
    m_server.Get("/redirect",
                 [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/settings"); });
    // Redirects to itself, so only a limit in the client ends the chain.
    m_server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    m_server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/hostname");
    });
    m_server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(4096, 'x'), "text/plain");
    });
    // Sends 8 * 512 = 4096 bytes, as many as /big, but chunked: the client gets no length in
    // advance and must count as it reads.
    m_server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            const std::string part(512, 'y');
            for (int i = 0; i < 8; ++i) {
                sink.write(part.data(), part.size());
            }
            sink.done();
            return true;
        });
    });
    // Holds its answer until Release, or for 60 seconds at most, so a forgotten release can't
    // block a thread for good.
    m_server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!m_released && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        res.set_content("late", "text/plain");
    });
    m_server.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        // The lock is held until the content is set, since SetFile could otherwise replace the
        // entry during the read. The pair holds the bytes first and the content type second.
        std::lock_guard lock(m_mutex);
        auto it = m_files.find(req.matches[1]);
        if (it == m_files.end()) {
            res.status = 404;
            return;
        }
        res.set_content(it->second.first, it->second.second.c_str());
    });
    m_server.Get(R"(/held/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        // Counted before the wait, so a test can see that requests have arrived while they are
        // still held.
        ++m_heldArrivals;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            // Takes one admission. If two handlers both read 1, the exchange succeeds for one
            // only; the other, like one that fails spuriously, reads the count afresh after a
            // millisecond.
            int admitted = m_admitted;
            if (admitted > 0 && m_admitted.compare_exchange_weak(admitted, admitted - 1)) {
                break;
            }
            // After a release or ten seconds the request goes ahead without an admission.
            if (m_released || std::chrono::steady_clock::now() > giveUp) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Locked only after the wait, so other requests are not held up, and a file set in the
        // meantime is the one served.
        std::lock_guard lock(m_mutex);
        auto it = m_files.find(req.matches[1]);
        if (it == m_files.end()) {
            res.status = 404;
            return;
        }
        res.set_content(it->second.first, it->second.second.c_str());
    });
    m_server.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("image/png", [this](size_t offset, httplib::DataSink& sink) {
            // `offset` is the number of bytes sent so far. It is checked before each 64 KiB part,
            // so the total may pass kEndlessBytes by less than one part.
            if (offset >= kEndlessBytes) {
                sink.done();
                return true;
            }
            static const std::string part(64 * 1024, 'z');
            if (!sink.write(part.data(), part.size())) {
                return false; // the client hung up
            }
            // Reached only after a successful write, so a part refused by a closed connection is
            // not counted.
            m_endlessSent += part.size();
            return true;
        });
    });
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0) {
        throw std::runtime_error("test server: cannot bind 127.0.0.1");
    }
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() before the listening loop has begun is lost and the loop then never ends: wait for it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!m_server.is_running() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TestServer::~TestServer() {
    Stop();
}

// Releasing comes first because the join waits for running handlers, and /slow could otherwise
// hold it up for a minute. After the join the thread is no longer joinable, so the destructor may
// call this again after a test has.
void TestServer::Stop() {
    Release();
    if (m_thread.joinable()) {
        m_server.stop();
        m_thread.join();
    }
}

// Admissions add up and are kept for later: Admit(2) before any request lets the first two
// through.
void TestServer::Admit(int count) {
    m_admitted += count;
}

// `path` must begin with a slash, since none is added after the port.
std::string TestServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void TestServer::SetFile(const std::string& name, std::string bytes, std::string contentType) {
    std::lock_guard lock(m_mutex);
    m_files[name] = {std::move(bytes), std::move(contentType)};
}

// A path that was never requested counts as 0 and gets no entry.
int TestServer::Hits(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    auto it = m_hits.find(path);
    return it == m_hits.end() ? 0 : it->second;
}

// Nothing sets the flag back, so later /slow and /held requests don't wait either.
void TestServer::Release() {
    m_released = true;
}
