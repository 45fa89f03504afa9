/*
 * Shows which levels are open and how many stars each has earned, and starts the level whose
 * button is pressed. The stored keys are the only link between the steps: at scene start the lock
 * pass reads "Locked", then the star pass combines it with "MaxCompletedTime" and "Time". A press
 * reads the lock again from the settings instead of relying on what the button shows, stores the
 * choice and loads the next scene.
 */
#include "flow/LevelSelectManager.h"

#include <sstream>
#include <string>

#include "audio/AudioCalls.h"
#include "audio/SoundManager.h"
#include "flow/LevelKeys.h"
#include "flow/ScreenCalls.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"

namespace {

// Both limits are exclusive: 150 of 200 gives exactly 75, which is still two stars.
constexpr float kThreeStars = 75.0f;
constexpr float kTwoStars = 60.0f;

void ShowChild(const SceneObject& button, const char* name, bool active) {
    // A button without the named child is passed over, so scene data may leave one out.
    if (SceneObject* child = button.FindChild(name)) {
        child->SetActivated(active);
    }
}

} // namespace

float LevelSelectManager::StarPercentage(float best, float allowance) {
    // Two separately rounded float steps: 120 / 200 rounds up in float, so 120 of 200 is a little over 60.
    const float share = best / allowance;
    return share * 100.0f;
}

void LevelSelectManager::OnCreate() {
    flow::RequestBanner();
}

void LevelSelectManager::OnStart() {
    for (std::size_t i = 0; i < LevelButton.size(); ++i) {
        const Ref<SceneObject>& button = LevelButton[i];
        // A locked button keeps the look the scene gave it; only the open state is applied here.
        if (!button || Settings::ReadInt(flow::LevelKey(static_cast<int>(i) + 1, "Locked")) != 0) {
            continue;
        }
        ShowChild(*button, "Lock", false);
        if (SceneObject* first = button->child(0)) {
            first->SetActivated(true);
        }
    }
    StarMaintainer();
}

void LevelSelectManager::StarMaintainer() {
    for (std::size_t i = 0; i < LevelButton.size(); ++i) {
        const Ref<SceneObject>& button = LevelButton[i];
        if (!button) {
            continue;
        }
        // Buttons count from 0, the stored keys from 1.
        const int level = static_cast<int>(i) + 1;
        const std::int32_t locked = Settings::ReadInt(flow::LevelKey(level, "Locked"));
        const float best = Settings::ReadFloat(flow::LevelKey(level, "MaxCompletedTime"));
        // The stars are cleared before the next test, because that test leaves the loop early and
        // nothing later would hide them.
        if (locked == 1 || best == 0.0f) {
            ShowChild(*button, "Star1", false);
            ShowChild(*button, "Star2", false);
            ShowChild(*button, "Star3", false);
        }
        if (locked != 0 || best == 0.0f) {
            continue;
        }
        const std::string starKey = "Star" + std::to_string(level);
        const float p = StarPercentage(best, Settings::ReadFloat(flow::LevelKey(level, "Time")));
        // The percentage is also stored as "Star<N>", and the log line reads it back from the
        // settings, so it shows the stored value.
        Settings::WriteFloat(starKey, p);
        Settings::Save();
        std::ostringstream line;
        line << starKey << " = " << Settings::ReadFloat(starKey);
        Log::Info(line.str());
        // Stars fill from "Star3" towards "Star1": 130 of 200 is about 65, so "Star3" and "Star2"
        // show and "Star1" stays hidden.
        if (p > kThreeStars) {
            ShowChild(*button, "Star1", true);
            ShowChild(*button, "Star2", true);
        } else {
            ShowChild(*button, "Star1", false);
            ShowChild(*button, "Star2", p > kTwoStars);
        }
        ShowChild(*button, "Star3", true);
    }
}

void LevelSelectManager::OnLateFrame() {
    if (Input::BackPressed()) {
        BackButtonPressed();
    }
}

void LevelSelectManager::BackButtonPressed() {
    Scenes::Load("MainMenu");
    audio::ButtonClick();
}

void LevelSelectManager::LevelSelectButtonPressed(std::int32_t level) {
    const std::int32_t locked = Settings::ReadInt(flow::LevelKey(level, "Locked"));
    const std::size_t index = static_cast<std::size_t>(level - 1);
    // Level 0 would turn into a huge index, hence the level test ahead of the lookup. A level
    // beyond the end of Unplayable has no reason listed and is judged by its lock alone.
    if (level >= 1 && index < Unplayable.size() && !Unplayable[index].empty()) {
        Log::Error("Level " + std::to_string(level) + " cannot be played: " + Unplayable[index]);
    } else if (locked == 0) {
        // The level must be stored before the scene changes, because LevelManager learns from
        // "CurrentLevel" which level to build.
        Settings::WriteInt("CurrentLevel", level);
        Settings::Save();
        Scenes::Load("GameLoading");
    } else if (locked == 1) {
        Log::Info("Lock");
    }
    audio::ButtonClick();
}
