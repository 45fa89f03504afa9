#include "engine/audio/HeadlessAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace {

// Host clocks add up float frame times, so a clip of 0.1 s at 60 frames a second may be found to have
// played 0.0999999 s after six frames. The same microsecond of slack as the runtime's waits makes it end on
// that sixth frame, the frame a wait of the clip's length would end on.
constexpr double kEndTolerance = 1e-6;

} // namespace

VoiceId HeadlessAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (!clip) {
        Log::Warning("HeadlessAudioDevice: no clip to play");
        return kNoVoice;
    }
    if (clip->frameNumber() == 0) {
        Log::Warning("HeadlessAudioDevice: clip \"" + clip->name() + "\" is empty, nothing to play");
        return kNoVoice;
    }
    const VoiceId id = m_nextVoice++;
    Voice voice{std::move(clip), ClampVolume(volume), loop, m_now, m_played.size()};
    m_played.push_back({id, voice.clip->name(), voice.volume, loop, m_now, std::nullopt, false});
    m_voices.emplace(id, std::move(voice));
    return id;
}

void HeadlessAudioDevice::Stop(VoiceId voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) {
        return;
    }
    // A voice past its end that has not been collected yet ended by itself, not by this call.
    Close(it->second, !Ended(it->second));
    m_voices.erase(it);
}

void HeadlessAudioDevice::SetVolume(VoiceId voice, float volume) {
    auto it = m_voices.find(voice);
    if (it != m_voices.end()) {
        it->second.volume = ClampVolume(volume);
    }
}

void HeadlessAudioDevice::SetLoop(VoiceId voice, bool loop) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end() || it->second.loop == loop || Ended(it->second)) {
        return;
    }
    Voice& v = it->second;
    if (!loop) {
        // Keep the position in the current pass: the voice now ends where this pass ends.
        const double length = v.clip->length();
        v.startTime = m_now - std::fmod(m_now - v.startTime, length);
    }
    v.loop = loop;
}

bool HeadlessAudioDevice::IsPlaying(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it != m_voices.end() && !Ended(it->second);
}

double HeadlessAudioDevice::PlaybackPosition(VoiceId voice) const {
    auto it = m_voices.find(voice);
    if (it == m_voices.end() || Ended(it->second)) {
        return 0.0;
    }
    const double elapsed = m_now - it->second.startTime;
    return it->second.loop ? std::fmod(elapsed, it->second.clip->length()) : elapsed;
}

float HeadlessAudioDevice::Volume(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() || Ended(it->second) ? 0.0f : it->second.volume;
}

std::vector<VoiceId> HeadlessAudioDevice::PlayingVoices() const {
    std::vector<VoiceId> playing;
    for (const auto& [id, voice] : m_voices) {
        if (!Ended(voice)) {
            playing.push_back(id);
        }
    }
    return playing;
}

std::vector<std::string> HeadlessAudioDevice::PlayingClipNames() const {
    std::vector<std::string> names;
    for (const VoiceId voice : PlayingVoices()) {
        names.push_back(m_voices.at(voice).clip->name());
    }
    return names;
}

void HeadlessAudioDevice::BeginFrame(double realTime) {
    // A host clock never runs backwards; if one did, holding the time keeps every voice's position valid.
    if (realTime > m_now) {
        m_now = realTime;
    }
    CollectEnded();
}

void HeadlessAudioDevice::EndFrame(float /*frameStep*/) {
    CollectEnded();
}

void HeadlessAudioDevice::ClearRecord() {
    m_played.clear();
    for (auto& [id, voice] : m_voices) {
        voice.record.reset();
    }
}

bool HeadlessAudioDevice::Ended(const Voice& voice) const {
    return !voice.loop && m_now - voice.startTime >= voice.clip->length() - kEndTolerance;
}

void HeadlessAudioDevice::CollectEnded() {
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        if (Ended(it->second)) {
            Close(it->second, false);
            it = m_voices.erase(it);
        } else {
            ++it;
        }
    }
}

void HeadlessAudioDevice::Close(const Voice& voice, bool stopped) {
    if (voice.record) {
        PlayRecord& record = m_played[*voice.record];
        record.endTime = m_now;
        record.stopped = stopped;
    }
}
