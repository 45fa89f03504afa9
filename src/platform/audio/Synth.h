#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

// A small synthesiser for sounds written as code: notes with envelopes, glides and vibrato on a few
// band-limited waves, bursts and swells of filtered noise, and lines of music in beats. Everything is a
// pure function of its arguments (noise comes from a fixed-seed generator, never from a clock), so the
// same code makes the same clip, sample for sample, on every run. Any thread.
namespace synth {

enum class Wave { Sine, Triangle, Square, Bass };

// A fixed-seed linear congruential generator: the same noise on every platform and run.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed) {}
    // Uniform in [-1, 1).
    double Next() {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<double>(m_state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
    // Uniform in [lo, hi).
    double Between(double lo, double hi) { return lo + (hi - lo) * (Next() + 1.0) * 0.5; }

private:
    std::uint32_t m_state;
};

double MidiToHz(int note);

struct Note {
    double start = 0.0;        // seconds
    double duration = 0.0;     // seconds; the envelope is back at 0 by then
    double frequency = 440.0;  // Hz at the start
    double endFrequency = 0.0; // Hz at the end for a glide; 0 = no glide
    double amplitude = 0.5;
    Wave wave = Wave::Sine;
    double attack = 0.005; // seconds of linear rise from 0
    double release = 0.02; // seconds of linear fall to 0 at the end
    double decay = 0.0;    // exponential decay time constant; 0 = sustained
    double vibrato = 0.0;  // depth as a fraction of the frequency, at 6 Hz
};

// Samples being mixed, at one rate, for a fixed length: what is added past the end is dropped.
class Track {
public:
    Track(int sampleRate, double seconds);

    int rate() const { return m_rate; }

    void Add(const Note& note);
    // A burst of noise through a one-pole low-pass (smooth < 1 darkens it) with a fast decay.
    void AddNoise(double start, double duration, double amplitude, double decay, double smooth, Noise& noise);
    // Noise through the same low-pass, swelling from nothing and dying away again (a sine-squared
    // envelope): air rushing past rather than a hit.
    void AddSwell(double start, double duration, double amplitude, double smooth, Noise& noise);
    // Scales the whole track so that its loudest sample is exactly `peak`.
    std::vector<float> Normalised(float peak) const;

private:
    int m_rate;
    std::vector<double> m_samples;
};

// A line of music: MIDI note numbers (-1 = rest) with lengths in beats, played one after another.
struct Step {
    int note;
    double beats;
};

// Plays `steps` from the track's start, each note `voice` with the step's pitch and length.
void AddLine(Track& track, const std::vector<Step>& steps, double beatSeconds, Note voice);
// Root and fifth on alternate beats (every beat, or every two), one chord root per bar.
std::vector<Step> BassLine(const std::vector<int>& roots, bool everyBeat);

// The track as a mono clip named `name`, normalised to `peak`: float samples, or 16-bit ones (half the
// memory, for long music).
std::shared_ptr<const AudioClip> FloatClip(std::string_view name, const Track& track, float peak);
std::shared_ptr<const AudioClip> Int16Clip(std::string_view name, const Track& track, float peak);

} // namespace synth
