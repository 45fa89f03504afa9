#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FrameSystem.h"
#include "platform/audio/AudioDevice.h"

// The audio device of the headless build: no sound reaches a speaker, but every voice runs on the host's
// real-time clock exactly as a sound card would play it, and every voice started is recorded for tests.
//
// Clock: the device's time is the `realTime` of the current frame's BeginFrame, the host's unscaled
// clock. It does not use EndFrame's frameStep, which is scaled game time: sound keeps playing while the game
// is paused at time scale 0. A voice started during a frame starts at that frame's time; it has ended from
// the first frame whose time is at least the clip's length later, and already reads as not playing in
// that frame's updates, so a source that restarts an ended clip does so without a gap. Ended voices are
// collected (and their record closed) at BeginFrame and EndFrame.
//
// The clock only moves forward, so one device serves one runtime (a new host starts its clock at 0 again
// and needs a new device). Register it with the runtime as a FrameSystem and install it as
// Services::Install<AudioDevice>. Main thread only.
class HeadlessAudioDevice final : public AudioDevice, public FrameSystem {
public:
    // One voice as it was started; endTime is filled in when it ends (by Stop or by reaching its end).
    struct PlayRecord {
        VoiceId voice = kNoVoice;
        std::string clip;
        float volume = 0.0f; // at the start; Volume(voice) gives the current one
        bool loop = false;
        double startTime = 0.0;
        std::optional<double> endTime;
        bool stopped = false; // ended by Stop rather than by playing to its end
    };

    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    double PlaybackPosition(VoiceId voice) const override;

    void BeginFrame(double realTime) override;
    void EndFrame(float frameStep) override;

    // The device's current time: the real time of the latest BeginFrame (0 before the first).
    double now() const { return m_now; }
    // Current volume of a playing voice; 0 for one that is not playing.
    float Volume(VoiceId voice) const;
    // Voices playing now, oldest first.
    std::vector<VoiceId> PlayingVoices() const;
    // The clips of PlayingVoices(), in the same order: what a listener would hear now.
    std::vector<std::string> PlayingClipNames() const;
    // Every voice started since creation or the last ClearRecord, oldest first.
    const std::vector<PlayRecord>& Played() const { return m_played; }
    // Forgets the record; playing voices go on but are no longer recorded when they end.
    void ClearRecord();

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume = 0.0f;
        bool loop = false;
        double startTime = 0.0;
        std::optional<std::size_t> record;
    };

    bool Ended(const Voice& voice) const;
    void CollectEnded();
    void Close(const Voice& voice, bool stopped);

    std::map<VoiceId, Voice> m_voices;
    std::vector<PlayRecord> m_played;
    VoiceId m_nextVoice = 1;
    double m_now = 0.0;
};
