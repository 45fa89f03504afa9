#include "scenes/AudioManagers.h"

#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"

void CreateAudioManagers(Runtime& runtime) {
    SceneObject& musicObject = runtime.CreateObject("MusicManager");
    // The source loops, so the song chosen last (the in-game music through a whole level and onto the
    // completed screen) goes on; the music manager only restarts songs[currentSong] after a stop, a clip
    // change or the music switch.
    musicObject.Add<AudioSource>()->SetLoop(true);
    MusicManager& music = *musicObject.Add<MusicManager>();
    music.songs = {ClipSynth::MenuMusic(), ClipSynth::GameMusic()};

    SceneObject& soundObject = runtime.CreateObject("SoundManager");
    soundObject.Add<AudioSource>();
    SoundManager& sound = *soundObject.Add<SoundManager>();
    sound.ButtonSound = ClipSynth::Click();
    sound.BiteSound = ClipSynth::Bite();
    sound.completeSound = ClipSynth::Completion();
    sound.failSound = ClipSynth::Failure();
    sound.CoinsCollectSound = ClipSynth::Coin();
    sound.TaskCompSound = ClipSynth::TaskDone();
    sound.TimerSound = ClipSynth::CookingTimer();
}
