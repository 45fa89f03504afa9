/*
 * Backs a folder of the page's in-memory file system with the browser's IndexedDB. Open mounts and
 * loads it, and the ready callback runs once the load answers; from then on SyncIfChanged watches
 * one file and writes the folder out when that file changes. Both directions finish later and
 * carry the raw object pointer through JavaScript, so the object must stay alive at the same
 * address until the answer comes.
 */
#include "app/web/WebStorage.h"

#include <string>
#include <system_error>
#include <utility>

#include <emscripten.h>

#include "platform/Log.h"

// The file system calls answer later, from the browser's event loop; these take the answers.
extern "C" {
EMSCRIPTEN_KEEPALIVE void WebStorageLoadedCallback(WebStorage* storage, const char* error);
EMSCRIPTEN_KEEPALIVE void WebStorageWrittenCallback(WebStorage* storage, const char* error);
}

void WebStorageLoaded(WebStorage* storage, const char* error) {
    if (error != nullptr) {
        Log::Warning(std::string("storage: the browser's stored data cannot be read, starting afresh: ") +
                     error);
    }
    // Reached after a failed load too, so the game starts even without its stored data.
    if (storage->m_ready) {
        auto ready = std::move(storage->m_ready);
        ready();
    }
}

void WebStorageWritten(WebStorage* storage, const char* error) {
    storage->m_writing = false;
    if (error != nullptr) {
        Log::Warning(std::string("storage: the browser does not keep the data folder: ") + error);
    }
    // Changes noticed during a write fold into one follow-up: three of them set the same flag, and
    // a single further write stores the folder as it is by then.
    if (storage->m_again) {
        storage->m_again = false;
        storage->Write();
    }
}

extern "C" {
void WebStorageLoadedCallback(WebStorage* storage, const char* error) {
    WebStorageLoaded(storage, error);
}
void WebStorageWrittenCallback(WebStorage* storage, const char* error) {
    WebStorageWritten(storage, error);
}
}

WebStorage::WebStorage(std::filesystem::path folder) : m_folder(std::move(folder)) {}

void WebStorage::Open(std::function<void()> ready) {
    m_ready = std::move(ready);
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    // clang-format off
    EM_ASM({
        const folder = UTF8ToString($0);
        const storage = $1;
        const answer = function(failure) {
            const text = failure ? String(failure) : null;
            const length = text ? lengthBytesUTF8(text) + 1 : 0;
            const memory = text ? _malloc(length) : 0;
            if (text) stringToUTF8(text, memory, length);
            // The message lives on the program's heap only for this call, so the receiver must
            // copy what it keeps; success passes 0, which arrives as a null error.
            _WebStorageLoadedCallback(storage, memory);
            if (memory) _free(memory);
        };
        try {
            FS.mount(IDBFS, {}, folder);
            // True loads from the browser into memory; Write passes false for the other direction.
            FS.syncfs(true, answer);
        } catch (failure) {
            answer(failure);
        }
    }, m_folder.c_str(), this);
    // clang-format on
}

void WebStorage::SyncIfChanged(const std::filesystem::path& watched) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(watched, error);
    if (error) {
        return;
    }
    const auto size = std::filesystem::file_size(watched, error);
    // Size is mixed in so that a change within one clock tick can still show: time 1000 with size
    // 200 gives 31200, with size 201 it gives 31201.
    const long long stamp = static_cast<long long>(time.time_since_epoch().count()) * 31 +
                            static_cast<long long>(error ? 0 : size);
    if (stamp == m_lastStamp) {
        return;
    }
    // Stored before the busy check, so a change seen during a write is queued once and later calls
    // with the same stamp return early.
    m_lastStamp = stamp;
    if (m_writing) {
        m_again = true;
        return;
    }
    Write();
}

void WebStorage::Write() {
    m_writing = true;
    // clang-format off
    EM_ASM({
        const storage = $0;
        FS.syncfs(false, function(failure) {
            const text = failure ? String(failure) : null;
            const length = text ? lengthBytesUTF8(text) + 1 : 0;
            const memory = text ? _malloc(length) : 0;
            if (text) stringToUTF8(text, memory, length);
            _WebStorageWrittenCallback(storage, memory);
            if (memory) _free(memory);
        });
    }, this);
    // clang-format on
}
