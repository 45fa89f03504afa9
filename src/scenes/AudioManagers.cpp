#include "scenes/AudioManagers.h"

#include "flow/MusicManager.h"
#include "flow/SoundManager.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"

void CreateAudioManagers(Runtime& runtime) {
    SceneObject& musicObject = runtime.CreateObject("MusicManager");
    // The source does not loop: the music manager restarts the current song when it ends.
    musicObject.AddComponent<AudioSource>();
    MusicManager& music = *musicObject.AddComponent<MusicManager>();
    music.songs = {ClipSynth::MenuMusic(), ClipSynth::GameMusic()};

    SceneObject& soundObject = runtime.CreateObject("SoundManager");
    soundObject.AddComponent<AudioSource>();
    SoundManager& sound = *soundObject.AddComponent<SoundManager>();
    sound.ButtonSound = ClipSynth::Click();
    sound.BiteSound = ClipSynth::Bite();
    sound.completeSound = ClipSynth::Completion();
    sound.failSound = ClipSynth::Failure();
    sound.CoinsCollectSound = ClipSynth::Coin();
    sound.TaskCompSound = ClipSynth::TaskDone();
    sound.TimerSound = ClipSynth::CookingTimer();
}
