/*
 * Builds the game's clips by laying synthesised notes and noise bursts over each other on a Track
 * and turning the finished track into a clip with a given peak. Make picks the builder for a name,
 * and Book hands the names, the build's source hash and Make to the clip cache. A builder that
 * needs noise creates its own generator from a fixed seed, so a clip does not depend on which
 * clips were built before it. Within a builder the order of the calls that draw from that
 * generator is part of the sound.
 */
#include "audio/GameSounds.h"

#include <string>

#include "platform/Log.h"
#include "platform/audio/Synth.h"

#ifndef FE_GAME_SOUNDS_SOURCE_HASH
#error "the build defines FE_GAME_SOUNDS_SOURCE_HASH from the sounds' and the synthesiser's source"
#endif

namespace {

using synth::MidiToHz;
using synth::Noise;
using synth::Note;
using synth::Step;
using synth::Track;
using synth::Wave;

// The amplitudes in a builder set the balance between its layers; the level of the finished clip
// comes from the peak passed here.
std::shared_ptr<const AudioClip> Effect(std::string_view name, const Track& track) {
    return synth::FloatClip(name, track, GameSounds::kEffectPeak);
}

// Two bytes a sample matter at this length: the in-game loop has 32 beats of 9450 samples, 302400
// in all, which takes 604800 bytes here and would take twice that as floats.
std::shared_ptr<const AudioClip> Music(std::string_view name, const Track& track) {
    return synth::Int16Clip(name, track, GameSounds::kMusicPeak);
}

} // namespace

const ClipBook& GameSounds::Book() {
    // A function-local static is built once, on the first call, even when several threads arrive
    // together.
    static const ClipBook book{kNames, FE_GAME_SOUNDS_SOURCE_HASH, &GameSounds::Make};
    return book;
}

// This chain and kNames must be kept in step: a name added to the array without a branch here ends
// at the error line and yields nullptr. The comparison is by content and case, so "click" does not
// find "Click".
std::shared_ptr<const AudioClip> GameSounds::Make(std::string_view name) {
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
    Log::Error("GameSounds: no clip named \"" + std::string(name) + "\"");
    return nullptr;
}

// The noise covers the first 12 ms of the 30 ms tone, which gives the tick a rough start and a
// purer tail.
std::shared_ptr<const AudioClip> GameSounds::Click() {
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

std::shared_ptr<const AudioClip> GameSounds::Bite() {
    Track track(kEffectSampleRate, 0.2);
    Noise noise(0xB17Eu);
    // The crunches run from 0 to 0.08 s and from 0.09 to 0.17 s, so a 10 ms gap separates them and
    // both fit in the 0.2 s track. They share one generator, so the second goes on in the noise
    // sequence where the first stopped.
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

std::shared_ptr<const AudioClip> GameSounds::Swing() {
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

std::shared_ptr<const AudioClip> GameSounds::Thud() {
    Track track(kEffectSampleRate, 0.18);
    Noise noise(0x7D0Du);
    // The noise is the contact and lasts 70 ms; the tone below it slides from 150 to 55 Hz over
    // the whole 180 ms.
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

std::shared_ptr<const AudioClip> GameSounds::Completion() {
    Track track(kEffectSampleRate, 0.85);
    const int notes[] = {72, 76, 79, 84}; // C, E, G, C: a major chord rising an octave
    // Notes start 0.1 s apart and the first three last 0.12 s, so each runs 20 ms into its
    // successor and the phrase has no holes. The last starts at 0.3 s and ends at 0.8 s, inside
    // the 0.85 s track.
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
        // The same note twelve semitones up, at a third of the level, brightens the tone.
        track.Add({.start = start,
                   .duration = duration,
                   .frequency = MidiToHz(notes[i] + 12),
                   .amplitude = 0.15,
                   .release = last ? 0.2 : 0.03,
                   .decay = last ? 0.25 : 0.0});
    }
    return Effect(kCompletion, track);
}

std::shared_ptr<const AudioClip> GameSounds::Failure() {
    Track track(kEffectSampleRate, 1.65);
    const int notes[] = {67, 66, 65}; // G, F#, F: stepping down
    // Starts at 0, 0.3 and 0.6 s with a length of 0.28 s leave 20 ms of silence after each step,
    // so the notes stay separate.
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

std::shared_ptr<const AudioClip> GameSounds::Coin() {
    Track track(kEffectSampleRate, 0.42);
    track.Add({.duration = 0.07,
               .frequency = MidiToHz(83),
               .amplitude = 0.35,
               .wave = Wave::Square,
               .attack = 0.002,
               .release = 0.005});
    // Starts at the moment the first note ends, five semitones higher, and fills the rest of the
    // track: 0.07 + 0.35 = 0.42 s. The short attack and release on both sides of the join keep it
    // from clicking.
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

std::shared_ptr<const AudioClip> GameSounds::TaskDone() {
    Track track(kEffectSampleRate, 0.6);
    const int notes[] = {79, 86}; // G and the D above: an open, bright fifth
    for (int i = 0; i < 2; ++i) {
        const double start = 0.09 * i;
        // Both notes ring until the track ends: the first lasts 0.6 s, the second starts at 0.09 s
        // and lasts 0.51 s.
        const double duration = 0.6 - start;
        track.Add({.start = start,
                   .duration = duration,
                   .frequency = MidiToHz(notes[i]),
                   .amplitude = 0.4,
                   .attack = 0.002,
                   .release = 0.1,
                   .decay = 0.15});
        // Doubling the frequency gives the octave above, as adding 12 to the note number does in
        // Completion.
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

std::shared_ptr<const AudioClip> GameSounds::CookingTimer() {
    Track track(kEffectSampleRate, 6.0);
    Noise noise(0x71CCu);
    // Twelve ticks of 0.5 s make up the 6 s track, so the count and the length must change
    // together. The last tick starts at 5.5 s, and the silence after it keeps the half-second
    // spacing when the clip loops. The count must stay even: the clip then ends on the lower pitch
    // and wraps to the higher one.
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

std::shared_ptr<const AudioClip> GameSounds::Typing() {
    constexpr double kLength = 1.2;
    Track track(kEffectSampleRate, kLength);
    Noise noise(0x7E9Eu);
    // The margin of 0.03 s leaves room for a 0.025 s key before the end: the last one starts
    // before 1.17 s. With gaps of 0.07 to 0.16 s, between 8 and 17 keys fit.
    for (double start = 0.0; start + 0.03 < kLength; start += noise.Between(0.07, 0.16)) {
        // One draw scales both the tone and the noise of a key, so they grow louder together.
        // Loudness, pitch, noise and the next gap come from the same generator in this order;
        // moving or adding a draw changes the keys that follow.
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

std::shared_ptr<const AudioClip> GameSounds::MenuMusic() {
    // 100 beats a minute makes a beat exactly 13230 samples, so the loop is a whole number of samples.
    constexpr double kBeat = 60.0 / 100.0;
    Track track(kMusicSampleRate, 16 * kBeat);
    // A step is a note number and a length in beats. Each row is one bar and must add up to 4
    // beats, as 1 + 1 + 1.5 + 0.5 does in the first, so that the melody fills the 16 beats of the
    // track and stays level with the bass.
    const std::vector<Step> melody = {
        {76, 1},   {79, 1},   {84, 1.5}, {83, 0.5}, // C
        {81, 1},   {76, 1},   {72, 2},              // A minor
        {77, 1},   {81, 1},   {84, 1},   {81, 1},   // F
        {79, 1.5}, {77, 0.5}, {74, 2},              // G, leading back to the first bar
    };
    synth::AddLine(
        track, melody, kBeat,
        {.amplitude = 0.35, .wave = Wave::Triangle, .attack = 0.02, .release = 0.08, .decay = 0.9});
    // One root for each bar, C, A, F and G, matching the chords beside the melody rows.
    synth::AddLine(track, synth::BassLine({48, 45, 41, 43}, false), kBeat,
                   {.amplitude = 0.3, .wave = Wave::Bass, .attack = 0.02, .release = 0.1, .decay = 1.2});
    return Music(kMenuMusic, track);
}

std::shared_ptr<const AudioClip> GameSounds::GameMusic() {
    // 140 beats a minute: a beat is exactly 9450 samples.
    constexpr double kBeat = 60.0 / 140.0;
    constexpr int kBars = 8;
    Track track(kMusicSampleRate, 4 * kBars * kBeat);
    // Eight rows of 4 beats fill the 32 beats of the track. The steps with note -1 count towards
    // their bar too: the fourth is 1.5 + 0.5 + 1 + 1.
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
    synth::AddLine(track, melody, kBeat,
                   {.amplitude = 0.22, .wave = Wave::Square, .attack = 0.005, .release = 0.04, .decay = 0.4});
    synth::AddLine(track, synth::BassLine({48, 41, 43, 48, 45, 41, 43, 43}, true), kBeat,
                   {.amplitude = 0.32, .wave = Wave::Bass, .attack = 0.005, .release = 0.05, .decay = 0.5});
    Noise noise(0x6A3Eu);
    // The ticks fall halfway between beats. The first comes at about 0.21 s and the last at 31.5
    // beats, which is 13.5 s; it is over well before the loop wraps at about 13.7 s.
    for (int beat = 0; beat < 4 * kBars; ++beat) {
        track.AddNoise((beat + 0.5) * kBeat, 0.03, 0.08, 0.008, 0.95, noise);
    }
    return Music(kGameMusic, track);
}
