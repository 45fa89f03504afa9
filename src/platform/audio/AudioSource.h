#pragma once

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

// Plays clips from a scene object through the AudioDevice installed in Services. A source has one current
// clip, played by Play from its beginning (and again from its beginning by the next Play), and any number
// of one-shots played over it by PlayOver. Sound runs on real time: pausing the game does not pause it.
//
// - Only while the source is enabled and its object active in the hierarchy does it make sound: Play and
//   PlayOver do nothing otherwise, and disabling the source, deactivating its object or destroying
//   either stops everything it plays, one-shots included. Enabling it again starts the clip only when
//   playOnStart is set.
// - IsPlaying() is about the current clip only: it turns false when the clip ends (unless it loops), on
//   Stop, on SetClip and when the source is switched off; one-shots do not count.
// - Without an installed device the source logs one line, once, and stays silent and not playing.
//
// Main thread only. Copies (templates instantiated with their object) take the settings, not the sound.
class AudioSource : public Component {
public:
    // Play the clip when the source is enabled (with its object active), each time that happens.
    bool playOnStart = false;

    AudioSource() = default;
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = delete;

    const std::shared_ptr<const AudioClip>& clip() const { return m_clip; }
    // Puts a clip (or none) on the source. This stops the current clip even when the same clip is put on
    // again, so IsPlaying() is false until the next Play; one-shots go on.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    // Starts the current clip from its beginning, cutting off the previous play of it; one-shots go on.
    // Nothing happens without a clip or while the source is switched off.
    void Play();
    // Stops the current clip and every one-shot.
    void Stop();
    // Plays `clip` once over whatever the source plays, at volume() * volumeScale, without touching the
    // current clip or IsPlaying(). A missing clip logs a line.
    void PlayOver(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    bool IsPlaying() const;
    // Seconds into the current clip; 0 when it is not playing.
    double time() const;

    float volume() const { return m_volume; }
    // In [0, 1] (clamped; not a number counts as 0), at once, for the clip and the one-shots.
    void SetVolume(float volume);
    bool loop() const { return m_loop; }
    // At once: a playing clip that stops looping ends at the end of its current pass.
    void SetLoop(bool loop);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };

    // The installed device, or nullptr with the once-only log line.
    AudioDevice* Device();
    // The device the voices were started on, if it is still the installed one; voices of a device that
    // was replaced are forgotten, never touched.
    AudioDevice* VoiceDevice() const;
    void StopClip();
    void StopAll();
    void ForgetEndedOneShots(AudioDevice& device);

    std::shared_ptr<const AudioClip> m_clip;
    float m_volume = 1.0f;
    bool m_loop = false;
    AudioDevice* m_device = nullptr;
    VoiceId m_voice = kNoVoice;
    std::vector<OneShot> m_oneShots;
    bool m_warnedNoDevice = false;
};
