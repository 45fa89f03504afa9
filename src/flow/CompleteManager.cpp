#include "flow/CompleteManager.h"

#include "flow/LevelKeys.h"
#include "flow/SoundManager.h"
#include "outreach/AdsInappManager.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"

namespace {

void Click() {
    if (SoundManager* sound = SoundManager::Find()) {
        sound->ButtonSoundClip();
    }
}

void RequestInterstitial() {
    if (AdsInappManager::instance) {
        AdsInappManager::instance->ShowInterstitial();
    }
}

} // namespace

void CompleteManager::OnStart() {
    // TODO(ads): AdsInappManager::instance->ShowBanner() once the advertising manager offers banners.
    if (SoundManager* sound = SoundManager::Find()) {
        sound->PlayCompleteSound();
    }
    StarChecker();
    const int level = Settings::GetInt("CurrentLevel");
    // After level 10 this opens "Level11Locked", which nothing reads.
    Settings::SetInt(flow::LevelKey(level + 1, "Locked"), 0);
    Settings::Save();
    RequestInterstitial();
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
        Click();
        Settings::SetInt("CurrentLevel", level + 1);
        Settings::Save();
    }
    Scenes::Load("GameLoading");
}

void CompleteManager::ReplayButtonPressed() {
    Click();
    Scenes::Load("GameLoading");
}

void CompleteManager::MainMenuButtonPressed() {
    Click();
    Scenes::Load("MainMenu");
    RequestInterstitial();
}
