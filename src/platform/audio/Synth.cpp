/*
 * Builds sounds by summing notes, noise bursts and swells into one buffer of doubles, then scaling
 * the finished mix to a chosen peak. Because each addition only sums, amplitudes matter relative
 * to one another and the buffer may pass 1.0 until Normalised sets the gain. AddLine and BassLine
 * turn step lists into notes for a Track, while FloatClip and Int16Clip normalise it and pass the
 * samples to AudioClip. A Noise shared between calls advances with each sample drawn, so
 * reordering noise calls changes the sound.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace synth {

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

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
        // The sum is not held to 1: at s = 1, sin3 is -1 and sin5 is 1, giving 1 + 1/9 + 1/25,
        // about 1.15.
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

// exp(-t / decay) sample by sample, by one multiplication each instead of an exponential.
class Decay {
public:
    // The step is the ratio between neighbouring samples: a decay of 0.5 s at 22050 Hz gives
    // exp(-1/11025), about 0.99991. A decay of 0 gives a step of 1, which holds the level and
    // avoids dividing by zero.
    Decay(const Note& note, int rate)
        : m_step(note.decay > 0.0 ? std::exp(-1.0 / (note.decay * rate)) : 1.0) {}
    // Returns the value before stepping, so the first call gives 1 for t = 0. Call it exactly once
    // per sample, or the decay drifts from t.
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
double Envelope(const Note& note, double t, double decayed) {
    double env = decayed;
    if (note.attack > 0.0) {
        // Attack and release multiply, so a note shorter than the two together never reaches full
        // level. With an attack of 0.02 s, t = 0.005 gives 0.25.
        env *= std::min(1.0, t / note.attack);
    }
    if (note.release > 0.0) {
        env *= std::clamp((note.duration - t) / note.release, 0.0, 1.0);
    }
    return env;
}

} // namespace

double MidiToHz(int note) {
    // Note 69 is 440 Hz and 12 steps double it, so 81 gives 880 Hz. Dividing by 12.0 keeps the
    // fraction that an integer division would drop.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// The length is fixed here, rounded to the nearest sample; later additions never grow the buffer.
Track::Track(int sampleRate, double seconds)
    : m_rate(sampleRate), m_samples(static_cast<std::size_t>(std::llround(seconds * sampleRate)), 0.0) {}

void Track::Add(const Note& note) {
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
        // A note running past the end of the track is cut there.
        for (std::size_t i = 0; i < count && first + i < m_samples.size(); ++i) {
            const double t = static_cast<double>(i) / m_rate;
            m_samples[first + i] +=
                note.amplitude * Envelope(note, t, decay.Next()) * WaveAt(note.wave, s, c);
            // Both new values need the old sine, so it is kept until the cosine has been updated.
            const double next = s * stepCos + c * stepSin;
            c = c * stepCos - s * stepSin;
            s = next;
        }
        return;
    }
    // Phase is accumulated rather than computed as frequency times t, so the wave stays continuous
    // while its pitch moves.
    double phase = 0.0;
    for (std::size_t i = 0; i < count && first + i < m_samples.size(); ++i) {
        const double t = static_cast<double>(i) / m_rate;
        double frequency = note.frequency;
        if (note.endFrequency > 0.0) {
            // A glide from 320 to 110 Hz is at 215 Hz halfway through. A zero duration never
            // divides here, since count is then 0.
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

void Track::AddNoise(double start, double duration, double amplitude, double decay, double smooth,
                     Noise& noise) {
    const auto first = static_cast<std::size_t>(std::llround(start * m_rate));
    const auto count = static_cast<std::size_t>(std::llround(duration * m_rate));
    // Only the envelope fields of this note are used; its pitch and wave play no part.
    Note shape;
    shape.duration = duration;
    shape.attack = 0.0005;
    // Capping the release at half the duration keeps short bursts from fading throughout: 0.008 s
    // gets a release of 0.004 s.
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

void Track::AddSwell(double start, double duration, double amplitude, double smooth, Noise& noise) {
    const auto first = static_cast<std::size_t>(std::llround(start * m_rate));
    const auto count = static_cast<std::size_t>(std::llround(duration * m_rate));
    double filtered = 0.0;
    for (std::size_t i = 0; i < count && first + i < m_samples.size(); ++i) {
        const double along = static_cast<double>(i) / static_cast<double>(count);
        // Half a turn over the whole duration: squared, it is 0.5 a quarter of the way in and 1 at
        // the middle.
        const double swell = std::sin(kTwoPi * 0.5 * along);
        filtered += smooth * (noise.Next() - filtered);
        m_samples[first + i] += amplitude * swell * swell * filtered;
    }
}

std::vector<float> Track::Normalised(float peak) const {
    double loudest = 0.0;
    for (double s : m_samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    // One gain for the whole track keeps the balance between notes, so a louder note added
    // anywhere lowers the rest. A silent track stays at zero instead of dividing by zero.
    const double gain = loudest > 0.0 ? peak / loudest : 0.0;
    std::vector<float> out(m_samples.size());
    std::transform(m_samples.begin(), m_samples.end(), out.begin(),
                   [gain](double s) { return static_cast<float>(s * gain); });
    return out;
}

void AddLine(Track& track, const std::vector<Step>& steps, double beatSeconds, Note voice) {
    double beat = 0.0;
    for (const Step& step : steps) {
        if (step.note >= 0) {
            // Each note starts from a fresh copy of the voice; only start, duration and frequency
            // are replaced.
            Note note = voice;
            note.start = beat * beatSeconds;
            note.duration = step.beats * beatSeconds;
            note.frequency = MidiToHz(step.note);
            track.Add(note);
        }
        // Rests advance the beat too, so later notes keep their place.
        beat += step.beats;
    }
}

std::vector<Step> BassLine(const std::vector<int>& roots, bool everyBeat) {
    std::vector<Step> steps;
    for (int root : roots) {
        if (everyBeat) {
            // Seven semitones above the root is the fifth: 48 pairs with 55. Both branches fill
            // four beats per root, so they stay aligned with the same melody.
            steps.insert(steps.end(), {{root, 1}, {root + 7, 1}, {root, 1}, {root + 7, 1}});
        } else {
            steps.insert(steps.end(), {{root, 2}, {root + 7, 2}});
        }
    }
    return steps;
}

std::shared_ptr<const AudioClip> FloatClip(std::string_view name, const Track& track, float peak) {
    return AudioClip::FromFloat(std::string(name), 1, track.rate(), track.Normalised(peak));
}

std::shared_ptr<const AudioClip> Int16Clip(std::string_view name, const Track& track, float peak) {
    const std::vector<float> samples = track.Normalised(peak);
    std::vector<std::int16_t> pcm(samples.size());
    // The peak must not exceed 1, or the rounded value would not fit 16 bits; 1.0 becomes 32767
    // and -1.0 becomes -32767.
    std::transform(samples.begin(), samples.end(), pcm.begin(),
                   [](float s) { return static_cast<std::int16_t>(std::lround(s * 32767.0f)); });
    return AudioClip::FromInt16(std::string(name), 1, track.rate(), std::move(pcm));
}

} // namespace synth
