/*
 * Checks that Settings hands its calls to the installed store and, with none installed, warns and
 * keeps the values in memory. The installed service, the fallback values and the log are shared by
 * the whole process, so the fixture resets them around each test; otherwise one test's values and
 * warnings would show up in the next.
 */
#include "platform/Settings.h"

#include "platform/Log.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr const char* kFallbackWarning = "no settings store installed";

// Counts the lines instead of just looking for one, as the tests must tell a single warning from a
// repeated one.
std::size_t FallbackWarnings() {
    std::size_t count = 0;
    for (const Log::Line& line : Log::Lines()) {
        count += line.text.find(kFallbackWarning) != std::string::npos ? 1 : 0;
    }
    return count;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Install<SettingsStore>(nullptr);
        // Drops the fallback values and also lets the warning be given again, as the last test
        // shows.
        Settings::ResetFallback();
        Log::Clear();
    }
    void TearDown() override {
        Services::Install<SettingsStore>(nullptr);
        Settings::ResetFallback();
    }
};

TEST_F(SettingsTest, CallsGoToTheInstalledStore) {
    auto store = std::make_shared<MemorySettingsStore>();
    store->WriteText("oldDateTime", "1700000000");
    Services::Install<SettingsStore>(store);

    Settings::WriteInt("CurrentLevel", 4);
    Settings::WriteFloat("Level4Time", 440.0f);
    Settings::Forget("oldDateTime");
    // Read from the store itself, so a value kept only by the fallback would not pass.
    EXPECT_EQ(store->ReadInt("CurrentLevel"), 4);
    EXPECT_EQ(store->ReadFloat("Level4Time"), 440.0f);
    EXPECT_FALSE(store->Stored("oldDateTime"));

    store->WriteText("GameToShow", "direct");
    EXPECT_TRUE(Settings::Stored("GameToShow"));
    EXPECT_EQ(Settings::ReadText("GameToShow"), "direct");
    // Text that is not a number reads as 0.
    EXPECT_EQ(Settings::ReadInt("GameToShow"), 0);
    EXPECT_TRUE(Settings::Save());
    Settings::ForgetAll();
    EXPECT_EQ(store->Size(), 0u);
    EXPECT_EQ(FallbackWarnings(), 0u);
}

TEST_F(SettingsTest, WithoutAStoreItWarnsOnceAndKeepsValuesInMemory) {
    Settings::WriteInt("settingsDone000029", 24179);
    Settings::WriteFloat("Level1Time", 240.0f);
    Settings::WriteText("oldDateTime", "1700000000");
    EXPECT_TRUE(Settings::Stored("settingsDone000029"));
    EXPECT_EQ(Settings::ReadInt("settingsDone000029"), 24179);
    EXPECT_EQ(Settings::ReadFloat("Level1Time"), 240.0f);
    EXPECT_EQ(Settings::ReadText("oldDateTime"), "1700000000");
    // A value written as a float is not converted: reading it as an int gives 0, not 240.
    EXPECT_EQ(Settings::ReadInt("Level1Time"), 0);
    EXPECT_TRUE(Settings::Save());
    EXPECT_EQ(FallbackWarnings(), 1u);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines().front().level, Log::Level::Warning);
}

TEST_F(SettingsTest, FallbackValuesStayOutOfAStoreInstalledLater) {
    Settings::WriteInt("CurrentLevel", 2);
    auto store = std::make_shared<MemorySettingsStore>();
    Services::Install<SettingsStore>(store);
    EXPECT_FALSE(Settings::Stored("CurrentLevel"));
    EXPECT_EQ(store->Size(), 0u);

    Services::Install<SettingsStore>(nullptr);
    // With the store gone the earlier fallback value is visible again, and returning to the
    // fallback adds no second warning.
    EXPECT_EQ(Settings::ReadInt("CurrentLevel"), 2);
    EXPECT_EQ(FallbackWarnings(), 1u);

    Settings::ResetFallback();
    // After the reset even a query counts as first use of the fallback, which brings the total to
    // two.
    EXPECT_FALSE(Settings::Stored("CurrentLevel"));
    EXPECT_EQ(FallbackWarnings(), 2u);
}

} // namespace
