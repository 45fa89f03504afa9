#include "flow/MenuManager.h"

#include "flow/MusicManager.h"
#include "flow/ScreenCalls.h"
#include "outreach/AdsInappManager.h"
#include "outreach/CrossPromo.h"
#include "outreach/PopUpManager.h"
#include "outreach/Rating.h"
#include "platform/Input.h"
#include "platform/Runtime.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "scenes/SceneNames.h"

Ref<MenuManager> MenuManager::instance;

namespace {

void SetActivated(const Ref<SceneObject>& object, bool active) {
    if (object) {
        object->SetActivated(active);
    }
}

void EnableSourceOf(const char* objectName, bool enabled) {
    if (SceneObject* object = FindObject(objectName)) {
        if (AudioSource* source = object->Get<AudioSource>()) {
            source->SetEnabled(enabled);
        }
    }
}

void OpenQuitQuestion() {
    if (SceneObject* canvas = FindObject("PopupCanvas")) {
        if (PopUpManager* popups = canvas->Get<PopUpManager>()) {
            popups->displayApplicationQuitPopup();
        }
    }
}

} // namespace

void MenuManager::OnCreate() {
    if (!instance) {
        instance = this;
    }
}

void MenuManager::OnDestroy() {
    if (instance.get() == this) {
        instance.reset();
    }
}

void MenuManager::OnStart() {
    if (MusicManager::instance) {
        MusicManager::instance->MainMenuSound();
    }
    CrossPromo::ShowCrossPromotionIcon();
    if (SceneObject* musicObject = FindObject("MusicManager")) {
        if (MusicManager* music = musicObject->Get<MusicManager>()) {
            music->resumeMusic();
        }
    }
    Time::SetScale(1.0f);
    SetActivated(SettingContainer, false);
    if (AdsInappManager::instance) {
        AdsInappManager::instance->ShowBanner();
    }
}

void MenuManager::OnLateFrame() {
    EscapeButtonPressed();
}

void MenuManager::EscapeButtonPressed() {
    if (!Input::BackPressed()) {
        return;
    }
    if (AdsInappManager::instance) {
        AdsInappManager::instance->ShowInterstitial();
    }
    flow::ButtonClick();
    OpenQuitQuestion();
}

void MenuManager::PlayButtonPressed() {
    Scenes::Load(scenes::kLevelSelections);
    flow::ButtonClick();
    CrossPromo::HideCrossPromotionIcon();
}

void MenuManager::ExitBttn() {
    CrossPromo::HideCrossPromotionIcon();
    flow::ButtonClick();
    OpenQuitQuestion();
}

void MenuManager::PrivacyPolicyButtonPressed() {
    flow::ButtonClick();
    if (AdsInappManager::instance) {
        AdsInappManager::instance->PrivacyPolicy();
    }
}

void MenuManager::MoreGameButtonPressed() {
    flow::ButtonClick();
    if (AdsInappManager::instance) {
        AdsInappManager::instance->MoreGames();
    }
}

void MenuManager::RateUsButtonPressed() {
    flow::ButtonClick();
    if (Rating::instance) {
        Rating::instance->OpenRateus();
    }
    CrossPromo::HideCrossPromotionIcon();
}

void MenuManager::SettingButtonPressed() {
    flow::ButtonClick();
    SetActivated(SettingContainer, true);
    CrossPromo::HideCrossPromotionIcon();
}

void MenuManager::CloseSetting() {
    flow::ButtonClick();
    SetActivated(SettingContainer, false);
    CrossPromo::ShowCrossPromotionIcon();
}

void MenuManager::MusicON() {
    flow::ButtonClick();
    EnableSourceOf("MusicManager", false);
    SetActivated(musicOFF, true);
    SetActivated(musicOn, false);
}

void MenuManager::MusicOFF() {
    flow::ButtonClick();
    EnableSourceOf("MusicManager", true);
    SetActivated(musicOn, true);
    SetActivated(musicOFF, false);
}

void MenuManager::SoundON() {
    flow::ButtonClick();
    EnableSourceOf("SoundManager", false);
    SetActivated(soundOFF, true);
    SetActivated(soundOn, false);
}

void MenuManager::SoundOFF() {
    flow::ButtonClick();
    EnableSourceOf("SoundManager", true);
    SetActivated(soundOn, true);
    SetActivated(soundOFF, false);
}
