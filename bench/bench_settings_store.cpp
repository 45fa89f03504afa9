// Settings store costs: an integer get and set through the game's facade (served from memory), and a
// save of 30 changed keys to a real database file.
#include "engine/settings/SqliteSettingsStore.h"
#include "platform/Services.h"
#include "platform/Settings.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A store on a fresh file in a temporary folder, installed as the service, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fe-bench-settings-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            m_dir = pattern;
        }
        m_store = std::make_shared<SqliteSettingsStore>(m_dir / "settings.db");
        Services::Install<SettingsStore>(m_store);
    }
    ~BenchStore() {
        Services::Install<SettingsStore>(nullptr);
        m_store.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    SqliteSettingsStore& store() { return *m_store; }

private:
    std::filesystem::path m_dir;
    std::shared_ptr<SqliteSettingsStore> m_store;
};

void BM_GetInt(benchmark::State& state) {
    BenchStore bench;
    Settings::WriteInt("Level7Locked", 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Settings::ReadInt("Level7Locked"));
    }
}
BENCHMARK(BM_GetInt);

void BM_SetInt(benchmark::State& state) {
    BenchStore bench;
    std::int32_t value = 0;
    for (auto _ : state) {
        Settings::WriteInt("CurrentLevel", ++value);
    }
}
BENCHMARK(BM_SetInt);

void BM_SaveThirtyChangedKeys(benchmark::State& state) {
    BenchStore bench;
    std::vector<std::string> keys;
    for (int i = 0; i < 30; ++i) {
        keys.push_back("Level" + std::to_string(i % 10 + 1) + (i < 10 ? "Locked" : i < 20 ? "Time" : "Star"));
    }
    float value = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        value += 1.0f;
        for (const std::string& key : keys) {
            bench.store().WriteFloat(key, value);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench.store().Save());
    }
}
BENCHMARK(BM_SaveThirtyChangedKeys)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
