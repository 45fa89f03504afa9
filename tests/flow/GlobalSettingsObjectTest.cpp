#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameRun.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "flow/GlobalSettingsObject.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "scenes/services/SingleInstances.h"

namespace {

// "Carrier" holds the single-instance managers as the first scene does; "Other" is any later scene.
class GlobalSettings : public GameRun {
protected:
    Runtime& Start() {
        Runtime& r = NewRun([](Runtime& runtime) {
            runtime.RegisterScene("Carrier", 0, [](Runtime& b) {
                CreateSingleInstanceManagers(b);
                b.CreateObject("Scenery");
            });
            runtime.RegisterScene("Other", 1, [](Runtime& b) { b.CreateObject("Elsewhere"); });
        });
        r.OpenScene(0);
        host->RunFrames(3);
        return r;
    }

    // Values as a fresh store reads them back from the file, outside any run.
    std::optional<SettingsValue> OnDisk(const std::string& key) {
        EndRun();
        return SqliteSettingsStore(SqliteSettingsStore::DefaultPath(dataDir)).Lookup(key);
    }
};

// The one write of the other single instances at their start: the promotion rotation begins at the top
// of its list in every run.
const std::vector<std::string> kOthersWrites{"WriteInt GameToShow 0"};

// The first-run table, written out by hand so that a change to the game's copy shows here.
std::vector<std::string> FirstRunWrites() {
    std::vector<std::string> w{"WriteInt settingsDone000029 24179"};
    for (int n = 1; n <= 10; ++n) {
        w.push_back("WriteInt Level" + std::to_string(n) + "Locked " + (n == 1 ? "0" : "1"));
    }
    const char* times[] = {"240", "320", "200", "440", "380", "320", "440", "200", "220", "440"};
    for (int n = 1; n <= 10; ++n) {
        w.push_back("WriteFloat Level" + std::to_string(n) + "Time " + times[n - 1]);
    }
    for (int n = 1; n <= 10; ++n) {
        w.push_back("WriteFloat Level" + std::to_string(n) + "MaxCompletedTime 0");
    }
    w.push_back("Save");
    w.insert(w.end(), kOthersWrites.begin(), kOthersWrites.end());
    return w;
}

TEST_F(GlobalSettings, FirstRunWritesTheDefaultsTableInOrderAndSavesIt) {
    Start();
    EXPECT_EQ(writes(), FirstRunWrites());
    ASSERT_TRUE(GlobalSettingsObject::instance);

    // Typed as the catalogue says, and durable: a store opened on the file afterwards reads them.
    EXPECT_EQ(OnDisk("settingsDone000029"), SettingsValue(std::int32_t{24179}));
    EXPECT_EQ(OnDisk("Level1Locked"), SettingsValue(std::int32_t{0}));
    EXPECT_EQ(OnDisk("Level7Locked"), SettingsValue(std::int32_t{1}));
    EXPECT_EQ(OnDisk("Level5Time"), SettingsValue(380.0f));
    EXPECT_EQ(OnDisk("Level10MaxCompletedTime"), SettingsValue(0.0f));
    EXPECT_FALSE(OnDisk("CurrentLevel").has_value()) << "keys without defaults stay absent";
    EXPECT_FALSE(OnDisk("Star1").has_value());
}

TEST_F(GlobalSettings, WithTheDoneKeyPresentNothingIsWrittenWhateverElseTheStoreHolds) {
    struct Case {
        const char* what;
        std::function<void()> prepare; // runs inside a run, on the store of the data folder
    };
    const Case cases[] = {
        {"the done key alone, with a value that is not 24179",
         [] { Settings::WriteInt("settingsDone000029", 0); }},
        {"the done key stored as a string", [] { Settings::WriteText("settingsDone000029", "x"); }},
        {"progress of an earlier run",
         [] {
             Settings::WriteInt("settingsDone000029", 24179);
             Settings::WriteInt("Level2Locked", 0);
             Settings::WriteFloat("Level1MaxCompletedTime", 123.5f);
             Settings::WriteFloat("Level3Time", 200.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewRun([](Runtime&) {});
        c.prepare();
        Settings::Save();

        Runtime& r = Start();
        r.OpenScene("Other");
        host->RunFrames(3);
        EXPECT_EQ(writes(), kOthersWrites);
        // Missing keys read as their zero: level 4 playable, no time allowance for level 4.
        EXPECT_EQ(Settings::ReadInt("Level4Locked"), 0);
        EXPECT_EQ(Settings::ReadFloat("Level4Time"), 0.0f);
        EXPECT_FALSE(Settings::Stored("Level1Locked"));
        EndRun();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
}

TEST_F(GlobalSettings, ASecondRunKeepsTheProgressOfTheFirst) {
    Start();
    Settings::WriteInt("Level2Locked", 0);
    Settings::WriteFloat("Level1MaxCompletedTime", 201.25f);
    Settings::Forget("Level3Time"); // a store that lacks a time allowance
    Settings::Save();

    Start();
    EXPECT_EQ(writes(), kOthersWrites);
    EXPECT_EQ(Settings::ReadInt("Level2Locked"), 0);
    EXPECT_EQ(Settings::ReadFloat("Level1MaxCompletedTime"), 201.25f);
    EXPECT_FALSE(Settings::Stored("Level3Time"));
    EXPECT_EQ(Settings::ReadFloat("Level3Time"), 0.0f);
}

TEST_F(GlobalSettings, TheFirstInstanceSurvivesSceneChangesAndDuplicatesDestroyThemselves) {
    Runtime& r = Start();
    GlobalSettingsObject* first = GlobalSettingsObject::instance.get();
    ASSERT_NE(first, nullptr);
    const Ref<SceneObject> carrier(first->object());
    EXPECT_TRUE(carrier->keptAcrossScenes());

    r.OpenScene("Other");
    host->RunFrame();
    EXPECT_EQ(r.activeSceneName(), "Other");
    EXPECT_EQ(GlobalSettingsObject::instance.get(), first);
    EXPECT_EQ(r.FindObject("Scenery"), nullptr);

    // The carrying scene again, with the done key gone: the copy it brings must not write the defaults.
    Settings::Forget("settingsDone000029");
    recorder->ClearWrites();
    r.OpenScene("Carrier");
    host->RunFrames(3);
    EXPECT_EQ(writes(), kOthersWrites);
    EXPECT_EQ(GlobalSettingsObject::instance.get(), first);
    EXPECT_EQ(r.FindComponents<GlobalSettingsObject>(), std::vector<GlobalSettingsObject*>{first});
    EXPECT_NE(r.FindObject("Scenery"), nullptr) << "the rest of the scene is built as usual";

    // Two in one scene: the second one's object is gone as soon as it is created.
    SceneObject& copy = r.CreateObject("Copy");
    const Ref<SceneObject> copyRef(copy);
    copy.Add<GlobalSettingsObject>();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(GlobalSettingsObject::instance.get(), first);

    // Once the instance is gone, the next one takes its place.
    r.DestroyNow(*carrier);
    EXPECT_FALSE(GlobalSettingsObject::instance);
    auto* next = r.CreateObject("Next").Add<GlobalSettingsObject>();
    EXPECT_EQ(GlobalSettingsObject::instance.get(), next);
}

} // namespace
