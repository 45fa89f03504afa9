#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

// Identifies one voice of a device: one playback of one clip. Ids are never reused by a device, so an id
// whose voice has ended simply reads as not playing. kNoVoice is never a live voice.
using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

// The sound output a backend implements, installed as Services::Install<AudioDevice>. Game code does not
// call it directly: it goes through AudioSource components, which own their voices.
//
// A voice plays from the start of its clip when started and then advances with real time, not scaled
// time: pausing the game (time scale 0) does not pause or slow sound. A voice that does not loop ends by
// itself when the clip's end is reached; a looping voice wraps to the start and plays until stopped. Any
// number of voices may play at once, one-shots over a source's current clip among them.
//
// Main thread only. The device keeps every playing clip alive until its voice ends; stopping a voice or
// changing an ended or unknown voice is harmless and does nothing.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts `clip` from its beginning at `volume` (clamped to [0, 1]; not a number counts as 0). Gives
    // kNoVoice, with a log line, for a missing or empty clip.
    virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Volume as for Play; takes effect at once.
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Turning looping off lets the voice end at the clip's end of the pass it is in.
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip, in [0, clip length); 0 for a voice that is not playing.
    virtual double PlaybackPosition(VoiceId voice) const = 0;

    // The volume rule of every device and source: [0, 1], and a volume that is not a number is silence
    // rather than something a mixer could turn into noise.
    static float ClampVolume(float volume) {
        return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    }
};
