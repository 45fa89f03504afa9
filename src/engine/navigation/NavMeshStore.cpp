/*
 * Keeps built navigation tiles on disk, keyed by a hash of their input, and reads them back only
 * if they are intact. Save lays out a marker, the key, the grid values and the length-prefixed
 * tiles, closes with a checksum and renames a finished temporary file into place. Load checks
 * size, checksum, marker and key before it parses the same fields in the same order, so a change
 * to the order in one must be made in the other. Values are raw memory bytes, so a file suits
 * machines with the same byte order and type sizes.
 */
#include "engine/navigation/NavMeshStore.h"

#include "platform/Log.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace nav_mesh_store {
namespace {

// Exactly eight bytes with no terminator. Change it whenever the layout changes, so that older
// files count as missing.
constexpr char kMagic[8] = {'F', 'E', 'N', 'A', 'V', 'M', '0', '1'};

// 64-bit FNV-1a: it detects damage, and is no protection against deliberate changes.
std::uint64_t Fnv(const unsigned char* bytes, std::size_t size) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    }
    return hash;
}

// Copies the object's memory, so T must be a plain value or array without pointers.
template <class T> void Put(std::vector<unsigned char>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Reads what Put wrote; false once the bytes run out.
class Reader {
public:
    Reader(const std::vector<unsigned char>& bytes, std::size_t end) : m_bytes(bytes), m_end(end) {}
    template <class T> bool Get(T& value) {
        // Compares against what is left rather than adding to `m_at`, so a huge size from a
        // damaged file cannot wrap around. `m_at` does not pass `m_end`.
        if (m_end - m_at < sizeof(T)) {
            return false;
        }
        std::memcpy(&value, m_bytes.data() + m_at, sizeof(T));
        m_at += sizeof(T);
        return true;
    }
    bool GetBytes(std::vector<unsigned char>& out, std::size_t size) {
        if (m_end - m_at < size) {
            return false;
        }
        out.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at),
                   m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at + size));
        m_at += size;
        return true;
    }
    bool AtEnd() const { return m_at == m_end; }

private:
    const std::vector<unsigned char>& m_bytes;
    std::size_t m_end;
    std::size_t m_at = 0;
};

std::string Hex(std::uint64_t key) {
    // Sixteen digits and the terminator; leading zeros keep file names the same length, so key 255
    // ends in "00ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(key));
    return text;
}

} // namespace

std::filesystem::path FileFor(const std::filesystem::path& folder, std::uint64_t key) {
    return folder / ("navmesh-" + Hex(key) + ".bin");
}

std::shared_ptr<const RecastNavMeshBuilder::Tiles> Load(const std::filesystem::path& folder,
                                                        std::uint64_t key) {
    std::ifstream in(FileFor(folder, key), std::ios::binary);
    if (!in) {
        return nullptr;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // The last eight bytes check all before them.
    if (bytes.size() < sizeof kMagic + sizeof(std::uint64_t) * 2) {
        return nullptr;
    }
    const std::size_t body = bytes.size() - sizeof(std::uint64_t);
    std::uint64_t check = 0;
    std::memcpy(&check, bytes.data() + body, sizeof check);
    // Checked before parsing, so lengths are not read from a file with damaged bytes.
    if (check != Fnv(bytes.data(), body) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return nullptr;
    }
    Reader reader(bytes, body);
    char magic[sizeof kMagic];
    std::uint64_t storedKey = 0;
    std::uint32_t count = 0;
    auto tiles = std::make_shared<RecastNavMeshBuilder::Tiles>();
    // The key inside must match too, so a file renamed to another key is refused.
    bool ok = reader.Get(magic) && reader.Get(storedKey) && storedKey == key && reader.Get(tiles->origin) &&
              reader.Get(tiles->tileWidth) && reader.Get(tiles->maxTiles) &&
              reader.Get(tiles->maxPolysPerTile) && reader.Get(count);
    for (std::uint32_t i = 0; ok && i < count; ++i) {
        std::uint32_t size = 0;
        std::vector<unsigned char> tile;
        ok = reader.Get(size) && size > 0 && reader.GetBytes(tile, size);
        if (ok) {
            tiles->tiles.push_back(std::move(tile));
        }
    }
    // Bytes left over mean that the tile count and the content disagree.
    if (!ok || !reader.AtEnd()) {
        return nullptr;
    }
    return tiles;
}

bool Save(const std::filesystem::path& folder, std::uint64_t key, const RecastNavMeshBuilder::Tiles& tiles) {
    std::vector<unsigned char> bytes(kMagic, kMagic + sizeof kMagic);
    Put(bytes, key);
    Put(bytes, tiles.origin);
    Put(bytes, tiles.tileWidth);
    Put(bytes, tiles.maxTiles);
    Put(bytes, tiles.maxPolysPerTile);
    Put(bytes, static_cast<std::uint32_t>(tiles.tiles.size()));
    for (const std::vector<unsigned char>& tile : tiles.tiles) {
        Put(bytes, static_cast<std::uint32_t>(tile.size()));
        bytes.insert(bytes.end(), tile.begin(), tile.end());
    }
    // The argument is computed before Put appends, so the checksum covers everything but itself.
    Put(bytes, Fnv(bytes.data(), bytes.size()));

    const std::filesystem::path file = FileFor(folder, key);
    // The process id keeps two processes that save the same key from writing into one temporary
    // file. It sits in the same folder, so the rename stays within one file system.
    const std::filesystem::path temporary =
        file.string() + ".part-" + std::to_string(static_cast<long long>(::getpid()));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    bool ok = !error;
    if (ok) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk shows up in the stream state before the
        // rename.
        out.close();
        ok = static_cast<bool>(out);
    }
    if (ok) {
        std::filesystem::rename(temporary, file, error);
        ok = !error;
    }
    if (!ok) {
        // Clears away a partial file; its own error does not matter, as `ok` is already false.
        std::filesystem::remove(temporary, error);
        Log::Warning("Navigation: the navigation mesh could not be kept in " + folder.string() +
                     "; it is built again next time");
    }
    return ok;
}

} // namespace nav_mesh_store
