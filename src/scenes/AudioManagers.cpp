#include "scenes/services/AudioManagers.h"

#include "audio/GameSounds.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipCache.h"
#include "scenes/SceneOptions.h"

#include <array>
#include <string_view>

void CreateAudioManagers(Runtime& runtime) {
    // Making the two songs took most of the time to the main menu: they are read from the data folder
    // once a run has made them (or from those made with the game's build), and what is missing is made on
    // worker threads side by side.
    const std::array<std::string_view, 9> names = {
        GameSounds::kMenuMusic, GameSounds::kGameMusic,  GameSounds::kClick,
        GameSounds::kBite,      GameSounds::kCompletion, GameSounds::kFailure,
        GameSounds::kCoin,      GameSounds::kTaskDone,   GameSounds::kCookingTimer};
    const auto clips = ClipCache::Load(GameSounds::Book(), scenes::Options().clipFolder, names,
                                       scenes::Options().madeClipFolder);

    SceneObject& musicObject = runtime.CreateObject("MusicManager");
    // The source loops, so the song chosen last (the in-game music through a whole level and onto the
    // completed screen) goes on; the music manager only restarts songs[currentSong] after a stop, a clip
    // change or the music switch.
    musicObject.Add<AudioSource>()->SetLoop(true);
    MusicManager& music = *musicObject.Add<MusicManager>();
    music.songs = {clips[0], clips[1]};

    SceneObject& soundObject = runtime.CreateObject("SoundManager");
    soundObject.Add<AudioSource>();
    SoundManager& sound = *soundObject.Add<SoundManager>();
    sound.ButtonSound = clips[2];
    sound.BiteSound = clips[3];
    sound.completeSound = clips[4];
    sound.failSound = clips[5];
    sound.CoinsCollectSound = clips[6];
    sound.TaskCompSound = clips[7];
    sound.TimerSound = clips[8];
}
