/*
 * Connects the main menu's buttons and back key to the music, advertising, rating and pop-up
 * objects. Those objects are reached through their live instances or by name at the moment of use,
 * and a missing one just drops that step. The promotion icon follows the menu's state: shown at
 * scene start and when the settings close, hidden when the player opens the settings, rates, exits
 * or plays.
 */
#include "flow/MenuManager.h"

#include "audio/AudioCalls.h"
#include "audio/MusicManager.h"
#include "flow/SceneNames.h"
#include "outreach/AdsInappManager.h"
#include "outreach/CrossPromo.h"
#include "outreach/PopUpManager.h"
#include "outreach/Rating.h"
#include "platform/Input.h"
#include "platform/Runtime.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"

Ref<MenuManager> MenuManager::instance;

namespace {

void SetActivated(const Ref<SceneObject>& object, bool active) {
    if (object) {
        object->SetActivated(active);
    }
}

// Looks the object up at each press, so no reference is held to an object that outlives this
// scene. Only the AudioSource component is switched; the object stays active.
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
    // The first live menu keeps the slot; a second one does not replace it.
    if (!instance) {
        instance = this;
    }
}

void MenuManager::OnDestroy() {
    // Only the registered menu clears the slot, so destroying a second one leaves the first
    // reachable.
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
    // The pause in a level sets the time scale to 0, and it would otherwise carry over and hold up
    // every scaled wait here.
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
    // Runs each frame, so everything below depends on this early return.
    if (!Input::BackPressed()) {
        return;
    }
    // The back key asks for an interstitial before the quit question; the exit button opens the
    // question without one.
    if (AdsInappManager::instance) {
        AdsInappManager::instance->ShowInterstitial();
    }
    audio::ButtonClick();
    OpenQuitQuestion();
}

void MenuManager::PlayButtonPressed() {
    Scenes::Load(flow::kLevelSelections);
    audio::ButtonClick();
    CrossPromo::HideCrossPromotionIcon();
}

void MenuManager::ExitBttn() {
    CrossPromo::HideCrossPromotionIcon();
    audio::ButtonClick();
    OpenQuitQuestion();
}

void MenuManager::PrivacyPolicyButtonPressed() {
    audio::ButtonClick();
    if (AdsInappManager::instance) {
        AdsInappManager::instance->PrivacyPolicy();
    }
}

void MenuManager::MoreGameButtonPressed() {
    audio::ButtonClick();
    if (AdsInappManager::instance) {
        AdsInappManager::instance->MoreGames();
    }
}

void MenuManager::RateUsButtonPressed() {
    audio::ButtonClick();
    if (Rating::instance) {
        Rating::instance->OpenRateus();
    }
    CrossPromo::HideCrossPromotionIcon();
}

void MenuManager::SettingButtonPressed() {
    audio::ButtonClick();
    SetActivated(SettingContainer, true);
    CrossPromo::HideCrossPromotionIcon();
}

void MenuManager::CloseSetting() {
    audio::ButtonClick();
    SetActivated(SettingContainer, false);
    CrossPromo::ShowCrossPromotionIcon();
}

// Handles a press while music is on, so it turns the music off: the source is disabled and the
// musicOFF control takes the place of musicOn. MusicOFF does the reverse, and the two sound
// handlers work the same way on "SoundManager".
void MenuManager::MusicON() {
    audio::ButtonClick();
    EnableSourceOf("MusicManager", false);
    SetActivated(musicOFF, true);
    SetActivated(musicOn, false);
}

void MenuManager::MusicOFF() {
    audio::ButtonClick();
    EnableSourceOf("MusicManager", true);
    SetActivated(musicOn, true);
    SetActivated(musicOFF, false);
}

void MenuManager::SoundON() {
    // The click is requested while the sound source is still enabled, before the next line
    // disables it.
    audio::ButtonClick();
    EnableSourceOf("SoundManager", false);
    SetActivated(soundOFF, true);
    SetActivated(soundOn, false);
}

void MenuManager::SoundOFF() {
    audio::ButtonClick();
    EnableSourceOf("SoundManager", true);
    SetActivated(soundOn, true);
    SetActivated(soundOFF, false);
}
