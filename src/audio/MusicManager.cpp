/*
 * Keeps one music manager alive across scenes and feeds its audio source from the song list.
 * OnFrame restarts the current song when the source is idle, while the other calls change the clip
 * or switch the source on and off.
 */
#include "audio/MusicManager.h"

#include <string>

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioSource.h"

Ref<MusicManager> MusicManager::instance;

AudioSource* MusicManager::FindSource() {
    SceneObject* holder = FindObject("MusicManager");
    return holder ? holder->Get<AudioSource>() : nullptr;
}

void MusicManager::OnCreate() {
    if (instance && instance.get() != this) {
        // This destroys the object the component sits on, so the method must return without
        // touching a member.
        DestroyNow(object());
        return;
    }
    object().KeepAcrossScenes();
    instance = this;
}

void MusicManager::OnStart() {
    object().KeepAcrossScenes();
}

AudioSource* MusicManager::Source() {
    return object().Get<AudioSource>();
}

void MusicManager::OnFrame() {
    AudioSource* source = Source();
    if (!source || source->IsPlaying() || songs.empty()) {
        return;
    }
    // An index past the end (or a negative one set by hand) wraps onto the list instead of reading past it.
    const auto count = static_cast<std::int32_t>(songs.size());
    // With two songs, -1 becomes (-1 + 2) % 2 = 1 and 5 becomes 1.
    currentSong = ((currentSong % count) + count) % count;
    source->SetClip(songs[static_cast<std::size_t>(currentSong)]);
    source->Play();
}

// As currentSong is untouched, OnFrame goes back to songs[currentSong] once a song started here
// has ended.
void MusicManager::PlaySong(std::size_t index) {
    if (index >= songs.size()) {
        Log::Warning("MusicManager: no song " + std::to_string(index) + " of " +
                     std::to_string(songs.size()));
        return;
    }
    if (AudioSource* source = Source()) {
        source->SetClip(songs[index]);
        source->Play();
    }
}

void MusicManager::MainMenuSound() {
    PlaySong(0);
}

void MusicManager::MainGameSound() {
    PlaySong(1);
}

void MusicManager::pauseMusic() {
    if (AudioSource* source = Source()) {
        source->SetEnabled(false);
    }
}

void MusicManager::resumeMusic() {
    if (AudioSource* source = Source()) {
        source->SetEnabled(true);
    }
}

void MusicManager::changeMusic() {
    AudioSource* source = Source();
    if (!source || songs.empty()) {
        return;
    }
    source->Stop();
    const auto count = static_cast<std::int32_t>(songs.size());
    // With two songs 0 leads to 1 and 1 to 0; a negative index restarts at 0.
    currentSong = currentSong + 1 >= count || currentSong < 0 ? 0 : currentSong + 1;
    source->SetClip(songs[static_cast<std::size_t>(currentSong)]);
    source->Play();
}
