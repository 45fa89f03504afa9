/*
 * Plays the game's effects through one audio source, either by swapping its clip in Replace or by
 * layering in Overlay. The public sound calls pick a clip and one of these two ways.
 */
#include "audio/SoundManager.h"

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioSource.h"

Ref<SoundManager> SoundManager::instance;

SoundManager* SoundManager::Find() {
    SceneObject* holder = FindObject("SoundManager");
    return holder ? holder->Get<SoundManager>() : nullptr;
}

void SoundManager::OnCreate() {
    // An instance that has been destroyed reads as null, so a later manager can take its place.
    if (instance && instance.get() != this) {
        DestroyNow(object());
        return;
    }
    object().KeepAcrossScenes();
    instance = this;
}

void SoundManager::OnDestroy() {
    // A duplicate destroyed in OnCreate is not the stored instance and must leave the reference to
    // the first one alone.
    if (instance.get() == this) {
        instance.reset();
    }
}

AudioSource* SoundManager::Source() {
    AudioSource* source = object().Get<AudioSource>();
    if (!source) {
        Log::Warning("SoundManager on \"" + object().name() + "\" has no audio source");
    }
    return source;
}

void SoundManager::Replace(const std::shared_ptr<const AudioClip>& clip) {
    if (AudioSource* source = Source()) {
        source->SetClip(clip);
        source->Play();
    }
}

void SoundManager::Overlay(const std::shared_ptr<const AudioClip>& clip) {
    // The source is looked up before the clip is tested, so a missing source is logged even when
    // the clip is null. Replace passes a null clip on.
    if (AudioSource* source = Source(); source && clip) {
        source->PlayOver(clip);
    }
}

void SoundManager::ButtonSoundClip() {
    Replace(ButtonSound);
}

void SoundManager::BiteSoundClip() {
    Replace(BiteSound);
}

void SoundManager::PlayCompleteSound() {
    Replace(completeSound);
}

void SoundManager::PlayFailSound() {
    Replace(failSound);
}

void SoundManager::timerSound() {
    Replace(TimerSound);
}

void SoundManager::SoundPause() {
    if (AudioSource* source = Source()) {
        source->SetClip(nullptr);
    }
}

void SoundManager::SoundCoinsCollect() {
    Overlay(CoinsCollectSound);
}

void SoundManager::TaskComplete() {
    Overlay(TaskCompSound);
}
