/*
 * Keeps downloaded pictures as files that a later lookup by address finds again. Write puts the
 * magic, the address and the picture bytes into a temporary file, renames it to the name
 * FileNameFor derives, then has Trim delete the oldest files; Read takes the same layout apart and
 * hands back the bytes only if address and layout match. Modification times, set through NextUse,
 * are the sole record of use, so the eviction order outlives the process. File system failures
 * come back as error codes or stream states, and a failed read is simply a miss.
 */
#include "engine/http/ImageDiskCache.h"

#include "platform/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kMagic = "FEPIC1\n";
// Nine digits stop at 999999999, so the length that Read adds up cannot overflow even a 32-bit
// size_t.
constexpr std::size_t kMaxLengthDigits = 9;

// Closes the descriptor on every way out of Read.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// Loops because read may deliver less than asked or be interrupted by a signal. True means that
// content holds exactly `size` bytes; a size of 0 succeeds without reading.
bool ReadAll(int fd, std::string& content, std::size_t size) {
    content.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, content.data() + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false; // an error, or the file shrank under us
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

ImageDiskCache::ImageDiskCache(std::filesystem::path folder, std::uintmax_t maxTotalBytes,
                               std::size_t maxPictureBytes)
    : m_folder(std::move(folder)), m_maxTotalBytes(maxTotalBytes), m_maxPictureBytes(maxPictureBytes) {
    if (m_folder.empty()) {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    // create_directories accepts a folder that already exists; the second test catches a path
    // taken by something else. The flag is set only here, so the other methods read it without a
    // lock.
    m_enabled = !ec && std::filesystem::is_directory(m_folder, ec);
    if (!m_enabled) {
        Log::Warning("Image cache: cannot use folder " + m_folder.string() + "; pictures are not cached");
    }
}

std::uint64_t ImageDiskCache::Hash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        // The cast matters where char is signed: a byte such as 0xE9 would be sign-extended and
        // change the upper bits too, giving the stored file another name.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string ImageDiskCache::FileNameFor(std::string_view url) {
    char name[32];
    // Zero padding fixes the name at 16 digits plus ".pic", 20 characters, so it fits the buffer
    // with its terminator.
    std::snprintf(name, sizeof name, "%016llx.pic", static_cast<unsigned long long>(Hash(url)));
    return name;
}

std::filesystem::file_time_type ImageDiskCache::NextUse() {
    using Time = std::filesystem::file_time_type;
    // The lowest value stands for "no use yet". Zero would not do, since the file clock's epoch is
    // unspecified and present times may count as negative.
    static std::atomic<Time::rep> s_lastUse{std::numeric_limits<Time::rep>::min()};
    const Time::rep now = Time::clock::now().time_since_epoch().count();
    Time::rep last = s_lastUse.load();
    Time::rep next = 0;
    do {
        // One microsecond apart: finer than any file system we run on keeps, coarser than none.
        const Time::rep step =
            std::chrono::duration_cast<Time::duration>(std::chrono::microseconds(1)).count();
        // With a clock counting nanoseconds the step is 1000: after a last use of 5000, a call at
        // 5200 gets 6000 and one at 9000 gets 9000. If another thread gets in first, the exchange
        // reloads `last` and this is worked out again.
        next = std::max(now, last == std::numeric_limits<Time::rep>::min() ? now : last + step);
    } while (!s_lastUse.compare_exchange_weak(last, next));
    return Time(Time::duration(next));
}

std::optional<std::string> ImageDiskCache::Read(const std::string& url) const {
    if (!m_enabled) {
        return std::nullopt;
    }
    const std::filesystem::path path = m_folder / FileNameFor(url);
    // Non-blocking, so that a FIFO put in a file's place cannot hold the worker; no links followed.
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)};
    if (file.fd < 0) {
        return std::nullopt;
    }
    struct stat status {};
    // Asked of the open descriptor, not the path, so type and size belong to the file read below
    // even if a writer renames a new one into place meanwhile.
    if (::fstat(file.fd, &status) != 0) {
        return std::nullopt;
    }
    // Layout: magic, the address's length in decimal and a line feed, the address, the picture bytes.
    const std::size_t header = kMagic.size() + kMaxLengthDigits + 1 + url.size();
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    // (Compared without adding to the cap: an unbounded cap is the largest size there is.)
    if (!S_ISREG(status.st_mode) || status.st_size < 0 ||
        (size > header && size - header > m_maxPictureBytes)) {
        // Nothing we wrote looks like this; it would only ever be refused again.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return std::nullopt;
    }
    std::string content;
    if (!ReadAll(file.fd, content, static_cast<std::size_t>(size))) {
        return std::nullopt;
    }
    if (content.compare(0, kMagic.size(), kMagic) != 0) {
        return std::nullopt;
    }
    const std::size_t lengthEnd = content.find('\n', kMagic.size());
    // Tested before the digits are added up, because the limit is what keeps that sum in range.
    if (lengthEnd == std::string::npos || lengthEnd - kMagic.size() > kMaxLengthDigits) {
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
    // The line feed was found inside content, so urlStart is at most its size and the subtraction
    // cannot wrap.
    if (urlLength != url.size() || content.size() - urlStart < urlLength ||
        content.compare(urlStart, urlLength, url) != 0) {
        return std::nullopt;
    }
    std::error_code ignored;
    // This is what makes a hit count as a use for Trim. If it fails the picture is still returned;
    // it just keeps its older place in the order.
    std::filesystem::last_write_time(path, NextUse(), ignored);
    content.erase(0, urlStart + urlLength);
    return content;
}

bool ImageDiskCache::Write(const std::string& url, std::string_view bytes, std::string* error) const {
    if (!m_enabled) {
        return false;
    }
    // Refused before the disk is touched, so a picture stored earlier for this address stays.
    if (bytes.size() > m_maxPictureBytes) {
        if (error != nullptr) {
            *error = "not stored: larger than " + std::to_string(m_maxPictureBytes) + " bytes";
        }
        return false;
    }
    // Two writers of one address must not share a temporary file; the last rename wins, whole.
    static std::atomic<unsigned> s_writes{0};
    const std::filesystem::path target = m_folder / FileNameFor(url);
    std::filesystem::path temporary = target;
    char suffix[32];
    // The name then ends in ".tmp", which keeps ListPictureFiles from counting or trimming a file
    // still being written.
    std::snprintf(suffix, sizeof suffix, ".%u.tmp", s_writes.fetch_add(1));
    temporary += suffix;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << kMagic << url.size() << '\n' << url;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // One test covers the open and the writes: a stream that failed earlier stays failed, and
        // flushing pushes out buffered bytes so that a full disk shows up here. The block ends
        // before the rename, so the file is closed by then.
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
    // Replaces an existing file in one step; a reader that already opened the old one goes on
    // reading its bytes.
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        if (error != nullptr) {
            *error = "cannot store " + target.string();
        }
        return false;
    }
    std::filesystem::last_write_time(target, NextUse(), ec);
    // The new file is passed as the one to spare, so a write does not delete what it just stored.
    Trim(target);
    return true;
}

// Takes no lock, and a missing file is no error. A Write for the same address running at the same
// time may put the file back afterwards.
void ImageDiskCache::Remove(const std::string& url) const {
    if (!m_enabled) {
        return;
    }
    std::error_code ignored;
    std::filesystem::remove(m_folder / FileNameFor(url), ignored);
}

namespace {

struct CacheFile {
    std::filesystem::path path;
    std::filesystem::file_time_type used;
    std::uintmax_t bytes = 0;
};

std::vector<CacheFile> ListPictureFiles(const std::filesystem::path& folder) {
    std::vector<CacheFile> files;
    std::error_code ec;
    // The error_code forms end the listing early, with what was found so far, instead of throwing
    // when the folder cannot be read.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::directory_entry& entry = *it;
        std::error_code entryError;
        if (entry.path().extension() != ".pic" || !entry.is_regular_file(entryError)) {
            continue; // temporaries of writers at work, and what is not ours
        }
        CacheFile file{entry.path(), entry.last_write_time(entryError), entry.file_size(entryError)};
        if (!entryError) {
            files.push_back(std::move(file));
        }
    }
    return files;
}

} // namespace

// Scans the folder on each call, as no running total is kept; the cost grows with the number of
// files.
std::uintmax_t ImageDiskCache::TotalBytes() const {
    std::uintmax_t total = 0;
    if (m_enabled) {
        for (const CacheFile& file : ListPictureFiles(m_folder)) {
            total += file.bytes;
        }
    }
    return total;
}

// With a bound of 100 and files of 40 (oldest), 50 and 30 (just written), the total is 120;
// deleting the 40 leaves 80 and the loop stops.
void ImageDiskCache::Trim(const std::filesystem::path& keep) const {
    // One trim at a time: two would each delete for the same excess.
    std::lock_guard turn(m_trimming);
    std::vector<CacheFile> files = ListPictureFiles(m_folder);
    std::uintmax_t total = 0;
    for (const CacheFile& file : files) {
        total += file.bytes;
    }
    if (total <= m_maxTotalBytes) {
        return;
    }
    // Oldest use first; the path breaks ties so that equal times still give a definite order.
    std::sort(files.begin(), files.end(), [](const CacheFile& a, const CacheFile& b) {
        return a.used != b.used ? a.used < b.used : a.path < b.path;
    });
    for (const CacheFile& file : files) {
        if (total <= m_maxTotalBytes) {
            break;
        }
        if (file.path == keep) {
            continue;
        }
        std::error_code ignored;
        // Only a deletion that took place lowers the total, so a file that cannot be deleted makes
        // the loop go on to the next oldest.
        if (std::filesystem::remove(file.path, ignored)) {
            total -= file.bytes;
        }
    }
}
