/*
 * Tests HeadlessAudioDevice directly, without a host or an AudioSource. Play returns a voice id,
 * which the tests use to query or change the voice while Frame moves the device's clock forward.
 * They check when voices end, how loops wrap, how volume is limited, and what the play record
 * keeps. Times are compared with m_time, the clock the fixture feeds to the device.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/HeadlessAudioDevice.h"
#include "platform/Log.h"

namespace {

// Frames of 1/64 s, exact in binary, so frame times carry no rounding of their own.
constexpr double kFrame = 1.0 / 64.0;

// Rounds to the nearest sample, so 0.1 s at 44100 Hz is exactly 4410 samples even if the product
// falls a hair short of it.
std::shared_ptr<const AudioClip> Clip(const char* name, double seconds, int sampleRate = 8000) {
    return AudioClip::FromFloat(
        name, 1, sampleRate,
        std::vector<float>(static_cast<std::size_t>(std::llround(seconds * sampleRate)), 0.25f));
}

// Drives the device as the host's frame loop does: BeginFrame with the real clock, EndFrame with the
// (possibly scaled) frame time, which the device must ignore.
class HeadlessAudioDeviceTest : public ::testing::Test {
protected:
    // BeginFrame receives the total time so far, not a step, so m_time has to grow before the
    // call. Anything played after Frame returns starts at m_time.
    void Frame(float scaledDelta = static_cast<float>(kFrame)) {
        ++m_frame;
        m_time += kFrame;
        m_device.BeginFrame(m_time);
        m_device.EndFrame(scaledDelta);
    }
    void Frames(int n, float scaledDelta = static_cast<float>(kFrame)) {
        for (int i = 0; i < n; ++i) {
            Frame(scaledDelta);
        }
    }

    HeadlessAudioDevice m_device;
    // Begins at 0 together with the device's clock and moves only in Frame, which keeps the two
    // equal.
    double m_time = 0.0;
    int m_frame = 0;
};

} // namespace

// Runs each clip to its end and counts frames. For 0.125 s the voice plays at frames 0 to 7 after
// its start and is found ended at frame 8. One more sample (1001 in all) pushes the end to frame
// 9.
TEST_F(HeadlessAudioDeviceTest, AVoiceEndsOnTheFirstFrameAtWhichItsClipHasPlayed) {
    struct Case {
        double clipSeconds;
        int lastPlayingFrame; // frames after the start at which it still plays
    };
    // 0.125 s is exactly 8 frames; a clip a sample longer needs a ninth frame.
    const Case cases[] = {{0.125, 7}, {0.125 + 1.0 / 8000, 8}, {kFrame, 0}, {0.5, 31}};
    for (const Case& c : cases) {
        Frames(3); // start mid-run, not at time 0
        const double started = m_time;
        const VoiceId voice = m_device.Play(Clip("blip", c.clipSeconds), 1.0f, false);
        ASSERT_NE(voice, kNoVoice);
        int framesAfterStart = 0;
        while (m_device.IsPlaying(voice)) {
            EXPECT_DOUBLE_EQ(m_device.PlaybackPosition(voice), framesAfterStart * kFrame);
            Frame();
            ++framesAfterStart;
            // Stops the loop if a voice never ends.
            ASSERT_LT(framesAfterStart, 1000);
        }
        // The count includes the frame on which the voice was found ended, so the last playing
        // frame is one less.
        EXPECT_EQ(framesAfterStart - 1, c.lastPlayingFrame) << c.clipSeconds;
        EXPECT_DOUBLE_EQ(m_device.PlaybackPosition(voice), 0.0);
        EXPECT_TRUE(m_device.PlayingVoices().empty());
        // This reference is finished with before the next Play, which may grow the record and move
        // its entries.
        const auto& record = m_device.Played().back();
        EXPECT_DOUBLE_EQ(record.startTime, started);
        ASSERT_TRUE(record.endTime.has_value());
        // The end is stamped with the frame's time, not the exact end of the samples: the
        // 1001-sample clip ends 9 frames (0.140625 s) after its start.
        EXPECT_DOUBLE_EQ(*record.endTime, m_time);
        EXPECT_FALSE(record.stopped);
    }
}

// The zero passed to EndFrame must not hold playback back: 8 frames still give 0.125 s, and 16
// finish the 0.25 s clip.
TEST_F(HeadlessAudioDeviceTest, PlaybackFollowsRealTimeWhileScaledTimeStands) {
    const VoiceId voice = m_device.Play(Clip("song", 0.25), 1.0f, false);
    Frames(8, 0.0f); // paused: time scale 0
    EXPECT_DOUBLE_EQ(m_device.PlaybackPosition(voice), 0.125);
    Frames(8, 0.0f);
    EXPECT_FALSE(m_device.IsPlaying(voice));
}

TEST_F(HeadlessAudioDeviceTest, SixtyFramesASecondEndATenthOfASecondClipOnTheSixthFrame) {
    // A host adding up 1/60 s frames; the clip must not need a seventh frame for rounding.
    HeadlessAudioDevice device;
    double now = 0.0;
    const VoiceId voice = device.Play(Clip("tick", 0.1, 44100), 1.0f, false);
    int frames = 0;
    while (device.IsPlaying(voice) && frames < 100) {
        // 1/60 has no exact binary form, so six additions can land just below 0.1. The device must
        // accept such a tiny shortfall as the end of the clip.
        now += 1.0 / 60.0;
        device.BeginFrame(now);
        device.EndFrame(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 6);
}

// The position wraps by the clip's length: 0.3125 - 0.25 = 0.0625 s. The next 640 frames are 40
// more passes, and the record still shows no end time until Stop sets one.
TEST_F(HeadlessAudioDeviceTest, LoopingVoiceWrapsUntilStopped) {
    const VoiceId voice = m_device.Play(Clip("loop", 0.25), 1.0f, true);
    Frames(20); // 0.3125 s: one pass and a quarter
    ASSERT_TRUE(m_device.IsPlaying(voice));
    EXPECT_DOUBLE_EQ(m_device.PlaybackPosition(voice), 0.0625);
    Frames(64 * 10);
    EXPECT_TRUE(m_device.IsPlaying(voice));
    EXPECT_FALSE(m_device.Played().back().endTime.has_value());
    m_device.Stop(voice);
    EXPECT_FALSE(m_device.IsPlaying(voice));
    EXPECT_TRUE(m_device.Played().back().stopped);
    EXPECT_DOUBLE_EQ(*m_device.Played().back().endTime, m_time);
}

TEST_F(HeadlessAudioDeviceTest, TurningLoopOffEndsTheVoiceAtTheEndOfItsCurrentPass) {
    const VoiceId voice = m_device.Play(Clip("loop", 0.25), 1.0f, true);
    Frames(20); // 0.0625 s into the second pass
    // The voice has already played 0.3125 s, longer than its clip, so the end must be worked out
    // from the current pass and not from the first start. 12 frames of that pass are left.
    m_device.SetLoop(voice, false);
    EXPECT_DOUBLE_EQ(m_device.PlaybackPosition(voice), 0.0625);
    Frames(11);
    EXPECT_TRUE(m_device.IsPlaying(voice));
    Frame();
    EXPECT_FALSE(m_device.IsPlaying(voice));
    // Reaching the end of the last pass counts as a natural end, not a stop.
    EXPECT_FALSE(m_device.Played().back().stopped);
}

// Coin and task both start at frame 4 and end at frames 12 and 20 (8 and 16 frames long). The list
// of playing voices keeps the order in which they started, and the looping music runs on
// undisturbed to 20 frames.
TEST_F(HeadlessAudioDeviceTest, OneShotPlaysOverTheCurrentClip) {
    const VoiceId music = m_device.Play(Clip("music", 1.0), 0.5f, true);
    Frames(4);
    const VoiceId coin = m_device.Play(Clip("coin", 0.125), 1.0f, false);
    const VoiceId task = m_device.Play(Clip("task", 0.25), 0.8f, false);
    EXPECT_EQ(m_device.PlayingVoices(), (std::vector<VoiceId>{music, coin, task}));
    EXPECT_EQ(m_device.PlayingClipNames(), (std::vector<std::string>{"music", "coin", "task"}));
    Frames(8);
    EXPECT_EQ(m_device.PlayingVoices(), (std::vector<VoiceId>{music, task}));
    Frames(8);
    EXPECT_EQ(m_device.PlayingVoices(), (std::vector<VoiceId>{music}));
    EXPECT_EQ(m_device.PlayingClipNames(), (std::vector<std::string>{"music"}));
    EXPECT_DOUBLE_EQ(m_device.PlaybackPosition(music), 20 * kFrame);
    ASSERT_EQ(m_device.Played().size(), 3u);
    EXPECT_EQ(m_device.Played()[1].clip, "coin");
    EXPECT_DOUBLE_EQ(m_device.Played()[1].startTime, 4 * kFrame);
    EXPECT_DOUBLE_EQ(*m_device.Played()[1].endTime, 12 * kFrame);
    EXPECT_DOUBLE_EQ(*m_device.Played()[2].endTime, 20 * kFrame);
}

TEST_F(HeadlessAudioDeviceTest, VolumeIsClampedAndChangesAtOnce) {
    struct Case {
        float asked;
        float got;
    };
    // Pairs of requested and resulting volume: values outside 0 to 1 move to the nearer limit, and
    // NaN gives 0. Play and SetVolume must agree on this.
    const Case cases[] = {{0.3f, 0.3f},
                          {1.0f, 1.0f},
                          {2.5f, 1.0f},
                          {-1.0f, 0.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        const VoiceId voice = m_device.Play(Clip("v", 1.0), c.asked, false);
        EXPECT_FLOAT_EQ(m_device.Played().back().volume, c.got);
        EXPECT_FLOAT_EQ(m_device.Volume(voice), c.got);
        m_device.SetVolume(voice, 0.5f);
        EXPECT_FLOAT_EQ(m_device.Volume(voice), 0.5f);
        m_device.SetVolume(voice, c.asked);
        EXPECT_FLOAT_EQ(m_device.Volume(voice), c.got);
        EXPECT_FLOAT_EQ(m_device.Played().back().volume, c.got) << "the record keeps the starting volume";
    }
}

TEST_F(HeadlessAudioDeviceTest, RecordsEveryVoiceInOrderUntilCleared) {
    Frames(2);
    const VoiceId click = m_device.Play(Clip("click", 0.5), 1.0f, false);
    Frame();
    m_device.Play(Clip("complete", 0.25), 0.7f, false);
    m_device.Stop(click);
    // The click's end time was set at frame 3 and must survive the second call.
    m_device.Stop(click); // twice is harmless
    ASSERT_EQ(m_device.Played().size(), 2u);
    // Points into the record, so it must not be used after ClearRecord below.
    const auto& first = m_device.Played()[0];
    EXPECT_EQ(first.voice, click);
    EXPECT_EQ(first.clip, "click");
    EXPECT_DOUBLE_EQ(first.startTime, 2 * kFrame);
    EXPECT_DOUBLE_EQ(*first.endTime, 3 * kFrame);
    EXPECT_TRUE(first.stopped);
    EXPECT_EQ(m_device.Played()[1].clip, "complete");
    EXPECT_FLOAT_EQ(m_device.Played()[1].volume, 0.7f);
    EXPECT_FALSE(m_device.Played()[1].loop);

    m_device.ClearRecord();
    EXPECT_TRUE(m_device.Played().empty());
    // The 0.25 s clip started at the current time, so 16 frames take it exactly to its end. The
    // device then has an ending voice with no record entry left to fill in.
    Frames(16); // the voice that was playing ends unrecorded, without touching the cleared record
    EXPECT_TRUE(m_device.Played().empty());
    EXPECT_TRUE(m_device.PlayingVoices().empty());
}

TEST_F(HeadlessAudioDeviceTest, MissingOrEmptyClipsAndUnknownVoicesAreHarmless) {
    // The log is shared between tests and this fixture does not clear it, so older lines could
    // otherwise satisfy the checks below.
    Log::Clear();
    EXPECT_EQ(m_device.Play(nullptr, 1.0f, false), kNoVoice);
    // A clip without samples has no length to wrap around, so it is refused even when asked to
    // loop, and no voice or record is made.
    EXPECT_EQ(m_device.Play(AudioClip::FromFloat("silence", 1, 8000, {}), 1.0f, true), kNoVoice);
    EXPECT_TRUE(Log::Contains("HeadlessAudioDevice: no clip to play"));
    EXPECT_TRUE(Log::Contains("HeadlessAudioDevice: clip \"silence\" is empty, nothing to play"));
    EXPECT_TRUE(m_device.Played().empty());
    // Nothing has played on this test's device, so id 42 belongs to no voice. Each call must do
    // nothing, and the queries must give false and 0.
    for (VoiceId unknown : {kNoVoice, VoiceId{42}}) {
        m_device.Stop(unknown);
        m_device.SetVolume(unknown, 1.0f);
        m_device.SetLoop(unknown, true);
        EXPECT_FALSE(m_device.IsPlaying(unknown));
        EXPECT_DOUBLE_EQ(m_device.PlaybackPosition(unknown), 0.0);
    }
}

// The first clip lasts a single frame, so its voice is over before the second starts. If the id
// were handed out again, code still holding the old one would see the new sound as its own.
TEST_F(HeadlessAudioDeviceTest, VoiceIdsAreNeverReused) {
    const VoiceId first = m_device.Play(Clip("a", kFrame), 1.0f, false);
    Frame();
    ASSERT_FALSE(m_device.IsPlaying(first));
    const VoiceId second = m_device.Play(Clip("b", 1.0), 1.0f, false);
    EXPECT_NE(first, second);
    EXPECT_FALSE(m_device.IsPlaying(first));
    EXPECT_TRUE(m_device.IsPlaying(second));
}
