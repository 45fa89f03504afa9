#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The image fetcher's files on disk: one file per address in one folder, named by a 64-bit FNV-1a hash
// of the address in hex, so no part of an address (which comes from the web) ever reaches a path. Each
// file records its full address too: a hash collision reads as a miss, never as another game's picture.
// Files are written whole or not at all (a temporary file of the writer's own, renamed into place). An
// empty folder path, or one that cannot be created, turns the cache off: every read misses, writes do
// nothing. Once constructed, Read, Write and Remove may run on any thread at once and never log.
class ImageDiskCache {
public:
    explicit ImageDiskCache(std::filesystem::path folder);

    bool enabled() const { return m_enabled; }
    const std::filesystem::path& folder() const { return m_folder; }

    // The stored bytes for `url`, or nothing (absent, unreadable, written for another address).
    std::optional<std::string> Read(const std::string& url) const;
    // Stores the bytes for `url`; false when the file could not be written, with the reason in `error`.
    bool Write(const std::string& url, std::string_view bytes, std::string* error = nullptr) const;
    void Remove(const std::string& url) const;

    static std::uint64_t Hash(std::string_view text);
    static std::string FileNameFor(std::string_view url);

private:
    std::filesystem::path m_folder;
    bool m_enabled = false;
};
