#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/audio/AudioClip.h"

class AudioSource;

// The sound effects of the whole run, on a scene object named "SoundManager" with one AudioSource. The
// first instance keeps its object across scenes and stores itself in `instance`; a later copy destroys its
// own object at creation, so `instance` and the object found by name are always the same one.
//
// One source serves every effect: a "replace" call puts its clip on the source and plays it from the
// start, cutting off the previous replace sound (a click cuts off the cooking timer); an "overlay" call
// plays its clip once over whatever plays, so overlays never cut each other. Main thread only.
class SoundManager : public Component {
public:
    static Ref<SoundManager> instance;

    std::shared_ptr<const AudioClip> ButtonSound;
    std::shared_ptr<const AudioClip> BiteSound;
    std::shared_ptr<const AudioClip> completeSound;
    std::shared_ptr<const AudioClip> failSound;
    std::shared_ptr<const AudioClip> CoinsCollectSound;
    std::shared_ptr<const AudioClip> TaskCompSound;
    std::shared_ptr<const AudioClip> TimerSound;

    // The sound manager on the scene object "SoundManager", or nullptr when there is none: how screens
    // reach it for their button clicks.
    static SoundManager* Find();

    // Replace sounds.
    void ButtonSoundClip();
    void BiteSoundClip();
    void PlayCompleteSound();
    void PlayFailSound();
    void timerSound();
    // Clears the source's clip, which stops a replace sound (the cooking timer).
    void SoundPause();
    // Overlay sounds.
    void SoundCoinsCollect();
    void TaskComplete();

    void OnCreate() override;
    void OnDestroy() override;

private:
    void Replace(const std::shared_ptr<const AudioClip>& clip);
    void Overlay(const std::shared_ptr<const AudioClip>& clip);
    AudioSource* Source();
};
