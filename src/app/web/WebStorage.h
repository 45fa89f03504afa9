#pragma once

#include <filesystem>
#include <functional>

// The data folder in the browser's persistent storage: the toolchain's IndexedDB file system mounted at
// one folder, filled from the browser's copy before the game starts, and written back whenever a file
// in it has changed. Main thread only.
class WebStorage {
public:
    explicit WebStorage(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return m_folder; }

    // Mounts the folder and reads the stored copy in; `ready` runs once it is there (or, when the
    // browser keeps nothing, on an empty folder after one log line).
    void Open(std::function<void()> ready);

    // After a frame: writes the folder back to the browser's storage when `watched` (the settings file)
    // has changed since the last write. A write that fails is one log line; the game goes on.
    void SyncIfChanged(const std::filesystem::path& watched);

private:
    std::filesystem::path m_folder;
    std::function<void()> m_ready;
    long long m_lastStamp = -1;
    bool m_writing = false;
    bool m_again = false;

    friend void WebStorageLoaded(WebStorage* storage, const char* error);
    friend void WebStorageWritten(WebStorage* storage, const char* error);
    void Write();
};
