/*
 * Starts, stops and adjusts the voices of one scene object: one for its current clip and a list of
 * one-shots. Voice ids belong to the device that gave them. Starting a sound therefore goes
 * through Device, which drops ids when the installed device has changed, and work on existing
 * voices goes through VoiceDevice, which gives nullptr in that case.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"

// The device, voice and one-shots keep their defaults: with shared ids, a copy could stop the
// sound of the original.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), playOnStart(other.playOnStart), m_clip(other.m_clip), m_volume(other.m_volume),
      m_loop(other.m_loop) {}

AudioDevice* AudioSource::Device() {
    AudioDevice* device = Services::Get<AudioDevice>();
    if (!device && !m_warnedNoDevice) {
        m_warnedNoDevice = true;
        Log::Warning("AudioSource on \"" + object().name() + "\": no audio device, nothing plays");
    }
    // An old id could name an unrelated voice on the new device, so the ids go before anything
    // uses them.
    if (device != m_device) {
        m_device = device;
        m_voice = kNoVoice;
        m_oneShots.clear();
    }
    return device;
}

AudioDevice* AudioSource::VoiceDevice() const {
    // m_device may outlive what it points to, so it is only compared here and handed out when it
    // is still the installed device.
    return m_device && m_device == Services::Get<AudioDevice>() ? m_device : nullptr;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    StopClip();
    m_clip = std::move(clip);
}

void AudioSource::Play() {
    if (!m_clip || !IsRunning()) {
        return;
    }
    AudioDevice* device = Device();
    if (!device) {
        return;
    }
    // Stopped before m_voice is overwritten, or the old voice would play on with no id left to
    // reach it.
    device->Stop(m_voice);
    m_voice = device->Play(m_clip, m_volume, m_loop);
}

void AudioSource::Stop() {
    StopAll();
}

void AudioSource::PlayOver(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource on \"" + object().name() + "\": PlayOver without a clip");
        return;
    }
    if (!IsRunning()) {
        return;
    }
    AudioDevice* device = Device();
    if (!device) {
        return;
    }
    // Keeps the list from growing with every one-shot ever played.
    ForgetEndedOneShots(*device);
    const float scale = AudioDevice::ClampVolume(volumeScale);
    const VoiceId voice = device->Play(std::move(clip), m_volume * scale, false);
    if (voice != kNoVoice) {
        // The scale is stored rather than the product so that SetVolume can work out the volume
        // anew: scale 0.5 plays at 0.4 under volume 0.8, and at 0.25 once the volume is 0.5.
        m_oneShots.push_back({voice, scale});
    }
}

bool AudioSource::IsPlaying() const {
    AudioDevice* device = VoiceDevice();
    return device && device->IsPlaying(m_voice);
}

double AudioSource::time() const {
    AudioDevice* device = VoiceDevice();
    return device ? device->PlaybackPosition(m_voice) : 0.0;
}

void AudioSource::SetVolume(float volume) {
    m_volume = AudioDevice::ClampVolume(volume);
    if (AudioDevice* device = VoiceDevice()) {
        device->SetVolume(m_voice, m_volume);
        for (const OneShot& shot : m_oneShots) {
            device->SetVolume(shot.voice, m_volume * shot.scale);
        }
    }
}

void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
    if (AudioDevice* device = VoiceDevice()) {
        device->SetLoop(m_voice, loop);
    }
}

void AudioSource::OnEnable() {
    if (playOnStart) {
        Play();
    }
}

void AudioSource::OnDisable() {
    StopAll();
}

void AudioSource::StopClip() {
    if (AudioDevice* device = VoiceDevice()) {
        device->Stop(m_voice);
    }
    m_voice = kNoVoice;
}

// The ids are cleared even when their device has been replaced and nothing can be stopped.
void AudioSource::StopAll() {
    if (AudioDevice* device = VoiceDevice()) {
        for (const OneShot& shot : m_oneShots) {
            device->Stop(shot.voice);
        }
    }
    m_oneShots.clear();
    StopClip();
}

void AudioSource::ForgetEndedOneShots(AudioDevice& device) {
    std::erase_if(m_oneShots, [&device](const OneShot& shot) { return !device.IsPlaying(shot.voice); });
}
