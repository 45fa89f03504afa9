/*
 * Plays clips as OpenAL sources, on the system's output or on a loopback device mixed on request.
 * A factory opens the device, makes its context current and hands both to an object that releases
 * them in its destructor. Play finds or fills the clip's buffer, attaches it to a new source and
 * keeps source and clip under a fresh voice id, by which the other voice methods find them.
 * Collect runs at both ends of a frame and before a new voice starts, and removes what has ended.
 */
#include "engine/audio_openal/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
// The browser's OpenAL (the toolchain's, on Web Audio) has no extensions header and no loopback device,
// and its sound goes to the page: nothing to quiet, nothing to load.
#if !defined(__EMSCRIPTEN__)
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include "platform/Log.h"
#include "platform/audio/AudioClip.h"

namespace {

// ALSA's error hook: a C variadic function it calls with printf-style arguments.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card, OpenAL Soft and the ALSA library it drives each print their own error lines
// to standard error before alcOpenDevice fails; our one warning says all a player needs. OpenAL Soft
// reads its log level once, at its first call, so this runs before any (a level set by the person
// running the game is left as it is). ALSA prints through a process-wide hook, which OpenAL Soft's
// ALSA backend shares once it loads the same library; the library stays loaded for the process.
void QuietLibraryOutput() {
#if !defined(__EMSCRIPTEN__)
    static const bool done = [] {
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        // Both the library and the symbol may be absent; then no hook is set and opening goes on.
        if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
            if (auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
                set(IgnoreAlsaError);
            }
        }
        return true;
    }();
    (void)done;
#endif
}

// Reading the error also clears it, so call this once per failure, and before the device is
// closed. A null text is replaced because a std::string cannot be built from null.
std::string AlcError(ALCdevice* device) {
    const ALCenum error = alcGetError(device);
    const ALCchar* text = alcGetString(device, error);
    return text ? text : "unknown error";
}

} // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open() {
    QuietLibraryOutput();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Warning("audio: no sound device could be opened; the game runs silent");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Either there is no context, or there is one that could not be made current. The latter is
    // destroyed before the device, because alcCloseDevice fails while a context remains.
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        Log::Warning("audio: the sound device gave no context (" + AlcError(device) +
                     "); the game runs silent");
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    // The constructor is private, so std::make_unique cannot reach it. From here the object owns
    // device and context.
    return std::unique_ptr<OpenAlAudioDevice>(
        new OpenAlAudioDevice(device, context, false, name ? name : ""));
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenLoopback(int sampleRate) {
#if defined(__EMSCRIPTEN__)
    (void)sampleRate;
    Log::Warning("audio: OpenAL has no loopback devices (ALC_SOFT_loopback)");
    return nullptr;
#else
    QuietLibraryOutput();
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        Log::Warning("audio: OpenAL has no loopback devices (ALC_SOFT_loopback)");
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device) {
        Log::Warning("audio: cannot open an OpenAL loopback device");
        return nullptr;
    }
    // Checked before a context is asked for, so that a rate the mixer refuses gets its own
    // message.
    if (!supported || supported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        Log::Warning("audio: the loopback device cannot mix stereo float at " + std::to_string(sampleRate) +
                     " Hz");
        alcCloseDevice(device);
        return nullptr;
    }
    // Key and value pairs ended by a single 0. They repeat the format just checked, and
    // RenderFloat sizes its output for these two float channels.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        Log::Warning("audio: the loopback device gave no context (" + AlcError(device) + ")");
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    auto result =
        std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(device, context, true, "loopback"));
    // Kept as an untyped pointer so that the header needs no OpenAL extension types; RenderFloat
    // casts it back and returns nothing if it is null.
    result->m_renderSamples = reinterpret_cast<void*>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
    return result;
#endif
}

OpenAlAudioDevice::OpenAlAudioDevice(ALCdevice* device, ALCcontext* context, bool loopback, std::string name)
    : m_device(device), m_context(context), m_loopback(loopback), m_deviceName(std::move(name)) {
    Log::Info("audio: OpenAL device \"" + m_deviceName + "\"");
}

// Sources go before buffers, since a buffer cannot be deleted while a source holds it. The context
// is current for these calls and released before it is destroyed.
OpenAlAudioDevice::~OpenAlAudioDevice() {
    alcMakeContextCurrent(m_context);
    for (auto& [id, voice] : m_voices) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    for (auto& [clip, buffer] : m_buffers) {
        alDeleteBuffers(1, &buffer.id);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
    alcCloseDevice(m_device);
}

// Returns the clip's buffer, or 0 on failure with no entry left in the map. The map is keyed by
// address, and a new clip may stand where a dead one stood, so an entry counts only if its weak
// pointer still leads to this clip. Otherwise the old id is refilled, which works because voices
// hold their clips: a dead clip has no source left on its buffer.
unsigned OpenAlAudioDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    Buffer& entry = m_buffers[clip.get()];
    if (entry.id != 0 && entry.clip.lock() == clip) {
        return entry.id;
    }
    if (entry.id == 0) {
        alGenBuffers(1, &entry.id);
        if (alGetError() != AL_NO_ERROR) {
            m_buffers.erase(clip.get());
            return 0;
        }
    }
    entry.clip = clip;
    // 16-bit PCM is what every OpenAL has; float clips are converted once here.
    std::vector<std::int16_t> samples;
    const std::int16_t* data = clip->int16Samples().data();
    std::size_t count = clip->int16Samples().size();
    if (clip->format() == AudioClip::Format::Float32) {
        samples.reserve(clip->floatSamples().size());
        for (float s : clip->floatSamples()) {
            // NaN and infinities become silence; the rest is clamped so that the product fits 16
            // bits. For example 0.5 gives 16383.5, rounded to 16384, and -1 gives -32767.
            const float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
            samples.push_back(static_cast<std::int16_t>(std::lround(clamped * 32767.0f)));
        }
        data = samples.data();
        count = samples.size();
    }
    alBufferData(entry.id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data,
                 static_cast<ALsizei>(count * sizeof(std::int16_t)), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("audio: cannot load the clip \"" + clip->name() + "\" into OpenAL");
        alDeleteBuffers(1, &entry.id);
        m_buffers.erase(clip.get());
        return 0;
    }
    return entry.id;
}

VoiceId OpenAlAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (!clip || clip->frameNumber() == 0) {
        Log::Warning("audio: nothing to play (a missing or empty clip)");
        return kNoVoice;
    }
    alcMakeContextCurrent(m_context);
    // Frees the sources of ended voices before asking for another, as a device has a limited
    // number.
    Collect();
    const unsigned buffer = BufferFor(clip);
    if (buffer == 0) {
        return kNoVoice;
    }
    // Drops an error left by an earlier call, so that the check below speaks only of alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("audio: no free OpenAL source for \"" + clip->name() + "\"; it is not played");
        return kNoVoice;
    }
    // Beside the listener, at no distance: a plain, unplaced sound.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, ClampVolume(volume));
    alSourcePlay(source);
    const VoiceId id = m_nextVoice++;
    // The shared pointer keeps the clip alive while it plays, which in turn keeps Collect from
    // deleting its buffer. Ids only count up, so the id of an ended voice does not come to mean a
    // later one.
    m_voices[id] = {source, std::move(clip)};
    return id;
}

const OpenAlAudioDevice::Voice* OpenAlAudioDevice::Find(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? nullptr : &it->second;
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) {
        return;
    }
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    m_voices.erase(it);
}

void OpenAlAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (const Voice* v = Find(voice)) {
        alSourcef(v->source, AL_GAIN, ClampVolume(volume));
    }
}

void OpenAlAudioDevice::SetLoop(VoiceId voice, bool loop) {
    if (const Voice* v = Find(voice)) {
        alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

// A stopped source counts as ended even before Collect removes it. Starting from AL_STOPPED makes
// a failed query read as not playing.
bool OpenAlAudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) {
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_INITIAL;
}

double OpenAlAudioDevice::PlaybackPosition(VoiceId voice) const {
    if (!IsPlaying(voice)) {
        return 0.0;
    }
    ALfloat seconds = 0.0f;
    alGetSourcef(Find(voice)->source, AL_SEC_OFFSET, &seconds);
    const double length = Find(voice)->clip->length();
    // The largest result is the last double below the clip's length, so a position is strictly
    // before the end.
    return std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, std::nextafter(length, 0.0))
                                  : 0.0;
}

// Voices go first because erasing one may drop the last reference to its clip; the second loop
// then frees that clip's buffer in the same call.
void OpenAlAudioDevice::Collect() {
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        ALint state = AL_STOPPED;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            alDeleteSources(1, &it->second.source);
            it = m_voices.erase(it);
        } else {
            ++it;
        }
    }
    // A buffer goes with its clip, once no voice plays it.
    for (auto it = m_buffers.begin(); it != m_buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = m_buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenAlAudioDevice::BeginFrame(double /*realTime*/) {
    Collect();
}

void OpenAlAudioDevice::EndFrame(float /*frameStep*/) {
    Collect();
}

std::vector<float> OpenAlAudioDevice::RenderFloat(int frames) {
    if (!m_loopback || !m_renderSamples || frames <= 0) {
        return {};
    }
#if defined(__EMSCRIPTEN__)
    return {};
#else
    // Two floats per frame, so 480 frames fill 960 values.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(m_renderSamples)(m_device, out.data(), frames);
    return out;
#endif
}
