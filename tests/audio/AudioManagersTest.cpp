/*
 * Drives the music and sound managers on a headless host and judges them by the clip names the
 * audio device reports as playing. The fixture installs the device, opens the first scene and runs
 * a frame, so every test begins with both managers built. A test then calls a manager or changes
 * its source, usually runs frames to move time on, and compares what is heard. The managers are
 * reached through static instance pointers and by object name, and the tests check that both
 * routes lead to the same object across scene loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/GameSounds.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/headless/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/audio/AudioSource.h"
#include "scenes/services/AudioManagers.h"

namespace {

// A power of two is exact in binary, so 64 of these add up to exactly one second with no rounding
// drift.
constexpr float kFrame = 1.0f / 64.0f;

// The samples are a constant 0.25, since the tests tell clips apart by name and length, not by
// sound. At 8000 samples a second, 0.25 s gives 2000 samples.
std::shared_ptr<const AudioClip> Tone(const char* name, double seconds) {
    return AudioClip::FromFloat(name, 1, 8000,
                                std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.25f));
}

// The audio managers as the first scene makes them, on a host whose scenes are "First" (which creates
// them) and "Second" (which creates them again, as a scene built twice would).
class AudioManagers : public ::testing::Test {
protected:
    // The device has to be installed and added as a system before the scene opens, so that it is
    // in place when the managers are built.
    void SetUp() override {
        Log::Clear();
        Services::Install<AudioDevice>(audio);
        host.emplace(kFrame);
        Runtime& rt = host->runtime();
        rt.AddSystem(*audio);
        rt.RegisterScene("First", 0, CreateAudioManagers);
        // "Other" exists only in this scene, so finding it proves that the second load really
        // happened.
        rt.RegisterScene("Second", 1, [](Runtime& r) {
            CreateAudioManagers(r);
            r.CreateObject("Other");
        });
        rt.OpenScene(0);
        host->RunFrame();
    }
    // The host goes first, while the device is still installed, so that nothing in the runtime
    // outlives the service. Installing null then keeps this device from reaching the next test.
    void TearDown() override {
        host.reset();
        Services::Install<AudioDevice>(nullptr);
    }

    // Looked up by name on each call, so after a scene change it gives the source of whichever
    // object now bears the name. The object must exist, because the result is dereferenced
    // unchecked.
    AudioSource& MusicSource() { return *FindObject("MusicManager")->Get<AudioSource>(); }
    AudioSource& SoundSource() { return *FindObject("SoundManager")->Get<AudioSource>(); }
    std::vector<std::string> Playing() const { return audio->PlayingClipNames(); }
    // Asks for one clip and ignores the rest; tests that need nothing else to sound compare the
    // whole of Playing() instead.
    bool Hears(const std::string& clip) const {
        const auto names = Playing();
        return std::find(names.begin(), names.end(), clip) != names.end();
    }

    // Declared before the host so that it is destroyed after it: the runtime was given this device
    // by reference.
    std::shared_ptr<HeadlessAudioDevice> audio = std::make_shared<HeadlessAudioDevice>();
    // Optional so that SetUp can build it after the device is installed and TearDown can destroy
    // it before the device is withdrawn.
    std::optional<HeadlessHost> host;
};

TEST_F(AudioManagers, OneOfEachSurvivesSceneChangesAndTheNameFindsTheInstance) {
    ASSERT_TRUE(MusicManager::instance);
    ASSERT_TRUE(SoundManager::instance);
    // Addresses taken before the load show afterwards that the same objects survived, not equal
    // replacements.
    const MusicManager* music = MusicManager::instance.get();
    const SoundManager* sound = SoundManager::instance.get();
    host->runtime().OpenScene(1);
    host->RunFrames(2);
    ASSERT_NE(FindObject("Other"), nullptr);
    EXPECT_EQ(MusicManager::instance.get(), music);
    EXPECT_EQ(SoundManager::instance.get(), sound);
    // The second scene ran CreateAudioManagers too, so a count of one means its copies did not
    // stay beside the survivors.
    EXPECT_EQ(host->runtime().FindComponents<MusicManager>().size(), 1u);
    EXPECT_EQ(host->runtime().FindComponents<SoundManager>().size(), 1u);
    EXPECT_EQ(FindObject("MusicManager")->Get<MusicManager>(), music);
    EXPECT_EQ(SoundManager::Find(), sound);
    EXPECT_EQ(Playing(), std::vector<std::string>{std::string(GameSounds::kMenuMusic)})
        << "one music source, not interrupted by the load";
}

TEST_F(AudioManagers, AfterTheSurvivorIsDestroyedTheNextCopyTakesOver) {
    DestroyNow(*FindObject("SoundManager"));
    DestroyNow(*FindObject("MusicManager"));
    EXPECT_FALSE(SoundManager::instance);
    host->runtime().OpenScene(1);
    host->RunFrame();
    ASSERT_TRUE(SoundManager::instance);
    ASSERT_TRUE(MusicManager::instance);
    // The replacements must be kept across scenes as well, or the next load would remove them.
    EXPECT_TRUE(SoundManager::instance->object().keptAcrossScenes());
    EXPECT_TRUE(MusicManager::instance->object().keptAcrossScenes());
    EXPECT_EQ(SoundManager::Find(), SoundManager::instance.get());
}

TEST_F(AudioManagers, MusicRestartsTheCurrentSongWheneverTheSourceIsIdle) {
    MusicManager& music = *MusicManager::instance;
    music.songs = {Tone("A", 0.25), Tone("B", 0.25), Tone("C", 0.25)};
    music.currentSong = 1;
    MusicSource().SetLoop(false); // a song that ends by itself
    MusicSource().Stop();
    host->RunFrame();
    EXPECT_EQ(Playing(), std::vector<std::string>{"B"});
    // Forgets the starts made so far, so the count below covers the next second only. B lasts 0.25
    // s, so its ends near 0.25, 0.5 and 0.75 s give the three restarts asked for, with room for a
    // frame between them.
    audio->ClearRecord();
    host->RunFor(1.0);
    ASSERT_GE(audio->Played().size(), 3u) << "the song starts again each time it ends";
    for (const auto& record : audio->Played()) {
        EXPECT_EQ(record.clip, "B") << "the song does not advance by itself";
    }

    music.currentSong = 7; // past the end: wraps onto the list (7 mod 3)
    MusicSource().Stop();
    host->RunFrame();
    EXPECT_EQ(music.currentSong, 1);
    EXPECT_EQ(Playing(), std::vector<std::string>{"B"});
}

TEST_F(AudioManagers, MenuAndGameSongsLeaveTheCurrentSongAndChangeMusicWraps) {
    MusicManager& music = *MusicManager::instance;
    music.MainGameSound();
    // No frame is run first: choosing a song takes effect within the call.
    EXPECT_EQ(Playing(), std::vector<std::string>{std::string(GameSounds::kGameMusic)});
    EXPECT_EQ(music.currentSong, 0);
    music.MainMenuSound();
    EXPECT_EQ(Playing(), std::vector<std::string>{std::string(GameSounds::kMenuMusic)});

    // With a third song the list wraps after index 2, so four changes from song 0 give 1, 2, 0, 1.
    music.songs.push_back(Tone("Third", 1.0));
    const int expected[] = {1, 2, 0, 1};
    for (int song : expected) {
        music.changeMusic();
        EXPECT_EQ(music.currentSong, song);
        EXPECT_TRUE(MusicSource().IsPlaying());
        EXPECT_EQ(MusicSource().clip(), music.songs[static_cast<std::size_t>(song)]);
        EXPECT_EQ(Playing().size(), 1u);
    }
}

TEST_F(AudioManagers, AMusicSourceSwitchedOffStaysSilentUntilEnabledThenPlaysTheCurrentSong) {
    MusicManager& music = *MusicManager::instance;
    music.pauseMusic();
    // Long enough to show that the restart of an idle source does not apply to one that is
    // switched off.
    host->RunFor(12.0);
    EXPECT_TRUE(Playing().empty());
    host->runtime().OpenScene(1);
    host->RunFor(1.0);
    EXPECT_TRUE(Playing().empty()) << "off in every later scene";
    music.currentSong = 1;
    FindObject("MusicManager")->Get<MusicManager>()->resumeMusic();
    host->RunFrame();
    EXPECT_EQ(Playing(), std::vector<std::string>{std::string(GameSounds::kGameMusic)});
}

// The level's music goes on through the whole level and on to the completed screen: it never falls
// back to the menu music by itself, however many times the in-game song has come round.
TEST_F(AudioManagers, EachSongGoesOnUntilAnotherIsChosen) {
    MusicManager& music = *MusicManager::instance;
    for (const auto& [start, song] : {std::pair{&MusicManager::MainGameSound, GameSounds::kGameMusic},
                                      std::pair{&MusicManager::MainMenuSound, GameSounds::kMenuMusic}}) {
        (music.*start)();
        // The menu loop lasts 9.6 s and the game loop about 13.7 s, so 45 s takes each past at
        // least three full rounds. Checking every second catches a gap or a change where it
        // happens.
        for (int second = 1; second <= 45; ++second) {
            host->RunFor(1.0);
            ASSERT_EQ(Playing(), std::vector<std::string>{std::string(song)}) << "after " << second << " s";
        }
    }
}

TEST_F(AudioManagers, ReplaceSoundsCutEachOtherAndOverlaysPlayTogether) {
    SoundManager& sound = *SoundManager::instance;
    sound.timerSound();
    host->RunFrame();
    EXPECT_TRUE(Hears(std::string(GameSounds::kCookingTimer)));
    sound.ButtonSoundClip();
    host->RunFrame();
    EXPECT_FALSE(Hears(std::string(GameSounds::kCookingTimer))) << "a click cuts off the cooking timer";
    EXPECT_TRUE(Hears(std::string(GameSounds::kClick)));
    sound.PlayCompleteSound();
    host->RunFrame();
    EXPECT_FALSE(Hears(std::string(GameSounds::kClick))) << "the completion sound cuts off a click";
    EXPECT_TRUE(Hears(std::string(GameSounds::kCompletion)));

    sound.TaskComplete();
    sound.SoundCoinsCollect();
    host->RunFrame();
    EXPECT_TRUE(Hears(std::string(GameSounds::kTaskDone)));
    EXPECT_TRUE(Hears(std::string(GameSounds::kCoin)));
    EXPECT_TRUE(Hears(std::string(GameSounds::kCompletion))) << "overlays do not cut the replace sound";
    // Overlays leave the source's clip alone, so it still holds the last replace sound.
    EXPECT_EQ(SoundSource().clip(), sound.completeSound);

    sound.timerSound();
    sound.SoundPause();
    host->RunFrame();
    EXPECT_FALSE(Hears(std::string(GameSounds::kCookingTimer)));
    EXPECT_EQ(SoundSource().clip(), nullptr);
    // Both calls fall within one frame, and the later one wins: the bite takes the place of the
    // failure sound before the frame runs.
    sound.PlayFailSound();
    sound.BiteSoundClip();
    host->RunFrame();
    EXPECT_TRUE(Hears(std::string(GameSounds::kBite)));
    EXPECT_FALSE(Hears(std::string(GameSounds::kFailure)));
}

TEST_F(AudioManagers, ASoundSourceSwitchedOffSilencesEveryEffect) {
    SoundSource().SetEnabled(false);
    SoundManager& sound = *SoundManager::instance;
    sound.ButtonSoundClip();
    sound.TaskComplete();
    host->RunFrame();
    // Covers one replace sound and one overlay. The menu music goes on because it has a source of
    // its own.
    EXPECT_EQ(Playing(), std::vector<std::string>{std::string(GameSounds::kMenuMusic)});
}

} // namespace
