#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// The image fetcher's files on disk: one file per address in one folder, named by a 64-bit FNV-1a hash
// of the address in hex, so no part of an address (which comes from the web) ever reaches a path. Each
// file records its full address too: a hash collision reads as a miss, never as another game's picture.
// Files are written whole or not at all (a temporary file of the writer's own, renamed into place). An
// empty folder path, or one that cannot be created, turns the cache off: every read misses, writes do
// nothing. Once constructed, Read, Write and Remove may run on any thread at once and never log.
//
// Bounded twice, because the folder and its files come from earlier sessions and a server we do not
// control: the picture files together stay under `maxTotalBytes` (each write drops the least recently
// used files, by modification time, which every read and write moves forward), and no file whose
// picture is over `maxPictureBytes` is ever read: its size is checked before a byte is read, and it is
// deleted. Only regular files are opened, without following links and without waiting on them.
class ImageDiskCache {
public:
    static constexpr std::uintmax_t kUnbounded = std::numeric_limits<std::uintmax_t>::max();

    explicit ImageDiskCache(std::filesystem::path folder, std::uintmax_t maxTotalBytes = kUnbounded,
                            std::size_t maxPictureBytes = std::numeric_limits<std::size_t>::max());
    ImageDiskCache(const ImageDiskCache&) = delete;
    ImageDiskCache& operator=(const ImageDiskCache&) = delete;

    bool enabled() const { return m_enabled; }
    const std::filesystem::path& folder() const { return m_folder; }
    std::uintmax_t maxTotalBytes() const { return m_maxTotalBytes; }
    std::size_t maxPictureBytes() const { return m_maxPictureBytes; }

    // The stored bytes for `url`, or nothing (absent, unreadable, too large, not a regular file, written
    // for another address). A hit counts as a use.
    std::optional<std::string> Read(const std::string& url) const;
    // Stores the bytes for `url`, then brings the folder back under its bound; false when the file could
    // not be written (or the picture is over the limit), with the reason in `error`.
    bool Write(const std::string& url, std::string_view bytes, std::string* error = nullptr) const;
    void Remove(const std::string& url) const;
    // The size of the picture files in the folder now.
    std::uintmax_t TotalBytes() const;

    static std::uint64_t Hash(std::string_view text);
    static std::string FileNameFor(std::string_view url);

private:
    // A modification time later than every one given before in this process: uses within one coarse
    // clock tick still come out in order.
    static std::filesystem::file_time_type NextUse();
    void Trim(const std::filesystem::path& keep) const;

    std::filesystem::path m_folder;
    std::uintmax_t m_maxTotalBytes;
    std::size_t m_maxPictureBytes;
    bool m_enabled = false;
    mutable std::mutex m_trimming;
};
