/*
 * Records a finished level's result in Settings when the screen starts, then lets the buttons
 * choose what loads next. "CurrentLevel" ties the two together: OnStart and StarChecker read it as
 * the level just finished, and NextButtonPressed then moves it on.
 */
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
    // Finishing level 3 writes 0 to "Level4Locked".
    const int level = Settings::ReadInt("CurrentLevel");
    // After level 10 this opens "Level11Locked", which nothing reads.
    Settings::WriteInt(flow::LevelKey(level + 1, "Locked"), 0);
    Settings::Save();
    flow::RequestInterstitial();
}

void CompleteManager::StarChecker() {
    const int level = Settings::ReadInt("CurrentLevel");
    const float latest = Settings::ReadFloat(flow::LevelKey(level, "CompleteTime"));
    const std::string bestKey = flow::LevelKey(level, "MaxCompletedTime");
    if (latest > Settings::ReadFloat(bestKey)) {
        Settings::WriteFloat(bestKey, latest);
        Settings::Save();
    }
}

void CompleteManager::NextButtonPressed() {
    const int level = Settings::ReadInt("CurrentLevel");
    // With ten levels, 9 leads to 10 and 10 wraps to 1, so a number that starts in range stays
    // there. Either way the new number is written before the loading scene is asked for.
    if (level == flow::kLevelCount) {
        Settings::WriteInt("CurrentLevel", 1);
    } else {
        audio::ButtonClick();
        Settings::WriteInt("CurrentLevel", level + 1);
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
