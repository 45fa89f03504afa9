#include "flow/CompleteManager.h"

#include "audio/AudioCalls.h"
#include "audio/SoundManager.h"
#include "flow/LevelKeys.h"
#include "flow/ScreenCalls.h"
#include "outreach/AdsInappManager.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"

void CompleteManager::OnStart() {
    flow::RequestBanner();
    if (SoundManager* sound = SoundManager::Find()) {
        sound->PlayCompleteSound();
    }
    StarChecker();
    const int level = Settings::GetInt("CurrentLevel");
    // After level 10 this opens "Level11Locked", which nothing reads.
    Settings::SetInt(flow::LevelKey(level + 1, "Locked"), 0);
    Settings::Save();
    flow::RequestInterstitial();
}

void CompleteManager::StarChecker() {
    const int level = Settings::GetInt("CurrentLevel");
    const float latest = Settings::GetFloat(flow::LevelKey(level, "CompleteTime"));
    const std::string bestKey = flow::LevelKey(level, "MaxCompletedTime");
    if (latest > Settings::GetFloat(bestKey)) {
        Settings::SetFloat(bestKey, latest);
        Settings::Save();
    }
}

void CompleteManager::NextButtonPressed() {
    const int level = Settings::GetInt("CurrentLevel");
    if (level == flow::kLevelCount) {
        Settings::SetInt("CurrentLevel", 1);
    } else {
        audio::ButtonClick();
        Settings::SetInt("CurrentLevel", level + 1);
        Settings::Save();
    }
    Scenes::Load("GameLoading");
}

void CompleteManager::ReplayButtonPressed() {
    audio::ButtonClick();
    Scenes::Load("GameLoading");
}

void CompleteManager::MainMenuButtonPressed() {
    audio::ButtonClick();
    Scenes::Load("MainMenu");
    flow::RequestInterstitial();
}
