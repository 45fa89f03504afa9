#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Immutable PCM sound: interleaved frames of one or two channels, stored as 16-bit integers or 32-bit
// floats at a fixed sample rate. Clips are shared (std::shared_ptr<const AudioClip>) between the scene
// data, audio sources and the device, which holds a clip for as long as one of its voices plays it, so a
// clip may be dropped by its owner at any time. Immutable after creation, so safe to read from any thread.
class AudioClip {
public:
    enum class Format { Int16, Float32 };

    static constexpr int kMaxChannels = 2;

    // Make a clip from interleaved samples. A clip that cannot be valid (channels other than 1 or 2, a
    // sample rate of 0 or less, a sample count that is not a whole number of frames) is refused with one
    // log line and nullptr, so a broken clip never reaches a device.
    static std::shared_ptr<const AudioClip> FromFloat(std::string name, int channels, int sampleRate,
                                                      std::vector<float> interleaved);
    static std::shared_ptr<const AudioClip> FromInt16(std::string name, int channels, int sampleRate,
                                                      std::vector<std::int16_t> interleaved);

    const std::string& name() const { return m_name; }
    int channels() const { return m_channels; }
    int sampleRate() const { return m_sampleRate; }
    Format format() const { return m_format; }
    // Frames (one sample per channel each).
    std::size_t frameNumber() const { return m_frameCount; }
    // Seconds: frameNumber / sampleRate.
    double length() const { return static_cast<double>(m_frameCount) / m_sampleRate; }

    // The raw samples; only the span of the clip's own format is non-empty.
    std::span<const float> floatSamples() const { return m_float; }
    std::span<const std::int16_t> int16Samples() const { return m_int16; }

    // One sample as a float in [-1, 1] for 16-bit clips (a float clip returns what it holds).
    // Preconditions: frame < frameNumber(), channel < channels().
    float Sample(std::size_t frame, int channel) const;

private:
    AudioClip(std::string name, int channels, int sampleRate, Format format, std::size_t frameNumber);
    static bool Valid(const std::string& name, int channels, int sampleRate, std::size_t sampleCount);

    std::string m_name;
    int m_channels;
    int m_sampleRate;
    Format m_format;
    std::size_t m_frameCount;
    std::vector<float> m_float;
    std::vector<std::int16_t> m_int16;
};
