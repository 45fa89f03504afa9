#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/audio/AudioClip.h"

class AudioSource;

// The background music of the whole run, on a scene object named "MusicManager" with one AudioSource.
// Single instance as SoundManager: the first keeps its object across scenes, a later copy destroys its own
// object at creation. `instance` is never cleared; a destroyed manager reads as null through the Ref.
//
// Every frame the manager (re)starts songs[currentSong] whenever its source is idle: when a song ends,
// when a clip change stopped it, and, with no effect until it is enabled again, while the source is
// disabled (the player's music switch). Main thread only.
class MusicManager : public Component {
public:
    static Ref<MusicManager> instance;

    // Element 0 is the menu music, element 1 the in-game music; more may follow.
    std::vector<std::shared_ptr<const AudioClip>> songs;
    std::int32_t currentSong = 0;

    // The audio source on the scene object "MusicManager", or nullptr: screens set its volume through it.
    static AudioSource* FindSource();

    // Put songs[0] (menu) or songs[1] (in-game) on the source and play it from the start; currentSong is
    // left as it is.
    void MainMenuSound();
    void MainGameSound();
    // Disable / enable the audio source.
    void pauseMusic();
    void resumeMusic();
    // Stop, move currentSong to the next song (0 after the last), put it on and play it.
    void changeMusic();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void PlaySong(std::size_t index);
    AudioSource* Source();
};
