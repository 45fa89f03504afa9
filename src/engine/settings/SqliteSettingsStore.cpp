#include "engine/settings/SqliteSettingsStore.h"

#include "platform/Log.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>

namespace {

// The type of each value is stored next to it, so that a key read back holds the type it was set with.
constexpr std::int64_t kTypeInt = 1;
constexpr std::int64_t kTypeFloat = 2;
constexpr std::int64_t kTypeString = 3;

// Keys and strings are BLOBs: compared and returned byte for byte, whatever they contain (no encoding
// checks, embedded NULs kept). The value column has no declared type, so SQLite keeps each value in the
// storage class it was bound with.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS settings ("
                                     "key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value"
                                     ") WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";

// Another process holding the file (a second copy of the game) gets this long before a save gives up.
constexpr int kBusyTimeoutMs = 1000;
constexpr int kMaxAsideNames = 1000;
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

bool IsCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Why a connection could not be made or used. `damaged` says the file itself is bad, as opposed to
// unreachable.
struct Failure {
    bool damaged = false;
    std::string reason;
};

Failure FailureOf(sqlite3* db, int code) {
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return Failure{IsCorruption(code), std::move(message)};
}

// Binds bytes as a BLOB. A null pointer would bind NULL instead of an empty BLOB, hence the "".
int BindBytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
    return sqlite3_bind_blob64(statement, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                               SQLITE_STATIC);
}

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const void* data = sqlite3_column_blob(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return data == nullptr ? std::string() : std::string(static_cast<const char*>(data), size);
}

// The value of one stored row, or nothing when the row does not hold what its type says.
std::optional<SettingsValue> RowValue(sqlite3_stmt* row) {
    const std::int64_t type = sqlite3_column_int64(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    if (type == kTypeInt && storage == SQLITE_INTEGER) {
        const std::int64_t value = sqlite3_column_int64(row, 2);
        if (value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max()) {
            return SettingsValue(static_cast<std::int32_t>(value));
        }
    } else if (type == kTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        return SettingsValue(static_cast<float>(sqlite3_column_double(row, 2)));
    } else if (type == kTypeFloat && storage == SQLITE_NULL) {
        // SQLite cannot hold a NaN and stores NULL for it; reading it back as NaN keeps the round trip.
        return SettingsValue(std::numeric_limits<float>::quiet_NaN());
    } else if (type == kTypeString && (storage == SQLITE_BLOB || storage == SQLITE_TEXT)) {
        return SettingsValue(ColumnBytes(row, 2));
    }
    return std::nullopt;
}

// The integrity check lists every bad page on lines of its own; the log gets its start on one line.
std::string OneLine(const std::string& text) {
    constexpr std::size_t kMaxLength = 160;
    std::string line;
    for (char c : text) {
        if (line.size() >= kMaxLength) {
            line += "...";
            break;
        }
        if (c == '\n') {
            line += "; ";
        } else {
            line += c;
        }
    }
    return line;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

// Renames a damaged file and its journal files out of the way, never over an existing file.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        const std::filesystem::path kept =
            WithSuffix(file, n == 1 ? std::string(".corrupt") : ".corrupt." + std::to_string(n));
        if (std::filesystem::exists(kept, ec) || ec) {
            continue;
        }
        std::filesystem::rename(file, kept, ec);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
        // A journal left next to a fresh database would be played back into it, so it goes with its file.
        for (const char* suffix : kCompanionSuffixes) {
            const std::filesystem::path companion = WithSuffix(file, suffix);
            if (std::filesystem::exists(companion, ec)) {
                std::filesystem::rename(companion, WithSuffix(kept, suffix), ec);
                if (ec) {
                    error = "its " + std::string(suffix) + " file: " + ec.message();
                    return std::nullopt;
                }
            }
        }
        return kept;
    }
    error = "every name for a kept copy is taken";
    return std::nullopt;
}

} // namespace

struct SqliteSettingsStore::Connection {
    sqlite3* db = nullptr;
    Statement upsert;
    Statement erase;
    Statement eraseAll;
    Statement begin;
    Statement commit;
    Statement rollback;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        upsert.reset();
        erase.reset();
        eraseAll.reset();
        begin.reset();
        commit.reset();
        rollback.reset();
        sqlite3_close_v2(db);
    }

    int Prepare(const char* sql, Statement& out) {
        sqlite3_stmt* raw = nullptr;
        const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return code;
    }

    // Runs a statement that returns no rows and leaves it ready for the next run. The error text is
    // taken before the reset, which may replace it.
    int Run(sqlite3_stmt* statement, std::string& error) {
        const int code = sqlite3_step(statement);
        if (code != SQLITE_DONE) {
            error = sqlite3_errmsg(db);
        }
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }

    // Opens the file and checks that it is a sound settings database, creating the table if missing.
    static std::unique_ptr<Connection> Open(const std::filesystem::path& file, Failure& failure) {
        auto connection = std::make_unique<Connection>();
        int code = sqlite3_open_v2(file.c_str(), &connection->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   nullptr);
        if (code != SQLITE_OK) {
            failure = FailureOf(connection->db, code);
            return nullptr;
        }
        sqlite3_extended_result_codes(connection->db, 1);
        sqlite3_busy_timeout(connection->db, kBusyTimeoutMs);
        // Each save waited for the disk five times (some 4 ms each on a plain disk; a first start saves
        // several times). At this level a save still stays all or nothing through a killed process with
        // the rollback journal; only a power cut at the wrong moment can lose the latest one.
        sqlite3_exec(connection->db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);

        // A file that opens can still be damaged inside; quick_check reads every page once.
        Statement check;
        code = connection->Prepare("PRAGMA quick_check", check);
        if (code == SQLITE_OK) {
            code = sqlite3_step(check.get());
            if (code == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(check.get(), 0);
                const std::string verdict = text != nullptr ? reinterpret_cast<const char*>(text) : "";
                if (verdict != "ok") {
                    failure = Failure{true, "integrity check: " + OneLine(verdict)};
                    return nullptr;
                }
                code = SQLITE_OK;
            }
        }
        if (code != SQLITE_OK && code != SQLITE_DONE) {
            failure = FailureOf(connection->db, code);
            return nullptr;
        }
        check.reset();

        code = sqlite3_exec(connection->db, kCreateTable, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            failure = FailureOf(connection->db, code);
            return nullptr;
        }
        const std::pair<const char*, Statement*> statements[] = {
            {kUpsert, &connection->upsert},      {kDelete, &connection->erase},
            {kDeleteAll, &connection->eraseAll}, {"BEGIN IMMEDIATE", &connection->begin},
            {"COMMIT", &connection->commit},     {"ROLLBACK", &connection->rollback},
        };
        for (const auto& [sql, statement] : statements) {
            code = connection->Prepare(sql, *statement);
            if (code != SQLITE_OK) {
                failure = FailureOf(connection->db, code);
                // The table exists but not in our layout: the file is not ours to write into.
                failure.damaged = failure.damaged || (code & 0xff) == SQLITE_ERROR;
                return nullptr;
            }
        }
        return connection;
    }

    // Reads every row into values. Rows that do not hold what their type says are counted and left in
    // the file untouched.
    bool Load(MemorySettingsStore& values, std::size_t& skipped, Failure& failure) {
        Statement select;
        int code = Prepare(kSelectAll, select);
        if (code != SQLITE_OK) {
            failure = FailureOf(db, code);
            failure.damaged = failure.damaged || (code & 0xff) == SQLITE_ERROR;
            return false;
        }
        while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
            std::optional<SettingsValue> value = RowValue(select.get());
            if (value) {
                values.Put(ColumnBytes(select.get(), 0), std::move(*value));
            } else {
                ++skipped;
            }
        }
        if (code != SQLITE_DONE) {
            failure = FailureOf(db, code);
            return false;
        }
        return true;
    }
};

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path file) : m_file(std::move(file)) {
    OpenAndLoad();
}

SqliteSettingsStore::~SqliteSettingsStore() {
    if (!m_abandoned) {
        Save();
    }
}

std::filesystem::path SqliteSettingsStore::DefaultPath(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        Log::Error("settings: cannot create the data folder " + dataDir.string() + " (" + ec.message() + ")");
    }
    return dataDir / "settings.db";
}

void SqliteSettingsStore::OpenAndLoad() {
    Failure failure;
    std::unique_ptr<Connection> connection = Connection::Open(m_file, failure);
    std::size_t skipped = 0;
    if (connection && connection->Load(m_values, skipped, failure)) {
        m_db = std::move(connection);
        if (skipped > 0) {
            Log::Warning("settings: ignored " + std::to_string(skipped) + " unreadable values in " +
                         m_file.string() + "; they stay in the file until their keys are written again");
        }
        return;
    }
    connection.reset();
    m_values.ForgetAll();
    if (!failure.damaged) {
        Log::Error("settings: cannot open " + m_file.string() + " (" + failure.reason +
                   "); settings are kept in memory and every save tries the file again");
        return;
    }
    std::string error;
    std::optional<std::filesystem::path> kept = MoveAside(m_file, error);
    if (!kept) {
        Log::Error("settings: " + m_file.string() + " is not a readable settings database (" +
                   failure.reason + ") and could not be moved aside (" + error +
                   "); it is left untouched and settings are kept in memory");
        return;
    }
    Log::Error("settings: " + m_file.string() + " is not a readable settings database (" + failure.reason +
               "); kept it as " + kept->string() + " and started with empty settings");
    m_db = Connection::Open(m_file, failure);
    if (!m_db) {
        Log::Error("settings: cannot create " + m_file.string() + " (" + failure.reason +
                   "); settings are kept in memory and every save tries the file again");
    }
}

bool SqliteSettingsStore::Reconnect() {
    Failure failure;
    std::unique_ptr<Connection> connection = Connection::Open(m_file, failure);
    if (!connection && failure.damaged) {
        std::string error;
        std::optional<std::filesystem::path> kept = MoveAside(m_file, error);
        if (!kept) {
            failure.reason += "; moving it aside failed: " + error;
        } else {
            Log::Error("settings: " + m_file.string() + " is not a readable settings database (" +
                       failure.reason + "); kept it as " + kept->string());
            connection = Connection::Open(m_file, failure);
        }
    }
    if (!connection) {
        Log::Error("settings: could not save to " + m_file.string() + " (cannot open: " + failure.reason +
                   "); the changes stay pending for the next save");
        return false;
    }
    m_db = std::move(connection);
    // Whatever the file held before is unknown here, so every value in memory is written, not only the
    // changes: the file then matches what the game sees.
    m_values.ForEachKey([this](const std::string& key) { m_pending.insert(key); });
    return true;
}

bool SqliteSettingsStore::Stored(std::string_view key) const {
    return m_values.Stored(key);
}

std::int32_t SqliteSettingsStore::ReadInt(std::string_view key) const {
    return m_values.ReadInt(key);
}

void SqliteSettingsStore::WriteInt(std::string_view key, std::int32_t value) {
    if (m_values.Put(key, value)) {
        MarkPending(key);
    }
}

float SqliteSettingsStore::ReadFloat(std::string_view key) const {
    return m_values.ReadFloat(key);
}

void SqliteSettingsStore::WriteFloat(std::string_view key, float value) {
    if (m_values.Put(key, value)) {
        MarkPending(key);
    }
}

std::string SqliteSettingsStore::ReadText(std::string_view key) const {
    return m_values.ReadText(key);
}

void SqliteSettingsStore::WriteText(std::string_view key, std::string_view value) {
    if (m_values.Put(key, std::string(value))) {
        MarkPending(key);
    }
}

void SqliteSettingsStore::Forget(std::string_view key) {
    if (m_values.Erase(key)) {
        MarkPending(key);
    }
}

void SqliteSettingsStore::ForgetAll() {
    m_values.ForgetAll();
    m_pending.clear();
    m_pendingClear = true;
}

void SqliteSettingsStore::MarkPending(std::string_view key) {
    if (m_pending.find(key) == m_pending.end()) {
        m_pending.emplace(key);
    }
}

bool SqliteSettingsStore::Save() {
    if (m_abandoned) {
        Log::Error("settings: save after the store was abandoned; nothing written to " + m_file.string());
        return false;
    }
    if (m_pending.empty() && !m_pendingClear) {
        return true;
    }
    if (!m_db && !Reconnect()) {
        return false;
    }
    return WritePending();
}

bool SqliteSettingsStore::WritePending() {
    Connection& c = *m_db;
    std::string error;
    int code = c.Run(c.begin.get(), error);
    if (code == SQLITE_OK && m_pendingClear) {
        code = c.Run(c.eraseAll.get(), error);
    }
    for (auto it = m_pending.begin(); code == SQLITE_OK && it != m_pending.end(); ++it) {
        const std::string& key = *it;
        const SettingsValue* value = m_values.Find(key);
        if (value == nullptr) {
            BindBytes(c.erase.get(), 1, key);
            code = c.Run(c.erase.get(), error);
            continue;
        }
        sqlite3_stmt* upsert = c.upsert.get();
        BindBytes(upsert, 1, key);
        if (const auto* i = std::get_if<std::int32_t>(value)) {
            sqlite3_bind_int64(upsert, 2, kTypeInt);
            sqlite3_bind_int64(upsert, 3, *i);
        } else if (const auto* f = std::get_if<float>(value)) {
            sqlite3_bind_int64(upsert, 2, kTypeFloat);
            if (std::isnan(*f)) {
                sqlite3_bind_null(upsert, 3);
            } else {
                sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
            }
        } else {
            sqlite3_bind_int64(upsert, 2, kTypeString);
            BindBytes(upsert, 3, std::get<std::string>(*value));
        }
        code = c.Run(upsert, error);
    }
    if (code == SQLITE_OK) {
        code = c.Run(c.commit.get(), error);
    }
    if (code == SQLITE_OK) {
        m_pending.clear();
        m_pendingClear = false;
        return true;
    }
    if (sqlite3_get_autocommit(c.db) == 0) {
        std::string ignored;
        c.Run(c.rollback.get(), ignored);
    }
    const std::size_t count = m_pending.size() + (m_pendingClear ? 1 : 0);
    Log::Error("settings: could not save " + std::to_string(count) + (count == 1 ? " change" : " changes") +
               " to " + m_file.string() + " (" + error + "); they stay pending for the next save");
    if (IsCorruption(code)) {
        // The file went bad under us: the next save reopens it, which moves it aside.
        m_db.reset();
    }
    return false;
}

void SqliteSettingsStore::Abandon() {
    m_db.reset();
    m_abandoned = true;
}

bool SqliteSettingsStore::IsOpen() const {
    return m_db != nullptr;
}
