/*
 * Checks how an AudioSource turns play, stop, volume, loop and on/off requests into voices on the
 * installed audio device. The fixture installs a HeadlessAudioDevice, builds a host stepping in
 * 1/64 s frames and registers the device with the runtime, so running frames moves the device's
 * clock. Tests act on the source, then compare its own answers with the device's playing voices
 * and its play record. The sixty-frames test builds its own host and device instead, because it
 * needs the host's default frame step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/headless/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Sequence.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"

namespace {

// 1/64 s frames are exact in binary, so frame counts below are exact too.
constexpr float kFrame = 1.0f / 64.0f;

// Rounds the length to whole samples, so a clip can differ slightly from the seconds asked for:
// 0.0301 s is 240.8 samples, becomes 241 and lasts 0.030125 s. One 1/64 s frame is exactly 125
// samples, so clips of whole frames carry no such error.
std::shared_ptr<const AudioClip> Clip(const char* name, double seconds) {
    return AudioClip::FromFloat(
        name, 1, 8000, std::vector<float>(static_cast<std::size_t>(std::llround(seconds * 8000)), 0.5f));
}

// A synthesised chime as the game's effects are made: float samples at 22050 Hz, a length that is no
// whole number of frames.
std::shared_ptr<const AudioClip> Chime() {
    // The notes start 0.1 s apart and the first three last 0.12 s, so neighbours overlap by 0.02
    // s. The last one starts at 0.3 s and ends at 0.8 s.
    synth::Track track(22050, 0.85);
    for (int i = 0; i < 4; ++i) {
        track.Add(
            {.start = 0.1 * i, .duration = i == 3 ? 0.5 : 0.12, .frequency = synth::MidiToHz(72 + 4 * i)});
    }
    return synth::FloatClip("Chime", track, 0.9f);
}

// Restarts its source's clip on every frame it finds the source idle, as the music manager does.
class Restarter : public Component {
public:
    // Needs an AudioSource on the same object, since the pointer is used unchecked.
    void OnFrame() override {
        auto* source = object().Get<AudioSource>();
        if (!source->IsPlaying()) {
            source->Play();
        }
    }
};

// Plays its clip at start and notes the frame on which the clip is first seen idle, and the frame on which
// a real-time wait of the clip's length ends.
class EndWatcher : public Component {
public:
    // Zero means "not seen yet" in both fields, so a test must check for non-zero before comparing
    // them.
    std::uint64_t idleFrame = 0;
    std::uint64_t waitFrame = 0;

    // Starts the clip and the wait in the same call, so both are measured from the same moment.
    // The wait takes the clip's own length, which already includes the rounding to whole samples.
    void OnStart() override {
        auto* source = object().Get<AudioSource>();
        source->Play();
        StartSequence(WaitForClip(static_cast<float>(source->clip()->length())));
    }
    void OnFrame() override {
        // The zero check keeps the first idle frame; the source stays idle afterwards and would
        // otherwise overwrite it on later frames.
        if (idleFrame == 0 && !object().Get<AudioSource>()->IsPlaying()) {
            idleFrame = Time::FrameNumber();
        }
    }

private:
    // A coroutine: the line after co_await runs only once the real-time wait is over, so it
    // records the frame on which that happens.
    Sequence WaitForClip(float seconds) {
        co_await WaitReal(seconds);
        waitFrame = Time::FrameNumber();
    }
};

class AudioSourceTest : public ::testing::Test {
protected:
    // Clears the shared log first so that a test counts only its own lines. The runtime is handed
    // the device by reference, so the device has to outlive the host.
    void SetUp() override {
        Log::Clear();
        Services::Install<AudioDevice>(device);
        host.emplace(kFrame);
        host->runtime().AddSystem(*device);
    }
    void TearDown() override {
        host.reset(); // destroys the objects while the device is still installed
        Services::Install<AudioDevice>(nullptr);
    }

    // The runtime owns the returned component, so the reference is good only until its object is
    // destroyed.
    AudioSource& Source(const char* name = "Speaker") {
        return *host->runtime().CreateObject(name).Add<AudioSource>();
    }
    // Uses the range-checked at(), so a missing record raises an exception instead of reading past
    // the end.
    const HeadlessAudioDevice::PlayRecord& Record(std::size_t i) const { return device->Played().at(i); }
    double Now() const { return device->now(); }

    // Declared before the host, so even plain member destruction would take the host down first.
    std::shared_ptr<HeadlessAudioDevice> device = std::make_shared<HeadlessAudioDevice>();
    std::optional<HeadlessHost> host;
};

} // namespace

// The clip starts at frame 2 and lasts 8 frames, so it still plays after 7 of them and ends at
// frame 10. The position falls back to 0 once it has ended.
TEST_F(AudioSourceTest, ClipStopsPlayingOnTheFrameItsLengthHasPassed) {
    AudioSource& source = Source();
    source.SetClip(Clip("click", 0.125)); // 8 frames
    host->RunFrames(2);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    host->RunFrames(7);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.time(), 7 * 1.0 / 64);
    host->RunFrame();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.time(), 0.0);
    ASSERT_EQ(device->Played().size(), 1u);
    EXPECT_EQ(Record(0).clip, "click");
    EXPECT_DOUBLE_EQ(Record(0).startTime, 2 * 1.0 / 64);
    EXPECT_DOUBLE_EQ(*Record(0).endTime, 10 * 1.0 / 64);
}

TEST(AudioSourceAtSixtyFrames, AClipEndsOnTheFrameARealTimeWaitOfItsLengthEnds) {
    // Mixes lengths that fall on a frame edge, such as 0.1 s (6 frames) and 7/60 s (7 frames),
    // with lengths that fall between frames, such as 0.03 s (1.8 frames). Rounding in either clock
    // could split the two endings by a frame.
    for (double seconds : {0.1, 0.25, 7.0 / 60.0, 0.03, Chime()->length(), 0.0301}) {
        auto device = std::make_shared<HeadlessAudioDevice>(); // a device follows one host's clock
        Services::Install<AudioDevice>(device);
        HeadlessHost host; // 1/60 s frames of float steps, as the game runs
        host.runtime().AddSystem(*device);
        SceneObject& object = host.runtime().CreateObject("Speaker");
        object.Add<AudioSource>()->SetClip(Clip("clip", seconds));
        auto* watcher = object.Add<EndWatcher>();
        // The extra 0.1 s is about six frames, room for both endings to be seen.
        host.RunFor(seconds + 0.1);
        // Without this check, two events that never happened would both read 0 and compare equal.
        EXPECT_NE(watcher->waitFrame, 0u) << seconds;
        EXPECT_EQ(watcher->idleFrame, watcher->waitFrame) << seconds;
        host.runtime().DestroyNow(object);
    }
    // There is no fixture here to do this, and the last device would otherwise stay installed for
    // the next test.
    Services::Install<AudioDevice>(nullptr);
}

// The first Play comes on frame 1, hence the 1/64 offset. A pass lasts 16 frames, so the 64 frames
// hold starts at frames 1, 17, 33 and 49. A clip's end and the next start share one time only if
// the device ends the voice before the component's OnFrame runs in that frame.
TEST_F(AudioSourceTest, AnIdleSourceRestartedEveryFrameLoopsWithoutAGap) {
    SceneObject& music = host->runtime().CreateObject("MusicManager");
    music.Add<AudioSource>()->SetClip(Clip("song", 0.25));
    music.Add<Restarter>();
    host->RunFor(1.0);
    ASSERT_EQ(device->Played().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(Record(i).startTime, 1.0 / 64 + 0.25 * static_cast<double>(i)) << i;
        if (i > 0) {
            EXPECT_DOUBLE_EQ(*Record(i - 1).endTime, Record(i).startTime);
        }
    }
}

// With the time scale at 0, scaled time stands still, yet 16 frames must still move the clip by
// 0.25 s and 32 must finish it.
TEST_F(AudioSourceTest, SoundRunsOnRealTimeWhileTheGameIsPaused) {
    AudioSource& source = Source();
    source.SetClip(Clip("song", 0.5));
    source.Play();
    Time::SetScale(0.0f);
    host->RunFrames(16);
    EXPECT_DOUBLE_EQ(source.time(), 0.25);
    host->RunFrames(16);
    EXPECT_FALSE(source.IsPlaying());
}

// Records are numbered in play order: 0 timer, 1 coin, 2 task, 3 click, 4 the restarted click. The
// source treats its own clip as a single replaceable voice, while one-shots pile up beside it
// until they end or Stop is called.
TEST_F(AudioSourceTest, PlayReplacesTheClipWhileOneShotsPlayOver) {
    AudioSource& source = Source("SoundManager");
    source.SetClip(Clip("timer", 1.0));
    source.Play();
    host->RunFrames(4);
    source.PlayOver(Clip("coin", 0.25));
    source.PlayOver(Clip("task", 0.25), 0.5f);
    EXPECT_EQ(device->PlayingVoices().size(), 3u);
    EXPECT_EQ(source.clip()->name(), "timer") << "a one-shot leaves the clip alone";

    source.SetClip(Clip("click", 0.5)); // replace: the timer is cut off at once
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(Record(0).stopped);
    // No frame has run since SetClip, so the cut is stamped with the current device time and not a
    // later one.
    EXPECT_DOUBLE_EQ(*Record(0).endTime, Now());
    EXPECT_EQ(device->PlayingVoices().size(), 3u) << "coin, task and click together";

    source.Play(); // again: the click restarts from its beginning, the one-shots go on
    EXPECT_TRUE(Record(3).stopped);
    EXPECT_EQ(Record(4).clip, "click");
    EXPECT_DOUBLE_EQ(source.time(), 0.0);
    EXPECT_FALSE(Record(1).endTime.has_value());
    EXPECT_FALSE(Record(2).endTime.has_value());

    source.Stop(); // everything
    EXPECT_TRUE(device->PlayingVoices().empty());
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, SwitchingTheSourceOffSilencesEverythingItPlays) {
    enum class How { DisableComponent, DeactivateObject, DeactivateParent, DestroyObject };
    for (How how :
         {How::DisableComponent, How::DeactivateObject, How::DeactivateParent, How::DestroyObject}) {
        // The parent lets one case switch the source off from above, and destroying it takes the
        // speaker along.
        SceneObject& parent = host->runtime().CreateObject("Parent");
        SceneObject& object = host->runtime().CreateObject("Speaker", &parent);
        AudioSource& source = *object.Add<AudioSource>();
        source.SetClip(Clip("song", 1.0));
        // Looping keeps the song from ending by itself, and the 0.5 s click is only one frame in,
        // so silence below can come only from the switch.
        source.SetLoop(true);
        source.Play();
        source.PlayOver(Clip("click", 0.5));
        host->RunFrame();
        ASSERT_EQ(device->PlayingVoices().size(), 2u);
        switch (how) {
        case How::DisableComponent:
            source.SetEnabled(false);
            break;
        case How::DeactivateObject:
            object.SetActivated(false);
            break;
        case How::DeactivateParent:
            parent.SetActivated(false);
            break;
        case How::DestroyObject:
            host->runtime().DestroyNow(parent);
            break;
        }
        // Checked before another frame runs: the voices must stop during the call itself.
        EXPECT_TRUE(device->PlayingVoices().empty()) << static_cast<int>(how);
        // After DestroyObject the source reference is dangling and the parent is already gone, so
        // neither may be touched.
        if (how != How::DestroyObject) {
            EXPECT_FALSE(source.IsPlaying());
            const std::size_t played = device->Played().size();
            source.Play();
            source.PlayOver(Clip("click", 0.5));
            EXPECT_EQ(device->Played().size(), played) << "a switched-off source ignores play requests";
            host->runtime().DestroyNow(parent);
        }
        host->RunFrame();
        // Empties the record so the next way of switching off starts from a clean count.
        device->ClearRecord();
    }
}

TEST_F(AudioSourceTest, SwitchingOnAgainPlaysTheClipOnlyWithPlayOnAwake) {
    for (bool playOnStart : {false, true}) {
        AudioSource& source = Source();
        source.SetClip(Clip("song", 1.0));
        source.playOnStart = playOnStart;
        // Switched off before its first frame, so the source has no chance to play on start before
        // the test turns it on.
        source.SetEnabled(false);
        host->RunFrame();
        source.SetEnabled(true);
        EXPECT_EQ(source.IsPlaying(), playOnStart);
        source.object().SetActivated(false);
        source.object().SetActivated(true);
        EXPECT_EQ(source.IsPlaying(), playOnStart);
        // With playOnStart there is one play for SetEnabled(true) and one for SetActivated(true);
        // deactivating in between cut the first short. Without it nothing is ever played.
        EXPECT_EQ(device->Played().size(), playOnStart ? 2u : 0u);
        host->runtime().DestroyNow(source.object());
        device->ClearRecord();
    }
}

TEST_F(AudioSourceTest, PuttingAClipOnStopsTheCurrentOneEvenIfItIsTheSame) {
    AudioSource& source = Source();
    auto song = Clip("song", 1.0);
    source.SetClip(song);
    source.Play();
    host->RunFrame();
    // The same clip object is put on again, so a shortcut for "clip unchanged" would leave the old
    // voice running and fail here.
    source.SetClip(song);
    EXPECT_FALSE(source.IsPlaying());
    source.SetClip(nullptr);
    source.Play(); // no clip: nothing
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(device->Played().size(), 1u);
}

TEST_F(AudioSourceTest, VolumeAppliesAtOnceToTheClipAndScaledOneShots) {
    AudioSource& source = Source();
    source.SetVolume(0.5f);
    source.SetClip(Clip("song", 1.0));
    source.Play();
    source.PlayOver(Clip("coin", 1.0), 0.5f);
    EXPECT_FLOAT_EQ(Record(0).volume, 0.5f);
    EXPECT_FLOAT_EQ(Record(1).volume, 0.25f);
    source.SetVolume(1.0f); // the level and result sequences turn the music back up
    EXPECT_FLOAT_EQ(device->Volume(Record(0).voice), 1.0f);
    EXPECT_FLOAT_EQ(device->Volume(Record(1).voice), 0.5f);
    // Values above 1 are clamped to 1, and NaN becomes 0 so that it never reaches the device as a
    // level.
    source.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
    source.SetVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(source.volume(), 0.0f);
    EXPECT_FLOAT_EQ(device->Volume(Record(0).voice), 0.0f);
}

TEST_F(AudioSourceTest, LoopingClipPlaysOnUntilLoopIsTurnedOff) {
    AudioSource& source = Source();
    source.SetClip(Clip("timer", 0.25));
    source.SetLoop(true);
    source.Play();
    host->RunFrames(64 * 3 + 4); // three passes and 4 frames
    EXPECT_TRUE(source.IsPlaying());
    // 196 frames are twelve passes of 16 frames plus 4, which leaves the position at 4/64 s.
    EXPECT_DOUBLE_EQ(source.time(), 4 * 1.0 / 64);
    // 12 frames of the current pass remain: 11 still play and the twelfth ends it. Wrapping round
    // adds no new record, so the count stays at 1.
    source.SetLoop(false);
    host->RunFrames(11);
    EXPECT_TRUE(source.IsPlaying());
    host->RunFrame();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(device->Played().size(), 1u);
}

TEST_F(AudioSourceTest, SynthesisedClipsPlayForTheirLength) {
    AudioSource& source = Source();
    const auto chime = Chime();
    source.SetClip(chime);
    source.Play();
    // Stops one 1/64 s frame short of the clip's length; the second run supplies the frame that
    // ends it.
    host->RunFor(chime->length() - 1.0 / 64);
    EXPECT_TRUE(source.IsPlaying());
    host->RunFor(1.0 / 64);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Record(0).clip, "Chime");
}

TEST_F(AudioSourceTest, WithoutADeviceASourceLogsOnceAndStaysSilent) {
    Services::Install<AudioDevice>(nullptr);
    AudioSource& source = Source("Typewriter (1)");
    source.SetClip(Clip("typing", 0.5));
    // Six play requests over three frames must produce a single log line, so the source has to
    // remember that it has already complained.
    for (int i = 0; i < 3; ++i) {
        source.Play();
        source.PlayOver(Clip("click", 0.5));
        EXPECT_FALSE(source.IsPlaying());
        host->RunFrame();
    }
    int lines = 0;
    for (const Log::Line& line : Log::Lines()) {
        lines += line.text == "AudioSource on \"Typewriter (1)\": no audio device, nothing plays" ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
    Services::Install<AudioDevice>(device); // installed later: the source plays from then on
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, AReplacedDeviceIsNeverTouchedAgain) {
    AudioSource& source = Source();
    source.SetClip(Clip("song", 1.0));
    {
        // This device is never registered with the runtime, so its clock stands still and the clip
        // cannot end by itself.
        auto first = std::make_shared<HeadlessAudioDevice>();
        Services::Install<AudioDevice>(first);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        Services::Install<AudioDevice>(device);
    } // the first device is gone; the source must not call it
    EXPECT_FALSE(source.IsPlaying());
    // SetVolume and Stop would normally reach the playing voice; here that voice belonged to a
    // destroyed device, so the source must have let go of it.
    source.SetVolume(0.5f);
    source.Stop();
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // Only the last Play reached the fixture's device.
    EXPECT_EQ(device->Played().size(), 1u);
}

TEST_F(AudioSourceTest, ACopyTakesTheSettingsButNotTheSound) {
    AudioSource& original = Source();
    original.SetClip(Clip("song", 1.0));
    original.SetVolume(0.4f);
    original.SetLoop(true);
    original.Play();
    // The original is playing when it is cloned. If the copy took over its voice, stopping or
    // destroying the copy below would silence the original.
    SceneObject& copyObject = host->runtime().Clone(original.object());
    AudioSource& copy = *copyObject.Get<AudioSource>();
    EXPECT_EQ(copy.clip(), original.clip());
    EXPECT_FLOAT_EQ(copy.volume(), 0.4f);
    EXPECT_TRUE(copy.loop());
    EXPECT_FALSE(copy.IsPlaying());
    copy.Stop();
    host->runtime().DestroyNow(copyObject);
    EXPECT_TRUE(original.IsPlaying());
}
