/*
 * Sounds the failure when the screen starts, sets the music back to its first song at full volume,
 * and leads on to the loading scene or the main menu. It writes no settings, so a replay leaves
 * the stored level as it was.
 */
#include "flow/FailedManager.h"

#include "audio/AudioCalls.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "flow/ScreenCalls.h"
#include "outreach/AdsInappManager.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioSource.h"

void FailedManager::OnStart() {
    flow::RequestBanner();
    if (SoundManager* sound = SoundManager::Find()) {
        sound->PlayFailSound();
    }
    // Without this object both lookups below give null and the music is left alone.
    SceneObject* holder = FindObject("MusicManager");
    AudioSource* source = holder ? holder->Get<AudioSource>() : nullptr;
    if (source) {
        source->SetVolume(1.0f);
    }
    MusicManager* music = holder ? holder->Get<MusicManager>() : nullptr;
    // Index and clip change together so they name the same song; an empty list gives index 0 and
    // no clip.
    if (music && source) {
        music->currentSong = 0;
        // Changing the clip stops the source, so the music manager starts the menu music next frame.
        source->SetClip(music->songs.empty() ? nullptr : music->songs.front());
    }
    flow::RequestInterstitial();
}

void FailedManager::ReplayButtonPressed() {
    Scenes::Load("GameLoading");
    audio::ButtonClick();
}

void FailedManager::MainMenuButtonPressed() {
    Scenes::Load("MainMenu");
    audio::ButtonClick();
    flow::RequestInterstitial();
}

void FailedManager::MoreGamesButtonPressed() {
    audio::ButtonClick();
    if (AdsInappManager::instance) {
        AdsInappManager::instance->MoreGames();
    }
}
