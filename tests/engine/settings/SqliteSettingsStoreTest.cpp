/*
 * Runs the SQLite-backed settings store against real files in a temporary folder and judges it
 * both by its own reads and from outside. A common course is to write in an inner scope, let the
 * destructor save, then open a second store, which can only know what reached the file. RawDb,
 * ReadBytes and ChangeCounter inspect the file without going through the store, and the shared log
 * shows whether trouble was reported. Tests that need a process to die or to give up root do so in
 * a forked child, which answers by signal, exit status or pipe because its gtest results would
 * never reach the parent.
 */
#include "engine/settings/SqliteSettingsStore.h"

#include "platform/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that is missing or can't be opened reads as an empty string, the same as an empty file,
// so callers can't tell these apart.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// SQLite bumps the big-endian counter at byte 24 of the file once per committed write transaction.
std::uint32_t ChangeCounter(const fs::path& file) {
    const std::string bytes = ReadBytes(file);
    // Bytes 24 to 27 are needed, so a shorter or missing file counts as 0 instead of being indexed
    // past its end.
    if (bytes.size() < 28) {
        return 0;
    }
    std::uint32_t counter = 0;
    for (int i = 24; i < 28; ++i) {
        // Bytes 00 00 01 02 give 1 * 256 + 2 = 258. The cast to unsigned char matters from 0x80
        // up: a signed char would be sign-extended and set all the higher bits of the counter.
        counter = (counter << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    }
    return counter;
}

// A second connection to the file, for looking at (or tampering with) what the store wrote.
class RawDb {
public:
    // sqlite3_open creates a database that isn't there yet once something is written to it; the
    // "another layout" case below depends on that to make its file.
    explicit RawDb(const fs::path& file) { sqlite3_open(file.c_str(), &m_db); }
    ~RawDb() { sqlite3_close(m_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    int Exec(const std::string& sql) { return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr); }

    // Gives -1 when there is no settings table: the prepare then leaves the statement null,
    // sqlite3_step refuses it with an error code, and finalizing null does nothing. A failed query
    // is thus never mistaken for an empty table, which gives 0.
    std::int64_t Count() {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT count(*) FROM settings", -1, &statement, nullptr);
        std::int64_t count = -1;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            count = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
        return count;
    }

private:
    sqlite3* m_db = nullptr;
};

// Counts over the whole log, so an expected number holds only from the last Log::Clear(), be it
// the one in SetUp or one in the test itself.
std::size_t ErrorLines() {
    std::size_t count = 0;
    for (const Log::Line& line : Log::Lines()) {
        count += line.level == Log::Level::Error ? 1 : 0;
    }
    return count;
}

// Compares representations because == is too lax here: -0.0f == 0.0f is true, so a store that
// dropped the sign of zero would go unnoticed.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

class SqliteSettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a path
        // built from an empty folder name.
        ASSERT_FALSE(m_folder.path().empty());
        m_file = m_dir / "settings.db";
        Log::Clear();
    }

    // Uses m_file as it is at the time of the call, so a test may point it elsewhere before
    // opening. Two stores on the same file exist at once unless the caller destroys the earlier
    // one first.
    std::unique_ptr<SqliteSettingsStore> Open() { return std::make_unique<SqliteSettingsStore>(m_file); }

    TempFolder m_folder{"fe-settings"}; // gives the owner's rights back before it removes the folder
    // Initialised from m_folder, so it must stay declared after it: members are built in order of
    // declaration.
    fs::path m_dir = m_folder.path();
    fs::path m_file;
};

TEST_F(SqliteSettingsStoreTest, ValuesAndTypesSurviveReopen) {
    struct Case {
        std::string key;
        SettingsValue value;
    };
    // Values at the edges of each type: integer limits, floats that a detour through decimal text
    // could change, and strings with multi-byte characters or a NUL inside. "a\0b" is given its
    // length of 3, as otherwise the string would end at the NUL and hold just "a".
    const std::vector<Case> cases = {
        {"settingsDone000029", std::int32_t{24179}},
        {"intMin", std::numeric_limits<std::int32_t>::min()},
        {"intMax", std::numeric_limits<std::int32_t>::max()},
        {"intZero", std::int32_t{0}},
        {"Level1Time", 240.0f},
        {"fraction", 0.1f},
        {"negativeZero", -0.0f},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"oldDateTime", std::string("1700000000")},
        {"emptyString", std::string()},
        {"unicode", std::string("caf\xC3\xA9 \xF0\x9F\x9A\x97")},
        {"embeddedNul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')},
    };
    {
        auto store = Open();
        for (const Case& c : cases) {
            // The alternative held by the variant picks the typed call; the reading loop below
            // makes the same choice, so each key is read back as the type it was written with.
            if (const auto* i = std::get_if<std::int32_t>(&c.value)) {
                store->WriteInt(c.key, *i);
            } else if (const auto* f = std::get_if<float>(&c.value)) {
                store->WriteFloat(c.key, *f);
            } else {
                store->WriteText(c.key, std::get<std::string>(c.value));
            }
        }
    } // the orderly shutdown saves

    auto store = Open();
    EXPECT_EQ(ErrorLines(), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(store->Stored(c.key));
        if (const auto* i = std::get_if<std::int32_t>(&c.value)) {
            EXPECT_EQ(store->ReadInt(c.key), *i);
        } else if (const auto* f = std::get_if<float>(&c.value)) {
            const float read = store->ReadFloat(c.key);
            // NaN is unequal even to itself and its payload bits are not promised, so for that one
            // value any NaN will do; the others must match bit for bit.
            EXPECT_TRUE(std::isnan(*f) ? std::isnan(read) : SameBits(read, *f)) << read;
        } else {
            EXPECT_EQ(store->ReadText(c.key), std::get<std::string>(c.value));
        }
    }
    // One row per key: no value was split over several rows, and no extra bookkeeping row sits in
    // the table.
    EXPECT_EQ(RawDb(m_file).Count(), static_cast<std::int64_t>(cases.size()));
}

TEST_F(SqliteSettingsStoreTest, UnsavedWritesAreVisibleAtOnceAndLostWithoutOrderlyShutdown) {
    {
        auto store = Open();
        store->WriteInt("kept", 1);
        store->WriteInt("deletedUnsaved", 2);
        // Sets the state to fall back to: kept = 1 and deletedUnsaved = 2 are in the file, and
        // what follows exists in memory only.
        ASSERT_TRUE(store->Save());

        store->WriteInt("kept", 10);
        store->WriteFloat("unsaved", 3.5f);
        store->Forget("deletedUnsaved");
        EXPECT_EQ(store->ReadInt("kept"), 10);
        EXPECT_EQ(store->ReadFloat("unsaved"), 3.5f);
        EXPECT_FALSE(store->Stored("deletedUnsaved"));
        // Without this the destructor at the end of the scope would save the three pending changes
        // and the checks below would find 10, 3.5 and no deletedUnsaved.
        store->Abandon();
    }
    auto store = Open();
    EXPECT_EQ(store->ReadInt("kept"), 1);
    EXPECT_FALSE(store->Stored("unsaved"));
    // A pending deletion is lost just as a pending write is: the key is back with its saved value.
    EXPECT_EQ(store->ReadInt("deletedUnsaved"), 2);
}

TEST_F(SqliteSettingsStoreTest, SavedWritesSurviveSigkill) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child leaves only by signal or _exit. A normal return would run the fixture's teardown
    // in the child as well and remove the temporary folder the parent still needs.
    if (child == 0) {
        // Never destroyed: the process dies holding the store, as a killed game would.
        auto* store = new SqliteSettingsStore(m_file);
        store->WriteInt("Level2Locked", 0);
        store->WriteFloat("Level1MaxCompletedTime", 120.5f);
        const bool saved = store->Save();
        // Written after the save, so this key must be absent later; it shows that the kill really
        // bypassed the saving destructor.
        store->WriteInt("CurrentLevel", 2);
        if (!saved) {
            _exit(1);
        }
        // SIGKILL can't be caught or blocked, so no destructor or exit handler runs. The _exit(2)
        // after it is reached only if raising the signal failed.
        raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Demands death by that very signal. A child whose save failed exits with 1 instead and stops
    // the test here, before its file is judged.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    auto store = Open();
    EXPECT_TRUE(store->IsOpen());
    EXPECT_EQ(ErrorLines(), 0u);
    EXPECT_TRUE(store->Stored("Level2Locked"));
    EXPECT_EQ(store->ReadFloat("Level1MaxCompletedTime"), 120.5f);
    EXPECT_FALSE(store->Stored("CurrentLevel"));
}

// The child rewrites 80 keys per round with values derived from the round number, saves, then
// reports the round through a pipe. After the kill all 80 values must belong to one and the same
// round; a mix would mean that a save had been applied in part.
TEST_F(SqliteSettingsStoreTest, KillDuringSavesLeavesOneWholeSaveInTheFile) {
    constexpr int kKeys = 40;
    constexpr int kRoundsBeforeKill = 5;
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // With its own copy of the read end open, the child would never notice the parent going
        // away: its writes would fill the pipe and then block for good.
        close(report[0]);
        auto* store = new SqliteSettingsStore(m_file);
        for (std::int32_t round = 1;; ++round) {
            for (int k = 0; k < kKeys; ++k) {
                store->WriteInt("key" + std::to_string(k), round);
                // The letter follows from the round, so texts can be checked against the integers:
                // round 5 gives 'f', round 26 wraps round to 'a'.
                store->WriteText("text" + std::to_string(k),
                                 std::string(500, static_cast<char>('a' + round % 26)));
            }
            // The report comes after Save has returned true, which makes a reported round a
            // promise that it is in the file.
            if (!store->Save() || write(report[1], &round, sizeof(round)) != sizeof(round)) {
                _exit(1);
            }
        }
    }
    // The parent must drop its copy of the write end, or a child that died early would leave the
    // read below waiting forever instead of returning 0 and failing the assertion.
    close(report[1]);
    std::int32_t lastReported = 0;
    while (lastReported < kRoundsBeforeKill) {
        ASSERT_EQ(read(report[0], &lastReported, sizeof(lastReported)),
                  static_cast<ssize_t>(sizeof(lastReported)));
    }
    // The child is somewhere in its next rounds, most of its time inside a save.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(report[0]);

    auto store = Open();
    ASSERT_TRUE(store->IsOpen());
    EXPECT_EQ(ErrorLines(), 0u);
    const std::int32_t round = store->ReadInt("key0");
    // More rounds may have been saved between the last report read and the kill, so the file may
    // be ahead of lastReported but never behind it.
    EXPECT_GE(round, lastReported);
    for (int k = 0; k < kKeys; ++k) {
        EXPECT_EQ(store->ReadInt("key" + std::to_string(k)), round) << k;
        EXPECT_EQ(store->ReadText("text" + std::to_string(k)),
                  std::string(500, static_cast<char>('a' + round % 26)));
    }
}

// Tries the nine pairs of stored and read type, each under its own key, once from the live store
// and once after reopening, so memory and file must follow the same rule.
TEST_F(SqliteSettingsStoreTest, ReadingAnotherTypeGivesThatTypesZero) {
    enum class Type { Int, Float, String };
    struct Case {
        Type stored;
        Type read;
    };
    const Type types[] = {Type::Int, Type::Float, Type::String};
    auto write = [](SettingsStore& store, Type type, const std::string& key) {
        if (type == Type::Int) {
            store.WriteInt(key, 7);
        } else if (type == Type::Float) {
            store.WriteFloat(key, 7.5f);
        } else {
            store.WriteText(key, "seven");
        }
    };
    auto check = [](const SettingsStore& store, Type stored, Type read, const std::string& key) {
        SCOPED_TRACE(key);
        // A key counts as stored whatever type it is then read as; a mismatch changes the value
        // given, not the key's presence.
        EXPECT_TRUE(store.Stored(key));
        const bool same = stored == read;
        if (read == Type::Int) {
            EXPECT_EQ(store.ReadInt(key), same ? 7 : 0);
        } else if (read == Type::Float) {
            EXPECT_EQ(store.ReadFloat(key), same ? 7.5f : 0.0f);
        } else {
            EXPECT_EQ(store.ReadText(key), same ? "seven" : "");
        }
    };
    // The enum values make the name: stored as Float and read as String gives "stored1read2".
    auto keyOf = [](Type stored, Type read) {
        return "stored" + std::to_string(static_cast<int>(stored)) + "read" +
               std::to_string(static_cast<int>(read));
    };
    {
        auto store = Open();
        for (Type stored : types) {
            for (Type read : types) {
                write(*store, stored, keyOf(stored, read));
                check(*store, stored, read, keyOf(stored, read));
            }
        }
        // A key written with a new type holds only the new one.
        store->WriteInt("retyped", 5);
        store->WriteText("retyped", "five");
    }
    auto store = Open();
    for (Type stored : types) {
        for (Type read : types) {
            check(*store, stored, read, keyOf(stored, read));
        }
    }
    // The integer 5 must not come back from the file, so saving the text has to replace the old
    // entry, not add one beside it.
    EXPECT_EQ(store->ReadInt("retyped"), 0);
    EXPECT_EQ(store->ReadText("retyped"), "five");
}

TEST_F(SqliteSettingsStoreTest, KeysAreCaseSensitive) {
    const std::string keys[] = {"Level1Locked", "level1locked", "LEVEL1LOCKED", "Level1locked"};
    {
        auto store = Open();
        for (std::int32_t i = 0; i < 4; ++i) {
            store->WriteInt(keys[i], i + 1);
        }
    }
    auto store = Open();
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(store->ReadInt(keys[i]), i + 1) << keys[i];
    }
    // A fifth spelling that was never written; a lookup that ignored case would find one of the
    // four.
    EXPECT_FALSE(store->Stored("LEVEL1locked"));
}

TEST_F(SqliteSettingsStoreTest, HostileKeysAreJustData) {
    // The two "nul" keys share their first three characters and carry explicit lengths of 10 and
    // 9. Cut at the NUL they would become one key, and the later write would replace the earlier.
    const std::vector<std::string> keys = {
        "'; DROP TABLE settings; --",
        "\" OR 1=1 --",
        "key'with'quotes",
        "semi;colon",
        "?1",
        "%_*",
        "",
        " ",
        "settings",
        std::string("nul\0inside", 10),
        std::string("nul\0other", 9),
        "com.example.\xE6\xB8\xB8\xE6\x88\x8F",
        "\xF0\x9F\x8E\xAE",
        "\xFF\xFE not utf-8",
        std::string(5000, 'k'),
    };
    {
        auto store = Open();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Each key gets its own number, keys[0] 100 and keys[1] 101, so two keys that were
            // confused show up as a wrong value. The "/name" entry also sends the same bytes
            // through as a value.
            store->WriteInt(keys[i], static_cast<std::int32_t>(i) + 100);
            store->WriteText(keys[i] + "/name", keys[i]);
        }
    }
    auto store = Open();
    EXPECT_EQ(ErrorLines(), 0u);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store->ReadInt(keys[i]), static_cast<std::int32_t>(i) + 100);
        EXPECT_EQ(store->ReadText(keys[i] + "/name"), keys[i]);
    }
    // Would be true if a key were cut at its NUL on the way in.
    EXPECT_FALSE(store->Stored("nul"));
    EXPECT_EQ(RawDb(m_file).Count(), static_cast<std::int64_t>(2 * keys.size()));
}

TEST_F(SqliteSettingsStoreTest, DeletesAreSavedLikeWrites) {
    {
        auto store = Open();
        store->WriteInt("a", 1);
        store->WriteFloat("b", 2.0f);
        store->WriteText("c", "3");
        ASSERT_TRUE(store->Save());
        store->Forget("b");
        // Deleting a key that doesn't exist is allowed and must not disturb the save that follows.
        store->Forget("never-there");
        EXPECT_FALSE(store->Stored("b"));
    }
    {
        auto store = Open();
        EXPECT_TRUE(store->Stored("a"));
        EXPECT_FALSE(store->Stored("b"));
        EXPECT_EQ(store->ReadText("c"), "3");
        // Clearing and then writing before one save must keep that order: the old rows go, the new
        // key stays, and a single row is left.
        store->ForgetAll();
        EXPECT_FALSE(store->Stored("a"));
        store->WriteInt("afterClear", 9);
    }
    auto store = Open();
    EXPECT_FALSE(store->Stored("a"));
    EXPECT_FALSE(store->Stored("c"));
    EXPECT_EQ(store->ReadInt("afterClear"), 9);
    EXPECT_EQ(RawDb(m_file).Count(), 1);
}

TEST_F(SqliteSettingsStoreTest, EachSaveIsOneTransactionOfTheChangedKeysOnly) {
    auto store = Open();
    store->WriteInt("untouched", 1);
    ASSERT_TRUE(store->Save());
    // Changed behind the store's back: a save that rewrote every key would put 1 back.
    ASSERT_EQ(RawDb(m_file).Exec("UPDATE settings SET value = 99 WHERE key = CAST('untouched' AS BLOB)"),
              SQLITE_OK);

    // Taken after the raw update, since that is a committed write as well and moves the counter.
    const std::uint32_t before = ChangeCounter(m_file);
    for (int i = 0; i < 30; ++i) {
        store->WriteFloat("Level" + std::to_string(i) + "Time", static_cast<float>(i));
    }
    ASSERT_TRUE(store->Save());
    // Thirty new keys raise the counter by exactly 1; a transaction per key would raise it by 30.
    EXPECT_EQ(ChangeCounter(m_file), before + 1);

    // Nothing pending, or only writes that change nothing: no transaction at all.
    store->WriteFloat("Level3Time", 3.0f);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(ChangeCounter(m_file), before + 1);

    // Closes the store first, so that its final save has also had its chance to overwrite the 99.
    store.reset();
    EXPECT_EQ(Open()->ReadInt("untouched"), 99);
}

// Each kind of damage must end the same way: the file is moved aside byte for byte, one error is
// logged, and an empty, working store takes its place.
TEST_F(SqliteSettingsStoreTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    auto writeManyKeys = [](const fs::path& file) {
        SqliteSettingsStore store(file);
        // At least 300 * 200 = 60000 bytes of text, enough to spread the file over many pages, so
        // halving it or overwriting its later part hits stored data.
        for (int i = 0; i < 300; ++i) {
            store.WriteText("key" + std::to_string(i), std::string(200, 'v'));
        }
    };
    const Case cases[] = {
        {"not a database", [](const fs::path& file) { WriteBytes(file, std::string(3000, 'g')); }},
        {"truncated",
         [&](const fs::path& file) {
             writeManyKeys(file);
             fs::resize_file(file, fs::file_size(file) / 2);
         }},
        {"pages overwritten",
         [&](const fs::path& file) {
             writeManyKeys(file);
             std::string bytes = ReadBytes(file);
             // The first 4096 bytes stay as they were, so the file still starts with a proper
             // SQLite header and the damage lies further in. The size must exceed 4096 or the
             // subtraction would wrap; writeManyKeys sees to that.
             std::memset(bytes.data() + 4096, 0x5A, bytes.size() - 4096);
             WriteBytes(file, bytes);
         }},
        {"another layout",
         [](const fs::path& file) {
             ASSERT_EQ(RawDb(file).Exec("CREATE TABLE settings (a, b)"), SQLITE_OK);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove(m_file, ec);
        // A copy left from the previous case would push this one to another name, and the
        // comparison below would read the old copy.
        fs::remove(m_dir / "settings.db.corrupt", ec);
        c.damage(m_file);
        // Taken before the store opens, as the reference for the copy it sets aside.
        const std::string damaged = ReadBytes(m_file);
        Log::Clear();

        {
            auto store = Open();
            EXPECT_EQ(ErrorLines(), 1u);
            EXPECT_TRUE(Log::Contains("is not a readable settings database"));
            EXPECT_TRUE(Log::Contains("settings.db.corrupt"));
            EXPECT_TRUE(ReadBytes(m_dir / "settings.db.corrupt") == damaged);
            EXPECT_TRUE(store->IsOpen());
            // key1 was written in the truncated and overwritten cases; it must be gone even if its
            // page survived, because nothing is salvaged from a damaged file.
            EXPECT_FALSE(store->Stored("key1"));
            store->WriteInt("settingsDone000029", 24179);
            EXPECT_TRUE(store->Save());
        }
        Log::Clear();
        // A clean second opening shows that the replacement is a proper database on disk and not
        // just a store living in memory.
        EXPECT_EQ(Open()->ReadInt("settingsDone000029"), 24179);
        EXPECT_EQ(ErrorLines(), 0u);
    }
}

TEST_F(SqliteSettingsStoreTest, AKeptCopyIsNeverOverwritten) {
    WriteBytes(m_file, "first damaged file, long enough to be more than a header of nonsense........"
                       "..................................................................");
    const std::string first = ReadBytes(m_file);
    // Opening alone sets the damaged file aside; no write is needed. The path is then free to be
    // damaged a second time.
    Open().reset();
    WriteBytes(m_file, std::string(500, '#'));
    Open().reset();
    EXPECT_TRUE(ReadBytes(m_dir / "settings.db.corrupt") == first);
    // The name was taken, so the second copy gets the suffix ".2" and the first keeps its content.
    EXPECT_TRUE(ReadBytes(m_dir / "settings.db.corrupt.2") == std::string(500, '#'));
}

TEST_F(SqliteSettingsStoreTest, RowsThatDoNotHoldTheirTypeAreSkippedAndKept) {
    {
        auto store = Open();
        store->WriteInt("good", 1);
    }
    {
        RawDb raw(m_file);
        // Three rows that can't be loaded: text where a number belongs, 4294967296, which is 2^32
        // and would turn into 0 if cut to 32 bits, and an unknown type, 42.
        ASSERT_EQ(raw.Exec("INSERT INTO settings VALUES (CAST('badInt' AS BLOB), 1, 'text'),"
                           " (CAST('tooBig' AS BLOB), 1, 4294967296), (CAST('badType' AS BLOB), 42, 1)"),
                  SQLITE_OK);
    }
    {
        auto store = Open();
        EXPECT_TRUE(Log::Contains("ignored 3 unreadable values"));
        EXPECT_EQ(store->ReadInt("good"), 1);
        EXPECT_FALSE(store->Stored("badInt"));
        EXPECT_FALSE(store->Stored("tooBig"));
        store->WriteInt("other", 2);
    }
    // good, other and the three skipped rows make 5: a save must leave rows it couldn't read where
    // they are.
    EXPECT_EQ(RawDb(m_file).Count(), 5);
}

TEST_F(SqliteSettingsStoreTest, AFailedSaveIsReportedAndKeepsItsWritesForTheNextSave) {
    auto store = Open();
    store->WriteInt("before", 1);
    ASSERT_TRUE(store->Save());
    // A folder where the journal must go makes every write transaction fail, even for root.
    fs::create_directory(m_dir / "settings.db-journal");
    // One write and one deletion make the "2 changes" the log is expected to name; a deletion
    // counts as a pending change too.
    store->WriteInt("pending", 2);
    store->Forget("before");
    Log::Clear();

    EXPECT_FALSE(store->Save());
    // The second attempt must fail and report again, which shows that the first one neither
    // dropped the changes nor marked them as saved.
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(ErrorLines(), 2u);
    EXPECT_TRUE(Log::Contains("could not save 2 changes"));
    EXPECT_EQ(store->ReadInt("pending"), 2);
    EXPECT_FALSE(store->Stored("before"));

    fs::remove(m_dir / "settings.db-journal");
    EXPECT_TRUE(store->Save());
    // Assigning directly would build the new store before the old one was destroyed, so two would
    // share the file for a moment.
    store.reset();
    store = Open();
    EXPECT_EQ(store->ReadInt("pending"), 2);
    EXPECT_FALSE(store->Stored("before"));
}

TEST_F(SqliteSettingsStoreTest, AnUnreachableFileRunsInMemoryAndSavesOnceReachable) {
    // SQLite creates a missing file but not a missing folder, so opening this path has to fail.
    m_file = m_dir / "missing-folder" / "settings.db";
    auto store = Open();
    EXPECT_FALSE(store->IsOpen());
    EXPECT_EQ(ErrorLines(), 1u);
    EXPECT_TRUE(Log::Contains("cannot open"));

    store->WriteInt("CurrentLevel", 3);
    EXPECT_EQ(store->ReadInt("CurrentLevel"), 3);
    EXPECT_FALSE(store->Save());
    // The log is not cleared in between: one error from opening and one from the failed save make
    // 2.
    EXPECT_EQ(ErrorLines(), 2u);

    fs::create_directory(m_dir / "missing-folder");
    // Save has to try the opening again by itself; the same store then writes what it had held in
    // memory, and IsOpen turns true.
    EXPECT_TRUE(store->Save());
    EXPECT_TRUE(store->IsOpen());
    store.reset();
    EXPECT_EQ(Open()->ReadInt("CurrentLevel"), 3);
}

TEST_F(SqliteSettingsStoreTest, AReadOnlyDataFolderKeepsWritesInMemory) {
    {
        auto store = Open();
        store->WriteInt("existing", 1);
    }
    // Root ignores permission bits, so as root the folder and file go to an unprivileged user and the
    // checks run in a child that has become that user; otherwise they run here.
    constexpr uid_t kUnprivileged = 65534;
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(m_dir.c_str(), kUnprivileged, kUnprivileged), 0) << std::strerror(errno);
        ASSERT_EQ(chown(m_file.c_str(), kUnprivileged, kUnprivileged), 0) << std::strerror(errno);
    }
    // Replaces the mode, leaving the owner without write permission. SQLite can still read the
    // file but can't create its journal beside it, so a save fails.
    fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
    // Each failed check sets one bit of the result: 1 writable folder, 2 lost value, 4 lost write,
    // 8 save reported success, 16 not exactly one error line.
    const auto check = [this] {
        int failed = 0;
        // Makes sure the folder really refuses new files; if it didn't, the checks below would
        // prove nothing.
        failed |= std::ofstream(m_dir / "probe") ? 1 : 0;
        auto store = Open();
        failed |= store->ReadInt("existing") != 1 ? 2 : 0;
        store->WriteInt("new", 2);
        failed |= store->ReadInt("new") != 2 ? 4 : 0;
        // Only the failed save should count towards the one error line, not anything logged while
        // opening.
        Log::Clear();
        failed |= store->Save() ? 8 : 0;
        failed |= ErrorLines() != 1u ? 16 : 0;
        // The result is fixed before the store is destroyed, so a last save tried by the
        // destructor can't alter it. A save that wrongly succeeded without a log line gives 8 + 16
        // = 24; the highest sum, 31, fits an exit status and stays clear of 64.
        return failed;
    };
    if (!root) {
        EXPECT_EQ(check(), 0);
        return;
    }
    // Only the child gives up root; the parent keeps its rights for the teardown.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The group has to go first: once the user id is dropped, the process may no longer change
        // its group.
        if (setresgid(kUnprivileged, kUnprivileged, kUnprivileged) != 0 ||
            setresuid(kUnprivileged, kUnprivileged, kUnprivileged) != 0) {
            _exit(64);
        }
        _exit(check());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits, 64: could not drop root)";
}

TEST_F(SqliteSettingsStoreTest, DefaultPathCreatesTheDataFolder) {
    const fs::path dataDir = m_dir / "a" / "b";
    const fs::path file = SqliteSettingsStore::DefaultPath(dataDir);
    EXPECT_EQ(file, dataDir / "settings.db");
    // Checked before any store exists, so it is DefaultPath itself that creates both missing
    // levels, a and b; the database file only appears with the store below.
    EXPECT_TRUE(fs::is_directory(dataDir));
    {
        SqliteSettingsStore store(file);
        store.WriteText("oldDateTime", "1700000000");
    }
    EXPECT_TRUE(fs::is_regular_file(file));
}

} // namespace
