/*
 * Builds the keyframe tracks and events of a clip and samples a track at a given time. The typed
 * builders bring their keys into one Vec4 form and hand them to AddTrack, which drops non-finite
 * keys, sorts the rest and appends a track. Sample depends on that order for its binary search.
 * Rotations are stored as plain quaternion components and normalised when two keys are blended.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace {

bool Finite(const Vec4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

Vec4 FromQuat(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// The storage order is (x, y, z, w) but the constructor takes w first. Normalising needs a
// non-zero length, which is why Rotation drops zero keys.
Quat ToQuat(const Vec4& v) {
    return glm::normalize(Quat(v.w, v.x, v.y, v.z));
}

} // namespace

Vec4 AnimationClip::Track::Sample(float time) const {
    if (keys.empty()) {
        return Vec4(0.0f);
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // Finds the first key strictly later than time. After the two returns above, a time that is a
    // number lies strictly between the first and last key, so both next and next - 1 are valid.
    // With keys at 0, 1 and 3 and time 1.5, a is the key at 1, b the key at 3 and w is 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& key) { return t < key.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    const float w = span > 0.0f ? (time - a.time) / span : 1.0f;
    // Blending the components linearly would leave unit length, so rotations take their own path.
    if (property == Property::LocalRotation) {
        return FromQuat(glm::slerp(ToQuat(a.value), ToQuat(b.value), w));
    }
    return a.value + (b.value - a.value) * w;
}

AnimationClip& AnimationClip::AddTrack(std::string path, Property property, std::vector<Key> keys) {
    const std::size_t given = keys.size();
    // This must run before the sort: a NaN time compares false with everything and would break the
    // ordering stable_sort requires. A track left without keys is still added, and its Sample
    // gives zeros.
    std::erase_if(keys, [](const Key& key) { return !std::isfinite(key.time) || !Finite(key.value); });
    if (keys.size() != given) {
        Log::Error("AnimationClip \"" + m_name + "\": left out non-finite keys on \"" + path + "\"");
    }
    // Stable, so keys sharing a time keep the order they were given in and form a step from one
    // value to the next.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    m_tracks.push_back({std::move(path), property, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::Position(std::string path, const std::vector<std::pair<float, Vec3>>& keys) {
    std::vector<Key> out;
    out.reserve(keys.size());
    for (const auto& [t, v] : keys) {
        out.push_back({t, Vec4(v, 0.0f)});
    }
    return AddTrack(std::move(path), Property::LocalPosition, std::move(out));
}

// Zero quaternions go without a log line, because AddTrack counts only the keys it receives. A NaN
// key fails the <= test, stays in and is dropped and reported there.
AnimationClip& AnimationClip::Rotation(std::string path, const std::vector<std::pair<float, Quat>>& keys) {
    std::vector<Key> out;
    out.reserve(keys.size());
    for (const auto& [t, q] : keys) {
        out.push_back({t, FromQuat(q)});
    }
    // A zero quaternion cannot be normalised: treat it like any other unusable key.
    std::erase_if(out, [](const Key& key) { return glm::dot(key.value, key.value) <= 0.0f; });
    return AddTrack(std::move(path), Property::LocalRotation, std::move(out));
}

AnimationClip& AnimationClip::RotationEuler(std::string path,
                                            const std::vector<std::pair<float, Vec3>>& keys) {
    std::vector<std::pair<float, Quat>> quats;
    quats.reserve(keys.size());
    for (const auto& [t, degrees] : keys) {
        quats.emplace_back(t, math::FromEuler(degrees));
    }
    return Rotation(std::move(path), quats);
}

AnimationClip& AnimationClip::Scale(std::string path, const std::vector<std::pair<float, Vec3>>& keys) {
    std::vector<Key> out;
    out.reserve(keys.size());
    for (const auto& [t, v] : keys) {
        out.push_back({t, Vec4(v, 0.0f)});
    }
    return AddTrack(std::move(path), Property::LocalScale, std::move(out));
}

AnimationClip& AnimationClip::Color(std::string path, const std::vector<std::pair<float, Vec4>>& keys) {
    std::vector<Key> out;
    out.reserve(keys.size());
    for (const auto& [t, v] : keys) {
        out.push_back({t, v});
    }
    return AddTrack(std::move(path), Property::Color, std::move(out));
}

AnimationClip& AnimationClip::Alpha(std::string path, const std::vector<std::pair<float, float>>& keys) {
    std::vector<Key> out;
    out.reserve(keys.size());
    for (const auto& [t, a] : keys) {
        out.push_back({t, Vec4(a, 0.0f, 0.0f, 0.0f)});
    }
    return AddTrack(std::move(path), Property::Alpha, std::move(out));
}

// A refused event leaves the clip as it was and the chain goes on. Events with equal times stay in
// the order they were added.
AnimationClip& AnimationClip::AddEvent(float time, std::function<void()> call) {
    if (!std::isfinite(time) || time < 0.0f || !call) {
        Log::Error("AnimationClip \"" + m_name + "\": refused an event without a call or a usable time");
        return *this;
    }
    m_events.push_back({time, std::move(call)});
    std::stable_sort(m_events.begin(), m_events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    return *this;
}

// A negative m_length means that none was set. The back key is the latest of its track because
// AddTrack sorted it. Tracks ending at 1.5 and 2 with an event at 2.5 give 2.5; a clip with
// neither gives 0.
float AnimationClip::length() const {
    if (m_length >= 0.0f) {
        return m_length;
    }
    float latest = 0.0f;
    for (const Track& track : m_tracks) {
        if (!track.keys.empty()) {
            latest = std::max(latest, track.keys.back().time);
        }
    }
    for (const Event& event : m_events) {
        latest = std::max(latest, event.time);
    }
    return latest;
}

// Zero counts as an explicit length. A refused value keeps the previous setting, so a negative
// number does not bring back the derived length.
void AnimationClip::SetLength(float seconds) {
    if (std::isfinite(seconds) && seconds >= 0.0f) {
        m_length = seconds;
    } else {
        Log::Error("AnimationClip \"" + m_name + "\": refused a length that is negative or not finite");
    }
}
