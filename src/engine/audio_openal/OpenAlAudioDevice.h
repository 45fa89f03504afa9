#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FrameSystem.h"
#include "platform/audio/AudioDevice.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

// The sound device of the window build, on OpenAL Soft. Each voice is one OpenAL source playing its
// clip's buffer, not placed in space (the game's sounds are music and interface effects); buffers are
// made once per clip and kept while the clip lives or a voice plays it. OpenAL mixes on its own thread
// in real time, so voices advance with the wall clock and are not paused by time scale 0.
//
// Open() takes the system's default output; OpenLoopback() a device that plays nowhere and mixes only
// when RenderFloat is called (for tests). Both give nullptr, after one log line, when no device can be
// had: the caller then runs silent. Register the device as a FrameSystem so that ended voices are
// collected each frame. Main thread only; one device per process is the expected use (it makes its
// context current).
class OpenAlAudioDevice final : public AudioDevice, public FrameSystem {
public:
    static std::unique_ptr<OpenAlAudioDevice> Open();
    // A stereo float loopback device at `sampleRate` frames per second.
    static std::unique_ptr<OpenAlAudioDevice> OpenLoopback(int sampleRate);
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    double PlaybackPosition(VoiceId voice) const override;

    void BeginFrame(double realTime) override;
    void EndFrame(float frameStep) override;

    // Loopback devices only: mixes the next `frames` stereo frames (interleaved left, right) of every
    // playing voice. Empty on a device that is not a loopback one.
    std::vector<float> RenderFloat(int frames);
    bool loopback() const { return m_loopback; }
    const std::string& deviceName() const { return m_deviceName; }
    std::size_t voiceCount() const { return m_voices.size(); }
    std::size_t bufferCount() const { return m_buffers.size(); }

private:
    struct Voice {
        unsigned source = 0;
        std::shared_ptr<const AudioClip> clip;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned id = 0;
    };

    OpenAlAudioDevice(ALCdevice_struct* device, ALCcontext_struct* context, bool loopback, std::string name);
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    const Voice* Find(VoiceId voice) const;
    void Collect();

    ALCdevice_struct* m_device = nullptr;
    ALCcontext_struct* m_context = nullptr;
    bool m_loopback = false;
    std::string m_deviceName;
    void* m_renderSamples = nullptr; // alcRenderSamplesSOFT
    std::map<VoiceId, Voice> m_voices;
    std::map<const AudioClip*, Buffer> m_buffers;
    VoiceId m_nextVoice = 1;
};
