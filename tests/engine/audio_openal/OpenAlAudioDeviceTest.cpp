/*
 * Tests the audio device by rendering its mix into memory and measuring the samples, so the checks
 * need no speakers. The fixture opens a fresh loopback device for each test, and a test starts
 * voices with Play, then calls RenderFloat to move playback forward by a chosen number of sample
 * frames. Rms and Peak reduce the rendered samples to one number: the first tells how loud the mix
 * is, the second proves silence. Ended voices and unused buffers are counted after BeginFrame or
 * EndFrame, because the tests expect the device to have collected them by then.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio_openal/OpenAlAudioDevice.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

namespace {

// Rate of the mix, which also turns fractions of a second into frame counts: kRate / 50 is 882
// frames, or 20 ms.
constexpr int kRate = 44100;

// Adds up in double so that long renders lose little precision. A full-scale sine gives about
// 0.707, and an empty vector gives 0 instead of dividing by zero.
float Rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// Largest absolute sample, or 0 for an empty vector. Silence is compared with exactly 0.0f, which
// a single non-zero sample would break.
float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

// One second of a 440 Hz tone at full scale.
std::shared_ptr<const AudioClip> Tone(float seconds = 1.0f) {
    // The count is truncated: 0.05 s gives 1102.5, so 1102 samples, and the clip is slightly
    // shorter than asked.
    std::vector<float> samples(static_cast<std::size_t>(seconds * 22050.0f));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / 22050.0f);
    }
    return AudioClip::FromFloat("Tone", 1, 22050, std::move(samples));
}

// Synthesised clips as the game keeps them: a short float effect and a 16-bit line of music.
std::shared_ptr<const AudioClip> Synthesised(std::string_view name) {
    // Any name other than "Tick" gets the tune, so callers must handle "Tone" themselves.
    if (name == "Tick") {
        synth::Track track(22050, 0.03);
        track.Add({.duration = 0.03, .frequency = 1800.0, .attack = 0.0005, .release = 0.004});
        return synth::FloatClip(name, track, 0.9f);
    }
    synth::Track track(22050, 2.0);
    synth::AddLine(track, {{60, 1}, {64, 1}, {67, 1}, {72, 1}}, 0.5, {.wave = synth::Wave::Triangle});
    return synth::Int16Clip(name, track, 0.7f);
}

class OpenAlLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        device = OpenAlAudioDevice::OpenLoopback(kRate);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // a null device.
        ASSERT_NE(device, nullptr) << "OpenAL Soft's loopback device is part of libopenal1";
        ASSERT_TRUE(device->loopback());
        // Nothing plays yet: the mix is silence.
        ASSERT_EQ(Peak(device->RenderFloat(512)), 0.0f);
    }
    std::unique_ptr<OpenAlAudioDevice> device;
};

// Synthesised clips of both sample formats and a plain tone are mixed into the output while they play.
TEST_F(OpenAlLoopback, PlayingClipsAreMixed) {
    for (const std::string_view name :
         {std::string_view("Tick"), std::string_view("Tune"), std::string_view("Tone")}) {
        auto clip = name == "Tone" ? Tone() : Synthesised(name);
        ASSERT_NE(clip, nullptr) << name;
        const VoiceId voice = device->Play(clip, 1.0f, false);
        ASSERT_NE(voice, kNoVoice) << name;
        EXPECT_TRUE(device->IsPlaying(voice));
        // Shorter than the shortest clip, the 30 ms tick, so every clip is still sounding
        // throughout the measured stretch.
        const std::vector<float> mixed = device->RenderFloat(kRate / 50); // 20 ms
        EXPECT_GT(Rms(mixed), 0.01f) << name << ": no samples were mixed";
        EXPECT_LE(Peak(mixed), 1.0f);
        // Stopping here also keeps this clip out of the next pass, whose level would otherwise be
        // met by the leftover sound.
        device->Stop(voice);
        EXPECT_FALSE(device->IsPlaying(voice));
        EXPECT_EQ(Peak(device->RenderFloat(512)), 0.0f) << name << " still sounds after Stop";
    }
}

TEST_F(OpenAlLoopback, VoicesEndAtTheirClipsEndUnlessTheyLoop) {
    const auto tone = Tone(0.05f);
    const VoiceId once = device->Play(tone, 1.0f, false);
    const VoiceId looping = device->Play(tone, 1.0f, true);
    device->RenderFloat(kRate / 5); // 200 ms: four lengths
    EXPECT_FALSE(device->IsPlaying(once));
    // An ended voice reports position 0, not the clip's length, even before it has been collected.
    EXPECT_EQ(device->PlaybackPosition(once), 0.0);
    EXPECT_TRUE(device->IsPlaying(looping));
    // The looping voice has gone round several times, yet its position stays within one pass and
    // does not add up.
    EXPECT_LT(device->PlaybackPosition(looping), tone->length());
    device->EndFrame(0.0f);
    EXPECT_EQ(device->voiceCount(), 1u) << "the ended voice is collected";

    device->SetLoop(looping, false);
    // 100 ms is about two clip lengths, so whatever was left of the current pass is over by the
    // end of it.
    device->RenderFloat(kRate / 10);
    EXPECT_FALSE(device->IsPlaying(looping)) << "ends at the end of the pass it was in";
    device->BeginFrame(0.0);
    EXPECT_EQ(device->voiceCount(), 0u);
    EXPECT_EQ(Peak(device->RenderFloat(512)), 0.0f);
}

TEST_F(OpenAlLoopback, VolumeScalesTheMixAndBadCallsAreHarmless) {
    const VoiceId voice = device->Play(Tone(), 1.0f, true);
    // 50 ms holds 22 whole periods of 440 Hz, so the level hardly depends on where in the wave the
    // measurement starts.
    const float full = Rms(device->RenderFloat(kRate / 20));
    device->SetVolume(voice, 0.25f);
    device->RenderFloat(kRate / 50); // let the gain change settle
    const float quarter = Rms(device->RenderFloat(kRate / 20));
    // Dividing by the full level cancels the tone's own loudness. Anything from 0.20 to 0.30
    // passes.
    EXPECT_NEAR(quarter / full, 0.25f, 0.05f);
    device->SetVolume(voice, std::nanf(""));
    device->RenderFloat(kRate / 50);
    EXPECT_LT(Peak(device->RenderFloat(kRate / 50)), 1e-4f) << "a volume that is not a number is silence";

    EXPECT_EQ(device->Play(nullptr, 1.0f, false), kNoVoice);
    // Neither id belongs to a live voice: the setters must ignore them and the queries must answer
    // with false and 0.
    for (const VoiceId unknown : {kNoVoice, VoiceId{9999}}) {
        device->Stop(unknown);
        device->SetVolume(unknown, 1.0f);
        device->SetLoop(unknown, true);
        EXPECT_FALSE(device->IsPlaying(unknown));
        EXPECT_EQ(device->PlaybackPosition(unknown), 0.0);
    }
    device->Stop(voice);
    // The second Stop meets an id that was valid but has already been stopped.
    device->Stop(voice);
}

// Buffers are made once per clip and go once the clip is dropped and no voice plays it.
TEST_F(OpenAlLoopback, OneBufferPerClipForAsLongAsTheClipLives) {
    auto clip = Tone(0.05f);
    const VoiceId a = device->Play(clip, 1.0f, false);
    const VoiceId b = device->Play(clip, 1.0f, false);
    EXPECT_NE(a, b);
    EXPECT_EQ(device->bufferCount(), 1u);
    // Gives up the test's own reference while both voices are still playing.
    clip.reset();
    device->EndFrame(0.0f);
    EXPECT_EQ(device->bufferCount(), 1u) << "its voices still play it";
    device->RenderFloat(kRate / 5);
    // A single EndFrame has to clear both levels: the ended voices go, and with them the last use
    // of the buffer.
    device->EndFrame(0.0f);
    EXPECT_EQ(device->voiceCount(), 0u);
    EXPECT_EQ(device->bufferCount(), 0u);
}

} // namespace
