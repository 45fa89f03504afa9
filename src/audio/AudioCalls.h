#pragma once

#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioSource.h"

// The calls every screen makes into the audio managers. Each does nothing when its manager is missing (a
// scene opened on its own in a test or a tool), so no screen depends on the order in which the managers
// were made.
namespace audio {

// The click of the sound manager on the scene object "SoundManager".
inline void ButtonClick() {
    if (SoundManager* sound = SoundManager::Find()) {
        sound->ButtonSoundClip();
    }
}

// The task-complete sound of the sound manager on the scene object "SoundManager": a step is done.
inline void StepDone() {
    if (SoundManager* sound = SoundManager::Find()) {
        sound->TaskComplete();
    }
}

// Full volume on the audio source of the scene object "MusicManager".
inline void MusicFullVolume() {
    if (AudioSource* music = MusicManager::FindSource()) {
        music->SetVolume(1.0f);
    }
}

} // namespace audio
