#include "flow/FailedManager.h"

#include "flow/MusicManager.h"
#include "flow/SoundManager.h"
#include "outreach/AdsInappManager.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioSource.h"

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

void FailedManager::OnStart() {
    // TODO(ads): AdsInappManager::instance->ShowBanner() once the advertising manager offers banners.
    if (SoundManager* sound = SoundManager::Find()) {
        sound->PlayFailSound();
    }
    SceneObject* holder = FindObject("MusicManager");
    AudioSource* source = holder ? holder->GetComponent<AudioSource>() : nullptr;
    if (source) {
        source->SetVolume(1.0f);
    }
    MusicManager* music = holder ? holder->GetComponent<MusicManager>() : nullptr;
    if (music && source) {
        music->currentSong = 0;
        // Changing the clip stops the source, so the music manager starts the menu music next frame.
        source->SetClip(music->songs.empty() ? nullptr : music->songs.front());
    }
    RequestInterstitial();
}

void FailedManager::ReplayButtonPressed() {
    Scenes::Load("GameLoading");
    Click();
}

void FailedManager::MainMenuButtonPressed() {
    Scenes::Load("MainMenu");
    Click();
    RequestInterstitial();
}

void FailedManager::MoreGamesButtonPressed() {
    Click();
    // TODO(ads): AdsInappManager::instance->MoreGames() (the developer's page) once the advertising manager
    // offers it.
}
