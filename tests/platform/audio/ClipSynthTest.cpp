/*
 * Checks the sound of every clip the synthesiser can make, by measuring its samples instead of
 * comparing them with stored ones. The parameterised tests run once for each name in
 * ClipSynth::kNames, so a name added there is covered without a change here. They check rate,
 * format, length, repeatability, loudness and a quiet start and end. The plain tests below them
 * compare clips with each other or check what is special to a few, with music told from effects by
 * name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/audio/ClipSynth.h"

namespace {

// Flattens a clip to interleaved floats through Sample(), so 16-bit music and float effects can be
// measured by the same code.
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

// Root mean square over [first, last). The range must not be empty, as 0 / 0 would give NaN.
double Rms(const std::vector<float>& s, std::size_t first, std::size_t last) {
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        sum += double(s[i]) * s[i];
    }
    return std::sqrt(sum / double(last - first));
}

bool IsMusic(std::string_view name) {
    return name == ClipSynth::kMenuMusic || name == ClipSynth::kGameMusic;
}

} // namespace

class ClipSynthClip : public ::testing::TestWithParam<std::string_view> {};

TEST_P(ClipSynthClip, IsNamedMonoAtItsRateAndOfASensibleLength) {
    auto clip = ClipSynth::Make(GetParam());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), GetParam());
    EXPECT_EQ(clip->channels(), 1);
    if (IsMusic(GetParam())) {
        EXPECT_EQ(clip->sampleRate(), ClipSynth::kMusicSampleRate);
        EXPECT_EQ(clip->format(), AudioClip::Format::Int16);
        EXPECT_GE(clip->length(), 8.0);
        EXPECT_LE(clip->length(), 16.0);
    } else {
        EXPECT_EQ(clip->sampleRate(), ClipSynth::kEffectSampleRate);
        EXPECT_EQ(clip->format(), AudioClip::Format::Float32);
        EXPECT_GE(clip->length(), 0.02);
        EXPECT_LE(clip->length(), 6.0);
    }
}

TEST_P(ClipSynthClip, IsTheSameOnEveryCall) {
    auto first = ClipSynth::Make(GetParam());
    auto second = ClipSynth::Make(GetParam());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two different objects show that the clip was made twice, so the comparisons below are not of
    // one clip with itself.
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::ranges::equal(first->floatSamples(), second->floatSamples()));
    EXPECT_TRUE(std::ranges::equal(first->int16Samples(), second->int16Samples()));
}

TEST_P(ClipSynthClip, IsAudibleAndNeverClips) {
    auto clip = ClipSynth::Make(GetParam());
    ASSERT_NE(clip, nullptr);
    const std::vector<float> s = Samples(*clip);
    float peak = 0.0f;
    for (float v : s) {
        // Has to come before the maximum: std::max(peak, v) returns `peak` when v is NaN, so a NaN
        // would go unnoticed.
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::abs(v));
    }
    const float expectedPeak = IsMusic(GetParam()) ? ClipSynth::kMusicPeak : ClipSynth::kEffectPeak;
    // Well inside [-1, 1]: nothing was cut off at full scale, and 16-bit music never saturates.
    EXPECT_NEAR(peak, expectedPeak, 1e-3f);
    EXPECT_LT(peak, 0.99f);
    // One loud sample would be enough to reach the peak; the mean level shows that there is sound
    // throughout.
    EXPECT_GT(Rms(s, 0, s.size()), 0.01);
}

TEST_P(ClipSynthClip, StartsAndEndsAtRestSoThatLoopsWrapWithoutAClick) {
    auto clip = ClipSynth::Make(GetParam());
    ASSERT_NE(clip, nullptr);
    const std::vector<float> s = Samples(*clip);
    // front() and back() need samples to read, and the tail taken off the size below must not be
    // longer than the clip.
    ASSERT_GT(s.size(), 64u);
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    }
    const float seamStep = std::abs(s.front() - s.back());
    EXPECT_LT(std::abs(s.front()), 0.01f);
    EXPECT_LT(std::abs(s.back()), 0.01f);
    // When a clip loops, its last sample is followed by its first. That step may be no larger than
    // the largest one inside the clip.
    EXPECT_LE(seamStep, largestStep);
    // The last millisecond is quiet as well, not only its last sample.
    const std::size_t tail = static_cast<std::size_t>(clip->sampleRate()) / 1000;
    // The tail is sampleRate / 1000 samples, for example 44 at 44100 Hz.
    EXPECT_LT(Rms(s, s.size() - tail, s.size()), 0.01);
}

// The clip name becomes the end of the test name, so names in kNames must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllClips, ClipSynthClip, ::testing::ValuesIn(ClipSynth::kNames),
                         [](const auto& info) { return std::string(info.param); });

TEST(ClipSynth, EveryClipIsDifferent) {
    std::set<std::vector<float>> seen;
    for (std::string_view name : ClipSynth::kNames) {
        auto clip = ClipSynth::Make(name);
        ASSERT_NE(clip, nullptr);
        // insert() reports false when an equal list of samples is already in the set, so each clip
        // is compared with all those before it.
        EXPECT_TRUE(seen.insert(Samples(*clip)).second) << name;
    }
}

TEST(ClipSynth, MusicLoopsAreAWholeNumberOfBeats) {
    struct Case {
        std::string_view name;
        double beatsPerMinute;
        int beats;
    };
    // 16 beats at 100 a minute last 9.6 s. 32 beats at 140 last about 13.71 s, which need not be a
    // whole number of samples, so the expected count is rounded to the nearest.
    for (const Case& c : {Case{ClipSynth::kMenuMusic, 100.0, 16}, Case{ClipSynth::kGameMusic, 140.0, 32}}) {
        auto clip = ClipSynth::Make(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frameNumber(), static_cast<std::size_t>(std::llround(
                                           c.beats * 60.0 / c.beatsPerMinute * clip->sampleRate())))
            << c.name;
    }
}

TEST(ClipSynth, CompletionRisesAndFailureFalls) {
    // Count zero crossings in the first and the last quarter: a rising tune crosses more often at its end.
    auto crossingsPerSecond = [](const AudioClip& clip, double from, double to) {
        const auto first = static_cast<std::size_t>(from * clip.sampleRate());
        const auto last = static_cast<std::size_t>(to * clip.sampleRate());
        int crossings = 0;
        for (std::size_t i = first + 1; i < last; ++i) {
            crossings += (clip.Sample(i - 1, 0) < 0.0f) != (clip.Sample(i, 0) < 0.0f) ? 1 : 0;
        }
        return crossings / (to - from);
    };
    auto completion = ClipSynth::Completion();
    // The windows are in seconds and must lie inside the clip, since samples are read by index up
    // to their end.
    EXPECT_GT(crossingsPerSecond(*completion, 0.3, 0.5), 1.5 * crossingsPerSecond(*completion, 0.0, 0.1));
    auto failure = ClipSynth::Failure();
    EXPECT_LT(crossingsPerSecond(*failure, 0.9, 1.3), crossingsPerSecond(*failure, 0.0, 0.28));
}

TEST(ClipSynth, UnknownNameLogsAndGivesNothing) {
    Log::Clear();
    EXPECT_EQ(ClipSynth::Make("Trumpet"), nullptr);
    EXPECT_TRUE(Log::Contains("ClipSynth: no clip named \"Trumpet\""));
}
