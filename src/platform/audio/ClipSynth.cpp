#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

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

double MidiToHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Band-limited enough at our pitches: a few odd harmonics instead of a hard edge, which would alias. The
// harmonics come from the fundamental's sine `s` and cosine `c` by the multiple-angle formulas
// (sin 3x = 3s - 4s^3, sin 5x = 5s - 20s^3 + 16s^5, sin 2x = 2sc), so a sample needs no sine of its own.
double WaveAt(Wave wave, double s, double c) {
    const double s2 = s * s;
    switch (wave) {
    case Wave::Sine:
        return s;
    case Wave::Triangle: {
        const double sin3 = s * (3.0 - 4.0 * s2);
        const double sin5 = s * (5.0 - 20.0 * s2 + 16.0 * s2 * s2);
        return s - sin3 / 9.0 + sin5 / 25.0;
    }
    case Wave::Square: {
        const double sin3 = s * (3.0 - 4.0 * s2);
        const double sin5 = s * (5.0 - 20.0 * s2 + 16.0 * s2 * s2);
        return s + sin3 / 3.0 + sin5 / 5.0;
    }
    case Wave::Bass:
        return s + 0.35 * 2.0 * s * c;
    }
    return 0.0;
}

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

class Track {
public:
    Track(int sampleRate, double seconds)
        : m_rate(sampleRate), m_samples(static_cast<std::size_t>(std::llround(seconds * sampleRate)), 0.0) {}

    int rate() const { return m_rate; }

    void Add(const Note& note) {
        const auto first = static_cast<std::size_t>(std::llround(note.start * m_rate));
        const auto count = static_cast<std::size_t>(std::llround(note.duration * m_rate));
        Decay decay(note, m_rate);
        if (note.endFrequency <= 0.0 && note.vibrato <= 0.0) {
            // A steady pitch: the fundamental turns by the same angle every sample, so its sine and cosine
            // follow by one rotation each (the music is made of such notes, and most of the start-up was
            // spent on their sines).
            const double step = kTwoPi * note.frequency / m_rate;
            const double stepSin = std::sin(step);
            const double stepCos = std::cos(step);
            double s = 0.0;
            double c = 1.0;
            for (std::size_t i = 0; i < count && first + i < m_samples.size(); ++i) {
                const double t = static_cast<double>(i) / m_rate;
                m_samples[first + i] +=
                    note.amplitude * Envelope(note, t, decay.Next()) * WaveAt(note.wave, s, c);
                const double next = s * stepCos + c * stepSin;
                c = c * stepCos - s * stepSin;
                s = next;
            }
            return;
        }
        double phase = 0.0;
        for (std::size_t i = 0; i < count && first + i < m_samples.size(); ++i) {
            const double t = static_cast<double>(i) / m_rate;
            double frequency = note.frequency;
            if (note.endFrequency > 0.0) {
                frequency += (note.endFrequency - note.frequency) * t / note.duration;
            }
            if (note.vibrato > 0.0) {
                frequency *= 1.0 + note.vibrato * std::sin(kTwoPi * 6.0 * t);
            }
            m_samples[first + i] += note.amplitude * Envelope(note, t, decay.Next()) *
                                    WaveAt(note.wave, std::sin(phase), std::cos(phase));
            phase += kTwoPi * frequency / m_rate;
        }
    }

    // A burst of noise through a one-pole low-pass (smooth < 1 darkens it) with a fast decay.
    void AddNoise(double start, double duration, double amplitude, double decay, double smooth,
                  Noise& noise) {
        const auto first = static_cast<std::size_t>(std::llround(start * m_rate));
        const auto count = static_cast<std::size_t>(std::llround(duration * m_rate));
        Note shape;
        shape.duration = duration;
        shape.attack = 0.0005;
        shape.release = std::min(0.005, duration / 2.0);
        shape.decay = decay;
        double filtered = 0.0;
        Decay fall(shape, m_rate);
        for (std::size_t i = 0; i < count && first + i < m_samples.size(); ++i) {
            const double t = static_cast<double>(i) / m_rate;
            filtered += smooth * (noise.Next() - filtered);
            m_samples[first + i] += amplitude * Envelope(shape, t, fall.Next()) * filtered;
        }
    }

    // Noise through the same low-pass, swelling from nothing and dying away again (a sine-squared
    // envelope): air rushing past rather than a hit.
    void AddSwell(double start, double duration, double amplitude, double smooth, Noise& noise) {
        const auto first = static_cast<std::size_t>(std::llround(start * m_rate));
        const auto count = static_cast<std::size_t>(std::llround(duration * m_rate));
        double filtered = 0.0;
        for (std::size_t i = 0; i < count && first + i < m_samples.size(); ++i) {
            const double along = static_cast<double>(i) / static_cast<double>(count);
            const double swell = std::sin(kTwoPi * 0.5 * along);
            filtered += smooth * (noise.Next() - filtered);
            m_samples[first + i] += amplitude * swell * swell * filtered;
        }
    }

    // Scales the whole track so that its loudest sample is exactly `peak`.
    std::vector<float> Normalised(float peak) const {
        double loudest = 0.0;
        for (double s : m_samples) {
            loudest = std::max(loudest, std::abs(s));
        }
        const double gain = loudest > 0.0 ? peak / loudest : 0.0;
        std::vector<float> out(m_samples.size());
        std::transform(m_samples.begin(), m_samples.end(), out.begin(),
                       [gain](double s) { return static_cast<float>(s * gain); });
        return out;
    }

private:
    // exp(-t / decay) sample by sample, by one multiplication each instead of an exponential.
    class Decay {
    public:
        Decay(const Note& note, int rate)
            : m_step(note.decay > 0.0 ? std::exp(-1.0 / (note.decay * rate)) : 1.0) {}
        double Next() {
            const double value = m_value;
            m_value *= m_step;
            return value;
        }

    private:
        double m_step;
        double m_value = 1.0;
    };

    // `decayed` is the exponential decay at t (1 for a sustained note).
    static double Envelope(const Note& note, double t, double decayed) {
        double env = decayed;
        if (note.attack > 0.0) {
            env *= std::min(1.0, t / note.attack);
        }
        if (note.release > 0.0) {
            env *= std::clamp((note.duration - t) / note.release, 0.0, 1.0);
        }
        return env;
    }

    int m_rate;
    std::vector<double> m_samples;
};

std::shared_ptr<const AudioClip> Effect(std::string_view name, const Track& track) {
    return AudioClip::FromFloat(std::string(name), 1, track.rate(), track.Normalised(ClipSynth::kEffectPeak));
}

std::shared_ptr<const AudioClip> Music(std::string_view name, const Track& track) {
    const std::vector<float> samples = track.Normalised(ClipSynth::kMusicPeak);
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(),
                   [](float s) { return static_cast<std::int16_t>(std::lround(s * 32767.0f)); });
    return AudioClip::FromInt16(std::string(name), 1, track.rate(), std::move(pcm));
}

// A line of music: MIDI note numbers (-1 = rest) with lengths in beats, played one after another.
struct Step {
    int note;
    double beats;
};

void AddLine(Track& track, const std::vector<Step>& steps, double beatSeconds, Note voice) {
    double beat = 0.0;
    for (const Step& step : steps) {
        if (step.note >= 0) {
            Note note = voice;
            note.start = beat * beatSeconds;
            note.duration = step.beats * beatSeconds;
            note.frequency = MidiToHz(step.note);
            track.Add(note);
        }
        beat += step.beats;
    }
}

// Root and fifth on alternate beats, one chord root per bar.
std::vector<Step> BassLine(const std::vector<int>& roots, bool everyBeat) {
    std::vector<Step> steps;
    for (int root : roots) {
        if (everyBeat) {
            steps.insert(steps.end(), {{root, 1}, {root + 7, 1}, {root, 1}, {root + 7, 1}});
        } else {
            steps.insert(steps.end(), {{root, 2}, {root + 7, 2}});
        }
    }
    return steps;
}

} // namespace

std::shared_ptr<const AudioClip> ClipSynth::Make(std::string_view name) {
    if (name == kClick)
        return Click();
    if (name == kBite)
        return Bite();
    if (name == kCompletion)
        return Completion();
    if (name == kFailure)
        return Failure();
    if (name == kCoin)
        return Coin();
    if (name == kTaskDone)
        return TaskDone();
    if (name == kCookingTimer)
        return CookingTimer();
    if (name == kTyping)
        return Typing();
    if (name == kMenuMusic)
        return MenuMusic();
    if (name == kGameMusic)
        return GameMusic();
    if (name == kSwing)
        return Swing();
    if (name == kThud)
        return Thud();
    Log::Error("ClipSynth: no clip named \"" + std::string(name) + "\"");
    return nullptr;
}

std::shared_ptr<const AudioClip> ClipSynth::Click() {
    Track track(kEffectSampleRate, 0.03);
    Noise noise(0xC11Cu);
    track.Add({.duration = 0.03,
               .frequency = 1800.0,
               .amplitude = 0.6,
               .attack = 0.0005,
               .release = 0.004,
               .decay = 0.005});
    track.AddNoise(0.0, 0.012, 0.4, 0.002, 0.8, noise);
    return Effect(kClick, track);
}

std::shared_ptr<const AudioClip> ClipSynth::Bite() {
    Track track(kEffectSampleRate, 0.2);
    Noise noise(0xB17Eu);
    for (double start : {0.0, 0.09}) {
        track.AddNoise(start, 0.08, 0.7, 0.025, 0.35, noise);
        track.Add({.start = start,
                   .duration = 0.08,
                   .frequency = 320.0,
                   .endFrequency = 110.0,
                   .amplitude = 0.5,
                   .attack = 0.001,
                   .release = 0.01,
                   .decay = 0.03});
    }
    return Effect(kBite, track);
}

std::shared_ptr<const AudioClip> ClipSynth::Swing() {
    Track track(kEffectSampleRate, 0.26);
    Noise noise(0x5417u);
    track.AddSwell(0.0, 0.26, 0.8, 0.35, noise);
    // A faint falling hum under the air gives the swing its weight.
    track.Add({.duration = 0.24,
               .frequency = 260.0,
               .endFrequency = 140.0,
               .amplitude = 0.08,
               .attack = 0.08,
               .release = 0.12});
    return Effect(kSwing, track);
}

std::shared_ptr<const AudioClip> ClipSynth::Thud() {
    Track track(kEffectSampleRate, 0.18);
    Noise noise(0x7D0Du);
    track.AddNoise(0.0, 0.07, 0.6, 0.018, 0.25, noise);
    track.Add({.duration = 0.18,
               .frequency = 150.0,
               .endFrequency = 55.0,
               .amplitude = 0.9,
               .attack = 0.001,
               .release = 0.03,
               .decay = 0.045});
    return Effect(kThud, track);
}

std::shared_ptr<const AudioClip> ClipSynth::Completion() {
    Track track(kEffectSampleRate, 0.85);
    const int notes[] = {72, 76, 79, 84}; // C, E, G, C: a major chord rising an octave
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const double duration = last ? 0.5 : 0.12;
        const double start = 0.1 * i;
        track.Add({.start = start,
                   .duration = duration,
                   .frequency = MidiToHz(notes[i]),
                   .amplitude = 0.45,
                   .wave = Wave::Triangle,
                   .release = last ? 0.2 : 0.03,
                   .decay = last ? 0.35 : 0.0});
        track.Add({.start = start,
                   .duration = duration,
                   .frequency = MidiToHz(notes[i] + 12),
                   .amplitude = 0.15,
                   .release = last ? 0.2 : 0.03,
                   .decay = last ? 0.25 : 0.0});
    }
    return Effect(kCompletion, track);
}

std::shared_ptr<const AudioClip> ClipSynth::Failure() {
    Track track(kEffectSampleRate, 1.65);
    const int notes[] = {67, 66, 65}; // G, F#, F: stepping down
    for (int i = 0; i < 3; ++i) {
        track.Add({.start = 0.3 * i,
                   .duration = 0.28,
                   .frequency = MidiToHz(notes[i]),
                   .amplitude = 0.4,
                   .wave = Wave::Square,
                   .attack = 0.01,
                   .release = 0.06});
    }
    track.Add({.start = 0.9,
               .duration = 0.75,
               .frequency = MidiToHz(64),
               .endFrequency = MidiToHz(62),
               .amplitude = 0.4,
               .wave = Wave::Square,
               .attack = 0.01,
               .release = 0.3,
               .vibrato = 0.012});
    return Effect(kFailure, track);
}

std::shared_ptr<const AudioClip> ClipSynth::Coin() {
    Track track(kEffectSampleRate, 0.42);
    track.Add({.duration = 0.07,
               .frequency = MidiToHz(83),
               .amplitude = 0.35,
               .wave = Wave::Square,
               .attack = 0.002,
               .release = 0.005});
    track.Add({.start = 0.07,
               .duration = 0.35,
               .frequency = MidiToHz(88),
               .amplitude = 0.35,
               .wave = Wave::Square,
               .attack = 0.002,
               .release = 0.1,
               .decay = 0.12});
    return Effect(kCoin, track);
}

std::shared_ptr<const AudioClip> ClipSynth::TaskDone() {
    Track track(kEffectSampleRate, 0.6);
    const int notes[] = {79, 86}; // G and the D above: an open, bright fifth
    for (int i = 0; i < 2; ++i) {
        const double start = 0.09 * i;
        const double duration = 0.6 - start;
        track.Add({.start = start,
                   .duration = duration,
                   .frequency = MidiToHz(notes[i]),
                   .amplitude = 0.4,
                   .attack = 0.002,
                   .release = 0.1,
                   .decay = 0.15});
        track.Add({.start = start,
                   .duration = duration,
                   .frequency = 2.0 * MidiToHz(notes[i]),
                   .amplitude = 0.12,
                   .attack = 0.002,
                   .release = 0.1,
                   .decay = 0.08});
    }
    return Effect(kTaskDone, track);
}

std::shared_ptr<const AudioClip> ClipSynth::CookingTimer() {
    Track track(kEffectSampleRate, 6.0);
    Noise noise(0x71CCu);
    for (int i = 0; i < 12; ++i) {
        const double start = 0.5 * i;
        track.Add({.start = start,
                   .duration = 0.02,
                   .frequency = i % 2 == 0 ? 2600.0 : 2000.0,
                   .amplitude = 0.6,
                   .attack = 0.0005,
                   .release = 0.004,
                   .decay = 0.006});
        track.AddNoise(start, 0.008, 0.25, 0.002, 0.9, noise);
    }
    return Effect(kCookingTimer, track);
}

std::shared_ptr<const AudioClip> ClipSynth::Typing() {
    constexpr double kLength = 1.2;
    Track track(kEffectSampleRate, kLength);
    Noise noise(0x7E9Eu);
    for (double start = 0.0; start + 0.03 < kLength; start += noise.Between(0.07, 0.16)) {
        const double loudness = noise.Between(0.6, 1.0);
        track.Add({.start = start,
                   .duration = 0.025,
                   .frequency = noise.Between(1200.0, 1800.0),
                   .amplitude = 0.4 * loudness,
                   .attack = 0.0005,
                   .release = 0.004,
                   .decay = 0.006});
        track.AddNoise(start, 0.015, 0.5 * loudness, 0.003, 0.7, noise);
    }
    return Effect(kTyping, track);
}

std::shared_ptr<const AudioClip> ClipSynth::MenuMusic() {
    // 100 beats a minute makes a beat exactly 13230 samples, so the loop is a whole number of samples.
    constexpr double kBeat = 60.0 / 100.0;
    Track track(kMusicSampleRate, 16 * kBeat);
    const std::vector<Step> melody = {
        {76, 1},   {79, 1},   {84, 1.5}, {83, 0.5}, // C
        {81, 1},   {76, 1},   {72, 2},              // A minor
        {77, 1},   {81, 1},   {84, 1},   {81, 1},   // F
        {79, 1.5}, {77, 0.5}, {74, 2},              // G, leading back to the first bar
    };
    AddLine(track, melody, kBeat,
            {.amplitude = 0.35, .wave = Wave::Triangle, .attack = 0.02, .release = 0.08, .decay = 0.9});
    AddLine(track, BassLine({48, 45, 41, 43}, false), kBeat,
            {.amplitude = 0.3, .wave = Wave::Bass, .attack = 0.02, .release = 0.1, .decay = 1.2});
    return Music(kMenuMusic, track);
}

std::shared_ptr<const AudioClip> ClipSynth::GameMusic() {
    // 140 beats a minute: a beat is exactly 9450 samples.
    constexpr double kBeat = 60.0 / 140.0;
    constexpr int kBars = 8;
    Track track(kMusicSampleRate, 4 * kBars * kBeat);
    const std::vector<Step> melody = {
        {72, 0.5}, {76, 0.5}, {79, 0.5}, {76, 0.5}, {84, 1}, {79, 1}, // C
        {77, 0.5}, {81, 0.5}, {84, 0.5}, {81, 0.5}, {77, 1}, {72, 1}, // F
        {74, 0.5}, {79, 0.5}, {83, 0.5}, {79, 0.5}, {86, 1}, {83, 1}, // G
        {84, 1.5}, {79, 0.5}, {76, 1},   {-1, 1},                     // C
        {76, 0.5}, {81, 0.5}, {84, 0.5}, {81, 0.5}, {76, 1}, {72, 1}, // A minor
        {77, 0.5}, {81, 0.5}, {84, 0.5}, {86, 0.5}, {84, 1}, {81, 1}, // F
        {79, 0.5}, {83, 0.5}, {86, 0.5}, {83, 0.5}, {79, 1}, {77, 1}, // G
        {74, 1},   {79, 1},   {71, 1},   {-1, 1},                     // G, leading back to C
    };
    AddLine(track, melody, kBeat,
            {.amplitude = 0.22, .wave = Wave::Square, .attack = 0.005, .release = 0.04, .decay = 0.4});
    AddLine(track, BassLine({48, 41, 43, 48, 45, 41, 43, 43}, true), kBeat,
            {.amplitude = 0.32, .wave = Wave::Bass, .attack = 0.005, .release = 0.05, .decay = 0.5});
    Noise noise(0x6A3Eu);
    for (int beat = 0; beat < 4 * kBars; ++beat) {
        track.AddNoise((beat + 0.5) * kBeat, 0.03, 0.08, 0.008, 0.95, noise);
    }
    return Music(kGameMusic, track);
}
