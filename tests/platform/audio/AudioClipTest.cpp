/*
 * Checks how a clip built from float or 16-bit samples reports its shape and reads single samples,
 * and how bad shapes are refused. Both factories give a null pointer and log an error when the
 * channels, rate or sample count do not fit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/Log.h"
#include "platform/audio/AudioClip.h"

TEST(AudioClip, StereoFloatFramesLengthAndSamples) {
    // Eight interleaved values over two channels make four frames, so Sample(2, 1) is value 2 * 2
    // + 1 = 5, which is -0.3.
    auto clip = AudioClip::FromFloat("tone", 2, 8000, {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f, 0.4f, -0.4f});
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sampleRate(), 8000);
    EXPECT_EQ(clip->format(), AudioClip::Format::Float32);
    EXPECT_EQ(clip->frameNumber(), 4u);
    EXPECT_DOUBLE_EQ(clip->length(), 4.0 / 8000.0);
    EXPECT_FLOAT_EQ(clip->Sample(2, 0), 0.3f);
    EXPECT_FLOAT_EQ(clip->Sample(2, 1), -0.3f);
    EXPECT_TRUE(clip->int16Samples().empty());
}

TEST(AudioClip, Int16SamplesMapIntoUnitRange) {
    // The scale is 1 / 32768, so the lowest value is exactly -1 and the highest, 32767, stays just
    // below 1.
    auto clip = AudioClip::FromInt16("pcm", 1, 44100, {-32768, 0, 16384, 32767});
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->format(), AudioClip::Format::Int16);
    EXPECT_DOUBLE_EQ(clip->length(), 4.0 / 44100.0);
    EXPECT_FLOAT_EQ(clip->Sample(0, 0), -1.0f);
    EXPECT_FLOAT_EQ(clip->Sample(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(clip->Sample(2, 0), 0.5f);
    EXPECT_LT(clip->Sample(3, 0), 1.0f);
    EXPECT_TRUE(clip->floatSamples().empty());
}

TEST(AudioClip, InvalidShapesAreRefusedWithALogLine) {
    struct Case {
        int channels;
        int sampleRate;
        std::size_t samples;
        const char* logged;
    };
    const Case cases[] = {
        {0, 22050, 4, "channels"},
        {3, 22050, 6, "channels"},
        {1, 0, 4, "sample rate"},
        {1, -5, 4, "sample rate"},
        {2, 22050, 5, "whole number of frames"},
    };
    for (const Case& c : cases) {
        // Both factories must log one line each, so the count of two holds only from an empty log.
        Log::Clear();
        EXPECT_EQ(AudioClip::FromFloat("bad", c.channels, c.sampleRate, std::vector<float>(c.samples)),
                  nullptr);
        EXPECT_EQ(AudioClip::FromInt16("bad", c.channels, c.sampleRate, std::vector<std::int16_t>(c.samples)),
                  nullptr);
        ASSERT_EQ(Log::Lines().size(), 2u);
        EXPECT_NE(Log::Lines()[0].text.find(c.logged), std::string::npos) << Log::Lines()[0].text;
        EXPECT_EQ(Log::Lines()[0].level, Log::Level::Error);
    }
}

#ifndef NDEBUG
TEST(AudioClipDeathTest, ReadingPastTheClipIsCaught) {
    auto clip = AudioClip::FromFloat("short", 2, 8000, {0.0f, 0.0f});
    ASSERT_NE(clip, nullptr);
    // One frame of two channels: frame 1 and channel 2 are each the first index past the end. The
    // empty pattern accepts any message.
    EXPECT_DEATH(clip->Sample(1, 0), "");
    EXPECT_DEATH(clip->Sample(0, 2), "");
}
#endif
