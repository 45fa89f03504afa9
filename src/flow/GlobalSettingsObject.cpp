#include "flow/GlobalSettingsObject.h"

#include <array>
#include <cstdint>
#include <string>

#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"

Ref<GlobalSettingsObject> GlobalSettingsObject::instance;

namespace {

// The first-run defaults: the one place in the game where these values are written. Every reader takes
// them from the store afterwards, so the time allowances live in one place on the device.
constexpr const char* kDefaultsDoneKey = "settingsDone000029";
constexpr std::int32_t kDefaultsDoneValue = 24179;

struct LevelDefaults {
    std::int32_t locked;
    float time; // seconds of countdown
    float maxCompletedTime;
};

constexpr std::array<LevelDefaults, 10> kLevelDefaults{{
    {0, 240.0f, 0.0f},
    {1, 320.0f, 0.0f},
    {1, 200.0f, 0.0f},
    {1, 440.0f, 0.0f},
    {1, 380.0f, 0.0f},
    {1, 320.0f, 0.0f},
    {1, 440.0f, 0.0f},
    {1, 200.0f, 0.0f},
    {1, 220.0f, 0.0f},
    {1, 440.0f, 0.0f},
}};

std::string LevelKey(std::size_t index, const char* suffix) {
    return "Level" + std::to_string(index + 1) + suffix;
}

void WriteFirstRunDefaults() {
    Settings::WriteInt(kDefaultsDoneKey, kDefaultsDoneValue);
    // Written key family by key family, each in level order.
    for (std::size_t i = 0; i < kLevelDefaults.size(); ++i) {
        Settings::WriteInt(LevelKey(i, "Locked"), kLevelDefaults[i].locked);
    }
    for (std::size_t i = 0; i < kLevelDefaults.size(); ++i) {
        Settings::WriteFloat(LevelKey(i, "Time"), kLevelDefaults[i].time);
    }
    for (std::size_t i = 0; i < kLevelDefaults.size(); ++i) {
        Settings::WriteFloat(LevelKey(i, "MaxCompletedTime"), kLevelDefaults[i].maxCompletedTime);
    }
    Settings::Save();
}

} // namespace

void GlobalSettingsObject::OnCreate() {
    if (instance) {
        DestroyNow(object());
        return;
    }
    object().KeepAcrossScenes();
    instance = this;
}

void GlobalSettingsObject::OnStart() {
    if (!Settings::Stored(kDefaultsDoneKey)) {
        WriteFirstRunDefaults();
    }
    object().KeepAcrossScenes();
}

void GlobalSettingsObject::OnDestroy() {
    if (instance.get() == this) {
        instance.reset();
    }
}
