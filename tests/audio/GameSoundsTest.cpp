/*
 * Measures the generated clips sample by sample instead of comparing them with stored recordings.
 * The parameterised tests run once for each name in GameSounds::kNames and hold music and effects
 * to different rates, formats, lengths and peaks. The plain tests after them compare clips with
 * one another, check beat lengths and pitch direction, and try an unknown name. Each test makes
 * its own clips, and the helpers turn either sample format into floats so that the same
 * measurements serve both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "audio/GameSounds.h"
#include "platform/Log.h"

namespace {

// Interleaves the channels frame by frame: with two channels, frame 3 of channel 1 lands at index
// 7.
std::vector<float> Samples(const AudioClip& clip) {
    std::vector<float> out(clip.frameNumber() * static_cast<std::size_t>(clip.channels()));
    for (std::size_t f = 0; f < clip.frameNumber(); ++f) {
        for (int c = 0; c < clip.channels(); ++c) {
            out[f * static_cast<std::size_t>(clip.channels()) + static_cast<std::size_t>(c)] =
                clip.Sample(f, c);
        }
    }
    return out;
}

// Covers first up to but not including last, and needs last to be greater than first, since it
// divides by their difference. A constant 0.25 gives 0.25.
double Rms(const std::vector<float>& s, std::size_t first, std::size_t last) {
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        sum += double(s[i]) * s[i];
    }
    return std::sqrt(sum / double(last - first));
}

bool IsMusic(std::string_view name) {
    return name == GameSounds::kMenuMusic || name == GameSounds::kGameMusic;
}

} // namespace

class GameSoundsClip : public ::testing::TestWithParam<std::string_view> {};

TEST_P(GameSoundsClip, IsNamedMonoAtItsRateAndOfASensibleLength) {
    auto clip = GameSounds::Make(GetParam());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), GetParam());
    EXPECT_EQ(clip->channels(), 1);
    if (IsMusic(GetParam())) {
        EXPECT_EQ(clip->sampleRate(), GameSounds::kMusicSampleRate);
        EXPECT_EQ(clip->format(), AudioClip::Format::Int16);
        EXPECT_GE(clip->length(), 8.0);
        EXPECT_LE(clip->length(), 16.0);
    } else {
        EXPECT_EQ(clip->sampleRate(), GameSounds::kEffectSampleRate);
        EXPECT_EQ(clip->format(), AudioClip::Format::Float32);
        EXPECT_GE(clip->length(), 0.02);
        EXPECT_LE(clip->length(), 6.0);
    }
}

TEST_P(GameSoundsClip, IsTheSameOnEveryCall) {
    auto first = GameSounds::Make(GetParam());
    auto second = GameSounds::Make(GetParam());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Different objects with equal samples show that the clip is generated again each time and
    // comes out the same.
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::ranges::equal(first->floatSamples(), second->floatSamples()));
    EXPECT_TRUE(std::ranges::equal(first->int16Samples(), second->int16Samples()));
}

TEST_P(GameSoundsClip, IsAudibleAndNeverClips) {
    auto clip = GameSounds::Make(GetParam());
    ASSERT_NE(clip, nullptr);
    const std::vector<float> s = Samples(*clip);
    float peak = 0.0f;
    for (float v : s) {
        // Tested before the maximum is taken, because std::max(peak, NaN) returns peak and would
        // hide the bad sample.
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::abs(v));
    }
    const float expectedPeak = IsMusic(GetParam()) ? GameSounds::kMusicPeak : GameSounds::kEffectPeak;
    // Well inside [-1, 1]: nothing was cut off at full scale, and 16-bit music never saturates.
    EXPECT_NEAR(peak, expectedPeak, 1e-3f);
    EXPECT_LT(peak, 0.99f);
    // A single spike could reach the expected peak in an otherwise silent clip; the overall level
    // rules that out.
    EXPECT_GT(Rms(s, 0, s.size()), 0.01);
}

TEST_P(GameSoundsClip, StartsAndEndsAtRestSoThatLoopsWrapWithoutAClick) {
    auto clip = GameSounds::Make(GetParam());
    ASSERT_NE(clip, nullptr);
    const std::vector<float> s = Samples(*clip);
    ASSERT_GT(s.size(), 64u);
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    }
    // When a clip loops, its last sample is followed by its first. That step may be no larger than
    // the largest one inside the clip: ends of 0.004 and -0.004 make a seam of 0.008.
    const float seamStep = std::abs(s.front() - s.back());
    EXPECT_LT(std::abs(s.front()), 0.01f);
    EXPECT_LT(std::abs(s.back()), 0.01f);
    EXPECT_LE(seamStep, largestStep);
    // The last millisecond is quiet as well, not only its last sample.
    const std::size_t tail = static_cast<std::size_t>(clip->sampleRate()) / 1000;
    EXPECT_LT(Rms(s, s.size() - tail, s.size()), 0.01);
}

// The clip name becomes part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllClips, GameSoundsClip, ::testing::ValuesIn(GameSounds::kNames),
                         [](const auto& info) { return std::string(info.param); });

TEST(GameSounds, EveryClipIsDifferent) {
    std::set<std::vector<float>> seen;
    for (std::string_view name : GameSounds::kNames) {
        auto clip = GameSounds::Make(name);
        ASSERT_NE(clip, nullptr);
        // The set compares whole sample vectors, so insertion fails when an earlier clip had
        // exactly the same samples.
        EXPECT_TRUE(seen.insert(Samples(*clip)).second) << name;
    }
}

TEST(GameSounds, MusicLoopsAreAWholeNumberOfBeats) {
    struct Case {
        std::string_view name;
        double beatsPerMinute;
        int beats;
    };
    // 16 beats at 100 a minute last 9.6 s. 32 beats at 140 last 13.714... s, which has no exact
    // decimal, hence the rounding to the nearest frame.
    for (const Case& c : {Case{GameSounds::kMenuMusic, 100.0, 16}, Case{GameSounds::kGameMusic, 140.0, 32}}) {
        auto clip = GameSounds::Make(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frameNumber(), static_cast<std::size_t>(std::llround(
                                           c.beats * 60.0 / c.beatsPerMinute * clip->sampleRate())))
            << c.name;
    }
}

TEST(GameSounds, CompletionRisesAndFailureFalls) {
    // Count zero crossings in the first and the last quarter: a rising tune crosses more often at its end.
    auto crossingsPerSecond = [](const AudioClip& clip, double from, double to) {
        const auto first = static_cast<std::size_t>(from * clip.sampleRate());
        const auto last = static_cast<std::size_t>(to * clip.sampleRate());
        int crossings = 0;
        for (std::size_t i = first + 1; i < last; ++i) {
            // Zero counts as positive, so going from -0.1 to 0 is a crossing and going on from 0
            // to 0.1 is not a second one.
            crossings += (clip.Sample(i - 1, 0) < 0.0f) != (clip.Sample(i, 0) < 0.0f) ? 1 : 0;
        }
        // Dividing by the window's length makes windows of unequal length comparable. A plain tone
        // crosses twice a cycle, so 440 Hz gives about 880.
        return crossings / (to - from);
    };
    auto completion = GameSounds::Completion();
    // The windows must lie within the clip, so the completion sound has to last at least 0.5 s and
    // the failure sound below at least 1.3 s.
    EXPECT_GT(crossingsPerSecond(*completion, 0.3, 0.5), 1.5 * crossingsPerSecond(*completion, 0.0, 0.1));
    auto failure = GameSounds::Failure();
    EXPECT_LT(crossingsPerSecond(*failure, 0.9, 1.3), crossingsPerSecond(*failure, 0.0, 0.28));
}

TEST(GameSounds, UnknownNameLogsAndGivesNothing) {
    // Cleared first so that the message found below can only come from this call.
    Log::Clear();
    EXPECT_EQ(GameSounds::Make("Trumpet"), nullptr);
    EXPECT_TRUE(Log::Contains("GameSounds: no clip named \"Trumpet\""));
}
