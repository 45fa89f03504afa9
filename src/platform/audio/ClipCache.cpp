#include "platform/audio/ClipCache.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <future>
#include <system_error>

#include "platform/Compat.h"
#include "platform/Log.h"

namespace {

// Bumped when the layout below changes. 3: the checksum covers the header as well.
constexpr std::uint32_t kLayout = 3;
constexpr char kMagic[8] = {'F', 'E', 'C', 'L', 'I', 'P', 'S', '\0'};
// Far above any clip of ours (the longest is about 14 s of mono 16-bit sound): a larger count is damage.
constexpr std::uint64_t kMaxSamples = std::uint64_t{8} * 1024 * 1024;

struct Header {
    char magic[8];
    std::uint32_t layout;
    std::uint32_t format; // 0: 16-bit, 1: float
    std::uint32_t channels;
    std::uint32_t sampleRate;
    std::uint64_t sampleCount;
    std::uint64_t checksum; // of the header (this field as 0) and the sample bytes
};

class Fnv {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            m_hash = (m_hash ^ bytes[i]) * 1099511628211ull;
        }
    }
    template <class T> void Value(const T& value) { Bytes(&value, sizeof(value)); }
    void Text(std::string_view text) {
        Value(text.size());
        Bytes(text.data(), text.size());
    }
    std::uint64_t hash() const { return m_hash; }

private:
    std::uint64_t m_hash = 1469598103934665603ull;
};

std::string Hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) {
        out[static_cast<std::size_t>(i)] = kDigits[value & 0xFu];
    }
    return out;
}

// FNV-1a over 64-bit words (the tail byte by byte), going on from `hash`: reading a kept clip must cost
// far less than making it.
std::uint64_t Checksum(const void* data, std::size_t size, std::uint64_t hash = 1469598103934665603ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * 1099511628211ull;
    }
    for (; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

// Of the whole file: a changed rate or channel count would play the right samples wrongly.
std::uint64_t Checksum(Header header, const void* samples, std::size_t size) {
    header.checksum = 0;
    return Checksum(samples, size, Checksum(&header, sizeof(header)));
}

std::span<const std::byte> SampleBytes(const AudioClip& clip) {
    return clip.format() == AudioClip::Format::Int16 ? std::as_bytes(clip.int16Samples())
                                                     : std::as_bytes(clip.floatSamples());
}

// The clip in `file`, or nullptr when there is none or it is not whole.
std::shared_ptr<const AudioClip> Read(const std::filesystem::path& file, std::string_view name) {
    // Only a regular file is opened: opening a pipe would wait for a writer, and a device or a folder
    // holds no clip.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error || !std::filesystem::exists(status)) {
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(status)) {
        Log::Warning("ClipCache: " + file.filename().string() +
                     " is not a regular file; making the clip again");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    const auto damaged = [&file] {
        Log::Warning("ClipCache: " + file.filename().string() + " is damaged; making the clip again");
        return nullptr;
    };
    Header h{};
    in.read(reinterpret_cast<char*>(&h), sizeof(h));
    if (!in || std::memcmp(h.magic, kMagic, sizeof(kMagic)) != 0 || h.layout != kLayout || h.format > 1 ||
        h.sampleCount == 0 || h.sampleCount > kMaxSamples) {
        return damaged();
    }
    const auto count = static_cast<std::size_t>(h.sampleCount);
    std::shared_ptr<const AudioClip> clip;
    if (h.format == 0) {
        std::vector<std::int16_t> samples(count);
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(count * 2));
        if (in && in.peek() == std::char_traits<char>::eof() &&
            Checksum(h, samples.data(), count * 2) == h.checksum) {
            clip = AudioClip::FromInt16(std::string(name), static_cast<int>(h.channels),
                                        static_cast<int>(h.sampleRate), std::move(samples));
        }
    } else {
        std::vector<float> samples(count);
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(count * 4));
        if (in && in.peek() == std::char_traits<char>::eof() &&
            Checksum(h, samples.data(), count * 4) == h.checksum) {
            clip = AudioClip::FromFloat(std::string(name), static_cast<int>(h.channels),
                                        static_cast<int>(h.sampleRate), std::move(samples));
        }
    }
    if (!clip) {
        return damaged();
    }
    return clip;
}

// Writes beside the file and renames, so a reader never meets half a file; older keys of the clip go.
// False when the clip could not be kept.
bool Write(const std::filesystem::path& folder, const std::filesystem::path& file, const AudioClip& clip) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::span<const std::byte> bytes = SampleBytes(clip);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof(kMagic));
    h.layout = kLayout;
    h.format = clip.format() == AudioClip::Format::Int16 ? 0 : 1;
    h.channels = static_cast<std::uint32_t>(clip.channels());
    h.sampleRate = static_cast<std::uint32_t>(clip.sampleRate());
    h.sampleCount = bytes.size() / (h.format == 0 ? sizeof(std::int16_t) : sizeof(float));
    h.checksum = Checksum(h, bytes.data(), bytes.size());
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof(h));
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            out.close();
            std::filesystem::remove(partial, error);
            return false;
        }
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return false;
    }
    const std::string prefix = clip.name() + "-";
    std::vector<std::filesystem::path> older;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string other = it->path().filename().string();
        if (it->path() != file && other.starts_with(prefix) && other.ends_with(".clip")) {
            older.push_back(it->path());
        }
    }
    for (const std::filesystem::path& path : older) {
        std::filesystem::remove(path, error);
    }
    return true;
}

// The clip made on a worker thread; at once here when no thread can be started.
std::future<std::shared_ptr<const AudioClip>> MakeAside(const ClipBook& book, std::string_view name) {
    const auto make = book.make;
    if (!kThreadsAvailable) {
        std::promise<std::shared_ptr<const AudioClip>> made;
        made.set_value(make(name));
        return made.get_future();
    }
    try {
        return std::async(std::launch::async, [make, name] { return make(name); });
    } catch (const std::system_error&) {
        std::promise<std::shared_ptr<const AudioClip>> made;
        made.set_value(make(name));
        return made.get_future();
    }
}

} // namespace

std::filesystem::path ClipCache::FileOf(const ClipBook& book, const std::filesystem::path& folder,
                                        std::string_view name) {
    Fnv key;
    key.Value(kLayout);
    key.Text(book.key);
    key.Text(name);
    return folder / (std::string(name) + "-" + Hex(key.hash()) + ".clip");
}

std::vector<std::shared_ptr<const AudioClip>> ClipCache::Load(const ClipBook& book,
                                                              const std::filesystem::path& folder,
                                                              std::span<const std::string_view> names,
                                                              const std::filesystem::path& madeFolder) {
    std::vector<std::shared_ptr<const AudioClip>> clips(names.size());
    std::vector<std::pair<std::size_t, std::future<std::shared_ptr<const AudioClip>>>> making;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!folder.empty()) {
            clips[i] = Read(FileOf(book, folder, names[i]), names[i]);
        }
        if (!clips[i] && !madeFolder.empty()) {
            clips[i] = Read(FileOf(book, madeFolder, names[i]), names[i]);
        }
        if (clips[i]) {
            continue;
        }
        if (!book.Knows(names[i])) {
            clips[i] = book.make(names[i]); // logs, here on the main thread, and gives nothing
            continue;
        }
        making.emplace_back(i, MakeAside(book, names[i]));
    }
    bool kept = true;
    for (auto& [index, clip] : making) {
        clips[index] = clip.get();
        if (clips[index] && !folder.empty() && kept) {
            kept = Write(folder, FileOf(book, folder, names[index]), *clips[index]);
            if (!kept) {
                Log::Warning("ClipCache: cannot write the clips to " + folder.string());
            }
        }
    }
    return clips;
}
