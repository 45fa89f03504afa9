/*
 * Plays keyframed clips on a scene object and its descendants, with one clip current at a time.
 * Play and CrossFade find the clip by name and pass it to Start, which resets the clock, records
 * the values to blend from and writes the first pose. OnFrame then moves the clock and the fade
 * on, writes the pose and fires the events that were passed, in that order. Start and Stop both
 * raise m_generation, which is how FireEvents notices that a handler has changed playback.
 */
#include "platform/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Graphic.h"

namespace {

using Property = AnimationClip::Property;

bool NeedsGraphic(Property property) {
    return property == Property::Color || property == Property::Alpha;
}

// Vec4 holds a rotation as x, y, z, w, while the Quat constructor takes w first. Normalising gives
// slerp and the transform a unit rotation even if the sampled value is not one.
Quat ToQuat(const Vec4& v) {
    return glm::normalize(Quat(v.w, v.x, v.y, v.z));
}

// For Color and Alpha the target must have a Graphic, since the pointer is used unchecked here and
// in Write; callers test NeedsGraphic first.
Vec4 Read(SceneObject& target, Property property) {
    const Transform& t = target.transform();
    switch (property) {
    case Property::LocalPosition:
        return Vec4(t.localPosition(), 0.0f);
    case Property::LocalRotation: {
        const Quat q = t.localRotation();
        return {q.x, q.y, q.z, q.w};
    }
    case Property::LocalScale:
        return Vec4(t.localScale(), 0.0f);
    case Property::Color:
        return target.Get<Graphic>()->color;
    case Property::Alpha:
        // Alpha travels in the x component, where Write picks it up again.
        return Vec4(target.Get<Graphic>()->color.a, 0.0f, 0.0f, 0.0f);
    }
    return Vec4(0.0f);
}

void Write(SceneObject& target, Property property, const Vec4& value) {
    Transform& t = target.transform();
    switch (property) {
    case Property::LocalPosition:
        t.SetLocalPosition(Vec3(value));
        break;
    case Property::LocalRotation:
        t.SetLocalRotation(ToQuat(value));
        break;
    case Property::LocalScale:
        t.SetLocalScale(Vec3(value));
        break;
    case Property::Color:
        target.Get<Graphic>()->color = value;
        break;
    case Property::Alpha:
        target.Get<Graphic>()->color.a = value.x;
        break;
    }
}

Vec4 Blend(Property property, const Vec4& from, const Vec4& to, float w) {
    if (property == Property::LocalRotation) {
        const Quat q = glm::slerp(ToQuat(from), ToQuat(to), w);
        return {q.x, q.y, q.z, q.w};
    }
    return from + (to - from) * w;
}

} // namespace

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) {
        return;
    }
    for (auto& held : m_clips) {
        if (held->name() == clip->name()) {
            // Replacing in place keeps the clip's position, so the first clip's slot stays the
            // fallback default. A playing clip is held by m_current and plays on in its old form.
            held = std::move(clip);
            return;
        }
    }
    m_clips.push_back(std::move(clip));
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    for (const auto& clip : m_clips) {
        if (clip->name() == name) {
            return clip.get();
        }
    }
    return nullptr;
}

const std::string& Animation::defaultClip() const {
    static const std::string kNone;
    if (!m_defaultClip.empty()) {
        return m_defaultClip;
    }
    return m_clips.empty() ? kNone : m_clips.front()->name();
}

void Animation::ReportOnce(const std::string& line) {
    // Matches on the whole line, object path included, because WritePose can meet the same missing
    // target every frame.
    if (std::find(m_reported.begin(), m_reported.end(), line) == m_reported.end()) {
        m_reported.push_back(line);
        Log::Warning(line);
    }
}

const AnimationClip* Animation::FindOrReport(std::string_view name) {
    const AnimationClip* clip = GetClip(name);
    if (!clip) {
        ReportOnce("Animation on \"" + object().Path() + "\": no clip named \"" + std::string(name) + "\"");
    }
    return clip;
}

bool Animation::Play() {
    return Play(defaultClip());
}

bool Animation::Play(std::string_view name) {
    const AnimationClip* clip = FindOrReport(name);
    if (!clip) {
        return false;
    }
    Start(*clip, 0.0f);
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeSeconds) {
    const AnimationClip* clip = FindOrReport(name);
    if (!clip) {
        return false;
    }
    const float fade = std::isfinite(fadeSeconds) ? fadeSeconds : 0.0f;
    if (finishOnceClips && clip->loops() && m_playing && m_current && !m_current->loops() &&
        m_current->name() != name) {
        // With a 0.5 s Once clip playing, CrossFade to a looping walk only records the name and
        // the fade and returns true; the current clip does not change until OnFrame sees the end.
        m_waiting = clip->name();
        m_waitingFade = fade;
        return true;
    }
    // Cleared before the test for the current clip, so asking again for the playing Once clip also
    // drops a walk that was waiting behind it.
    m_waiting.clear();
    if (m_current && m_current->name() == name) {
        return true;
    }
    Start(*clip, fade);
    return true;
}

void Animation::Stop() {
    // Makes FireEvents drop its remaining calls when the stop comes from an event handler.
    ++m_generation;
    m_waiting.clear();
    m_current.reset();
    m_playing = false;
    m_fading = false;
    m_from.clear();
}

bool Animation::IsPlaying(std::string_view name) const {
    return m_playing && m_current && m_current->name() == name;
}

const std::string& Animation::playingClipName() const {
    static const std::string kNone;
    return m_playing && m_current ? m_current->name() : kNone;
}

const std::string& Animation::currentClipName() const {
    static const std::string kNone;
    return m_current ? m_current->name() : kNone;
}

float Animation::clipTime() const {
    if (!m_current) {
        return 0.0f;
    }
    const double length = m_current->length();
    if (m_current->loops()) {
        // At 2.5 s into a 1 s loop this gives 0.5. A zero length is caught first because fmod by
        // zero yields NaN.
        return length > 0.0 ? static_cast<float>(std::fmod(m_time, length)) : 0.0f;
    }
    return static_cast<float>(std::min(m_time, length));
}

void Animation::Start(const AnimationClip& clip, float fadeSeconds) {
    ++m_generation;
    m_waiting.clear();
    // Hold the clip itself, so that replacing it in the list cannot pull it away mid-play.
    for (const auto& held : m_clips) {
        if (held.get() == &clip) {
            m_current = held;
        }
    }
    m_time = 0.0;
    m_playing = true;
    m_firstAdvance = true;
    // OnFrame skips this frame number, so the clip does not advance in the frame it was started
    // in.
    m_startFrame = Time::FrameNumber();
    m_fading = fadeSeconds > 0.0f;
    m_fadeLength = fadeSeconds;
    m_fadeElapsed = 0.0f;
    // Must match the track count, as WritePose indexes it by track. A slot left invalid makes that
    // track take the clip's value without blending.
    m_from.assign(clip.tracks().size(), From{});
    // The old values have to be read before WritePose below overwrites them.
    if (m_fading) {
        for (std::size_t i = 0; i < clip.tracks().size(); ++i) {
            const AnimationClip::Track& track = clip.tracks()[i];
            SceneObject* target = Target(track.path);
            if (target && (!NeedsGraphic(track.property) || target->Get<Graphic>())) {
                m_from[i] = {true, Read(*target, track.property)};
            }
        }
    }
    WritePose();
}

SceneObject* Animation::Target(const std::string& path) {
    SceneObject* target = path.empty() ? &object() : object().FindChild(path);
    if (!target) {
        ReportOnce("Animation on \"" + object().Path() + "\": no object at \"" + path + "\"");
    }
    return target;
}

void Animation::WritePose() {
    if (!m_current) {
        return;
    }
    const float time = clipTime();
    // The fade length is above zero whenever m_fading is set, so the division is defined. After
    // 0.05 s of a 0.2 s fade the weight is 0.25; at the start it is 0, which leaves the recorded
    // values in place.
    const float w = m_fading ? std::clamp(m_fadeElapsed / m_fadeLength, 0.0f, 1.0f) : 1.0f;
    const auto& tracks = m_current->tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const AnimationClip::Track& track = tracks[i];
        if (track.keys.empty()) {
            continue;
        }
        SceneObject* target = Target(track.path);
        if (!target) {
            continue;
        }
        // Checked for every pose, since Write would otherwise dereference a null Graphic.
        if (NeedsGraphic(track.property) && !target->Get<Graphic>()) {
            ReportOnce("Animation on \"" + object().Path() + "\": no image or text at \"" + track.path +
                       "\"");
            continue;
        }
        Vec4 value = track.Sample(time);
        if (m_fading && m_from[i].valid) {
            value = Blend(track.property, m_from[i].value, value, w);
        }
        Write(*target, track.property, value);
    }
}

void Animation::OnFrame() {
    if (!m_playing || !m_current || Time::FrameNumber() == m_startFrame) {
        return;
    }
    // A negative step counts as zero, so the clock never runs backwards.
    const float dt = std::max(0.0f, useRealTime ? Time::RealFrameStep() : Time::FrameStep());
    const double previous = m_time;
    const bool first = m_firstAdvance;
    m_firstAdvance = false;
    m_time += dt;
    if (m_fading) {
        m_fadeElapsed += dt;
        if (m_fadeElapsed >= m_fadeLength) {
            m_fading = false;
        }
    }
    const double length = m_current->length();
    // A Once clip shorter than its fade stays playing at its last pose until the fade ends: with
    // length 0.2 and fade 0.5, time holds at 0.2 while the blend goes on. Events at the end do not
    // repeat meanwhile, because previous and now are then equal.
    if (!m_current->loops() && m_time >= length) {
        m_time = length;
        if (!m_fading) {
            m_playing = false;
        }
    }
    WritePose();
    // A handler may destroy this component, so self is tested before any member is touched after
    // the events.
    const Ref<Animation> self(this);
    FireEvents(previous, m_time, first);
    // The Once clip is over (and no event of its end started another): the walk it held back blends in.
    if (self && !m_playing && !m_waiting.empty()) {
        // Looked up by name only now, so a clip that replaced the waiting one in the list is the
        // one that plays.
        if (const AnimationClip* next = GetClip(m_waiting)) {
            Start(*next, m_waitingFade);
        }
    }
}

void Animation::FireEvents(double previous, double now, bool first) {
    // Held here: an event may replace or stop the current clip.
    const std::shared_ptr<const AnimationClip> clip = m_current;
    if (clip->events().empty()) {
        return;
    }
    const double length = clip->length();
    // Calls are collected first and run afterwards, so handlers cannot disturb the search for due
    // events.
    std::vector<std::function<void()>> due;
    // The window excludes its start, so an event exactly on a frame's time fires once and not
    // again in the next frame. The first advance includes it, or events at 0 would be missed.
    auto consider = [&](double at) { return (first ? at >= previous : at > previous) && at <= now; };
    if (clip->loops()) {
        if (length <= 0.0) {
            return;
        }
        // One step can span several passes. With length 1, going from 0.9 to 2.1 checks passes 0
        // to 2: an event at 0.5 fires once, at 1.5, and one at 0 fires twice, at 1 and 2.
        const auto firstPass = static_cast<long long>(std::floor(previous / length));
        const auto lastPass = static_cast<long long>(std::floor(now / length));
        for (long long pass = firstPass; pass <= lastPass; ++pass) {
            for (const AnimationClip::Event& event : clip->events()) {
                if (consider(event.time + static_cast<double>(pass) * length)) {
                    due.push_back(event.call);
                }
            }
        }
    } else {
        for (const AnimationClip::Event& event : clip->events()) {
            if (consider(event.time)) {
                due.push_back(event.call);
            }
        }
    }
    const Ref<Animation> self(this);
    const std::uint64_t generation = m_generation;
    for (const auto& call : due) {
        call();
        // self comes first because the generation can only be read while the component exists.
        // Restarting the same clip also changes the generation, so stale calls never run into the
        // new playback.
        if (!self || self->m_generation != generation) {
            return;
        }
    }
}

void Animation::OnEnable() {
    const Animator* animator = object().Get<Animator>();
    // The check for clips keeps a component that has none yet from logging a missing name.
    if (playOnStart && !(animator && animator->enabled()) && !m_clips.empty()) {
        Play();
    }
}

void Animation::OnDisable() {
    Stop();
}
