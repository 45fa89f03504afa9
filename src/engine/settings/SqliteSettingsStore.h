#pragma once

#include "platform/MemorySettingsStore.h"
#include "platform/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

// The settings store kept in one SQLite database file.
//
// Every value is read into memory when the store is constructed, so reads never touch the disk; writes
// change the memory image at once and are remembered as pending. Save() writes exactly the pending keys
// (set or deleted since the last successful save) in one transaction, so a save is all or nothing and a
// process killed at any moment leaves either the previous or the new state in the file. The destructor
// saves: destroying the store is the orderly shutdown.
//
// A file that is not a readable settings database is never overwritten or deleted: the store logs one
// line, renames it (and its journal) to "<file>.corrupt" (or "<file>.corrupt.2", ... if that is taken)
// and starts empty. A file that cannot be opened at all (a read-only or missing folder, a lock held by
// another process) is left alone; the store works in memory and each Save() tries again, logging one line
// per failure and keeping the pending writes.
//
// Main thread only. The file should be used by one store at a time.
class SqliteSettingsStore final : public SettingsStore {
public:
    explicit SqliteSettingsStore(std::filesystem::path file);
    ~SqliteSettingsStore() override;

    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    // "<dataDir>/settings.db". Creates dataDir (and its parents) if missing; a folder that cannot be
    // created is logged, and the store opened on the path then runs in memory.
    static std::filesystem::path DefaultPath(const std::filesystem::path& dataDir);

    bool Stored(std::string_view key) const override;
    std::optional<SettingsValue> Lookup(std::string_view key) const override { return m_values.Lookup(key); }
    std::vector<std::string> Keys() const override { return m_values.Keys(); }
    std::int32_t ReadInt(std::string_view key) const override;
    void WriteInt(std::string_view key, std::int32_t value) override;
    float ReadFloat(std::string_view key) const override;
    void WriteFloat(std::string_view key, float value) override;
    std::string ReadText(std::string_view key) const override;
    void WriteText(std::string_view key, std::string_view value) override;
    void Forget(std::string_view key) override;
    void ForgetAll() override;
    bool Save() override;

    // Closes the file as a crash would: pending writes are dropped unwritten, and the store never touches
    // the file again (later saves fail). Lets tests observe what an unorderly end leaves behind.
    void Abandon();

    // True while a database connection is open (false after a failed open or Abandon()).
    bool IsOpen() const;
    const std::filesystem::path& file() const { return m_file; }

private:
    struct Connection;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    void OpenAndLoad();
    bool Reconnect();
    void MarkPending(std::string_view key);
    bool WritePending();

    std::filesystem::path m_file;
    std::unique_ptr<Connection> m_db;
    MemorySettingsStore m_values;
    std::unordered_set<std::string, KeyHash, std::equal_to<>> m_pending;
    bool m_pendingClear = false;
    bool m_abandoned = false;
};
