/*
 * Checks and stores interleaved PCM samples and reads single ones back as floats. FromFloat and
 * FromInt16 both pass their input through Valid, then move it into the vector that belongs to the
 * format. Sample chooses the vector by that format, so the two must agree.
 */
#include "platform/audio/AudioClip.h"

#include <cassert>

#include "platform/Log.h"

AudioClip::AudioClip(std::string name, int channels, int sampleRate, Format format, std::size_t frameNumber)
    : m_name(std::move(name)), m_channels(channels), m_sampleRate(sampleRate), m_format(format),
      m_frameCount(frameNumber) {}

// The channel check has to come before the modulo, which would otherwise divide by zero for 0
// channels. An empty sample list passes and makes a clip of 0 frames; 7 samples in stereo are
// refused, as 7 % 2 is 1.
bool AudioClip::Valid(const std::string& name, int channels, int sampleRate, std::size_t sampleCount) {
    if (channels < 1 || channels > kMaxChannels) {
        Log::Error("AudioClip \"" + name + "\": " + std::to_string(channels) +
                   " channels, only mono or stereo is supported");
        return false;
    }
    if (sampleRate <= 0) {
        Log::Error("AudioClip \"" + name + "\": sample rate " + std::to_string(sampleRate) +
                   " is not positive");
        return false;
    }
    if (sampleCount % static_cast<std::size_t>(channels) != 0) {
        Log::Error("AudioClip \"" + name + "\": " + std::to_string(sampleCount) +
                   " samples are not a whole number of frames");
        return false;
    }
    return true;
}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string name, int channels, int sampleRate,
                                                      std::vector<float> interleaved) {
    if (!Valid(name, channels, sampleRate, interleaved.size())) {
        return nullptr;
    }
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    // The constructor is private, so std::make_shared could not call it. The clip stays non-const
    // here until its samples are moved in, and becomes const on return.
    std::shared_ptr<AudioClip> clip(
        new AudioClip(std::move(name), channels, sampleRate, Format::Float32, frames));
    clip->m_float = std::move(interleaved);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromInt16(std::string name, int channels, int sampleRate,
                                                      std::vector<std::int16_t> interleaved) {
    if (!Valid(name, channels, sampleRate, interleaved.size())) {
        return nullptr;
    }
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    std::shared_ptr<AudioClip> clip(
        new AudioClip(std::move(name), channels, sampleRate, Format::Int16, frames));
    clip->m_int16 = std::move(interleaved);
    return clip;
}

// Frame 3, channel 1 of a stereo clip is index 3 * 2 + 1 = 7. Only the assert checks the range, so
// builds with NDEBUG rely on the caller.
float AudioClip::Sample(std::size_t frame, int channel) const {
    assert(frame < m_frameCount && channel >= 0 && channel < m_channels);
    const std::size_t index =
        frame * static_cast<std::size_t>(m_channels) + static_cast<std::size_t>(channel);
    if (m_format == Format::Float32) {
        return m_float[index];
    }
    // 32768 rather than 32767 so that -32768 maps to exactly -1 and nothing leaves [-1, 1].
    return static_cast<float>(m_int16[index]) / 32768.0f;
}
