#include "engine/http/ImageDiskCache.h"

#include "platform/Log.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace {

constexpr std::string_view kMagic = "FEPIC1\n";

} // namespace

ImageDiskCache::ImageDiskCache(std::filesystem::path folder) : m_folder(std::move(folder)) {
    if (m_folder.empty()) {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    m_enabled = !ec && std::filesystem::is_directory(m_folder, ec);
    if (!m_enabled) {
        Log::Warning("Image cache: cannot use folder " + m_folder.string() + "; pictures are not cached");
    }
}

std::uint64_t ImageDiskCache::Hash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string ImageDiskCache::FileNameFor(std::string_view url) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.pic", static_cast<unsigned long long>(Hash(url)));
    return name;
}

std::optional<std::string> ImageDiskCache::Read(const std::string& url) const {
    if (!m_enabled) {
        return std::nullopt;
    }
    const std::filesystem::path file = m_folder / FileNameFor(url);
    // A folder or a pipe in a picture's place is a miss: reading a folder throws, opening a pipe blocks.
    std::error_code notRegular;
    if (!std::filesystem::is_regular_file(file, notRegular)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string content;
    try {
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return std::nullopt; // a read error of the disk
    }
    // Layout: magic, the address's length in decimal and a line feed, the address, the picture bytes.
    if (content.compare(0, kMagic.size(), kMagic) != 0) {
        return std::nullopt;
    }
    const std::size_t lengthEnd = content.find('\n', kMagic.size());
    if (lengthEnd == std::string::npos || lengthEnd - kMagic.size() > 9) {
        return std::nullopt;
    }
    std::size_t urlLength = 0;
    for (std::size_t i = kMagic.size(); i < lengthEnd; ++i) {
        if (content[i] < '0' || content[i] > '9') {
            return std::nullopt;
        }
        urlLength = urlLength * 10 + static_cast<std::size_t>(content[i] - '0');
    }
    const std::size_t urlStart = lengthEnd + 1;
    if (urlLength != url.size() || content.size() - urlStart < urlLength ||
        content.compare(urlStart, urlLength, url) != 0) {
        return std::nullopt;
    }
    return content.substr(urlStart + urlLength);
}

bool ImageDiskCache::Write(const std::string& url, std::string_view bytes, std::string* error) const {
    if (!m_enabled) {
        return false;
    }
    // Two writers of one address must not share a temporary file; the last rename wins, whole.
    static std::atomic<unsigned> s_writes{0};
    const std::filesystem::path target = m_folder / FileNameFor(url);
    std::filesystem::path temporary = target;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%u.tmp", s_writes.fetch_add(1));
    temporary += suffix;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << kMagic << url.size() << '\n' << url;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            if (error != nullptr) {
                *error = "cannot write " + temporary.string();
            }
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        if (error != nullptr) {
            *error = "cannot store " + target.string();
        }
        return false;
    }
    return true;
}

void ImageDiskCache::Remove(const std::string& url) const {
    if (!m_enabled) {
        return;
    }
    std::error_code ignored;
    std::filesystem::remove(m_folder / FileNameFor(url), ignored);
}
