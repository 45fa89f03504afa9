/*
 * Turns a request into a waiting record with its own copy of the answer; Pump later splits the
 * records into due and not yet due, then completes the due ones. Time is the pump count alone. The
 * records hold weak references to the handles, so the caller's shared pointer decides whether a
 * request is still worth answering, and dropping it cancels the request.
 */
#include "support/ScriptedHttpClient.h"

#include <algorithm>
#include <utility>

ScriptedHttpClient::~ScriptedHttpClient() {
    for (Waiting& w : m_waiting) {
        if (auto handle = w.handle.lock()) {
            handle->Complete(HttpResponse{false, 0, {}, "HTTP client shut down"});
        }
    }
}

// A delay of 0 or less is raised to 1: a request made after pump 5 then falls due at pump 6, not
// at one already counted.
void ScriptedHttpClient::Set(const std::string& url, std::string body, int status, int afterPumps) {
    m_answers[url] = Answer{std::move(body), status, std::max(1, afterPumps)};
}

void ScriptedHttpClient::Hold(const std::string& url) {
    m_held[url] = true;
}

void ScriptedHttpClient::Release(const std::string& url) {
    m_held[url] = false;
    // Due at the next pump at the latest, however long their delay was.
    for (Waiting& w : m_waiting) {
        if (w.url == url) {
            // The minimum leaves a request that is already due where it is: after pump 4, a due
            // pump of 9 becomes 5 and one of 3 stays 3.
            w.duePump = std::min(w.duePump, m_pumps + 1);
        }
    }
}

int ScriptedHttpClient::Hits(const std::string& url) const {
    const auto found = m_hits.find(url);
    return found == m_hits.end() ? 0 : found->second;
}

std::size_t ScriptedHttpClient::pending() const {
    return static_cast<std::size_t>(std::count_if(m_waiting.begin(), m_waiting.end(), [](const Waiting& w) {
        const auto handle = w.handle.lock();
        return handle && !handle->done();
    }));
}

std::shared_ptr<HttpRequest> ScriptedHttpClient::Start(const std::string& url, const HttpOptions& options,
                                                       Callback onDone) {
    auto handle = std::make_shared<HttpRequest>(url);
    ++m_hits[url];
    const auto found = m_answers.find(url);
    const Answer answer = found != m_answers.end() ? found->second : Answer{{}, 404, 1};
    m_waiting.push_back(Waiting{handle, url, answer, options.maxBodyBytes,
                                m_pumps + static_cast<std::uint64_t>(answer.afterPumps), std::move(onDone)});
    return handle;
}

void ScriptedHttpClient::Pump() {
    ++m_pumps;
    // Callbacks may start requests (appended, due later) and drop handles; take the due ones out first.
    std::vector<Waiting> due;
    std::vector<Waiting> later;
    for (Waiting& w : m_waiting) {
        const auto handle = w.handle.lock();
        if (!handle || handle->done()) {
            continue; // dropped or cancelled: never answered
        }
        const bool held = m_held.count(w.url) != 0 && m_held.at(w.url);
        (!held && w.duePump <= m_pumps ? due : later).push_back(std::move(w));
    }
    // The waiting list is settled before the first callback runs, so a Start made inside a
    // callback appends to it without disturbing the loop over the due ones.
    m_waiting = std::move(later);
    for (Waiting& w : due) {
        const auto handle = w.handle.lock();
        if (!handle || handle->done()) {
            continue; // dropped by an earlier callback of this pump
        }
        HttpResponse response;
        response.status = w.answer.status;
        response.body = w.answer.body;
        // Status is tested before size, so an oversized 404 reports "HTTP 404". The body stays in
        // the response on failure too.
        if (w.answer.status >= 400) {
            response.error = "HTTP " + std::to_string(w.answer.status);
        } else if (response.body.size() > w.maxBodyBytes) {
            response.error = "body larger than " + std::to_string(w.maxBodyBytes) + " bytes";
        } else {
            response.succeeded = true;
        }
        handle->Complete(response);
        if (w.onDone) {
            w.onDone(response);
        }
    }
}
