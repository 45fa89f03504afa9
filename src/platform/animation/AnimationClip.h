#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Math.h"

// A named piece of motion: keyframe tracks, each driving one property of the animated object or of a
// descendant named by a relative path ("" is the object itself, "Arm/Hand" a grandchild), sampled with
// linear interpolation (rotations by shortest-path slerp). Before the first key a track holds the first
// value, after the last key the last one. Clips are built once, in scene data, and then only read; an
// Animation shares them with its copies.
class AnimationClip {
public:
    enum class WrapMode { Once, Loop };
    // LocalPosition, LocalScale: Vec3 in xyz. LocalRotation: a quaternion as (x, y, z, w). Color: RGBA
    // of the Graphic (Image or Text) on the target. Alpha: only the alpha of that Graphic, in x.
    enum class Property { LocalPosition, LocalRotation, LocalScale, Color, Alpha };

    struct Key {
        float time = 0.0f;
        Vec4 value{0.0f};
    };
    struct Track {
        std::string path;
        Property property = Property::LocalPosition;
        std::vector<Key> keys; // sorted by time

        Vec4 Sample(float time) const;
    };
    // A call made when playback passes `time` (see Animation for when exactly).
    struct Event {
        float time = 0.0f;
        std::function<void()> call;
    };

    explicit AnimationClip(std::string name, WrapMode wrapMode = WrapMode::Once)
        : m_name(std::move(name)), m_wrapMode(wrapMode) {}

    const std::string& name() const { return m_name; }
    WrapMode wrapMode() const { return m_wrapMode; }
    bool loops() const { return m_wrapMode == WrapMode::Loop; }

    // Track builders; keys may come in any order. A key with a non-finite time or value is left out with
    // a log line (no NaN may reach a transform). Each returns the clip, so tracks chain.
    AnimationClip& Position(std::string path, const std::vector<std::pair<float, Vec3>>& keys);
    AnimationClip& Rotation(std::string path, const std::vector<std::pair<float, Quat>>& keys);
    // Euler angles in degrees, the game's convention (see Math.h).
    AnimationClip& RotationEuler(std::string path, const std::vector<std::pair<float, Vec3>>& keys);
    AnimationClip& Scale(std::string path, const std::vector<std::pair<float, Vec3>>& keys);
    AnimationClip& Color(std::string path, const std::vector<std::pair<float, Vec4>>& keys);
    AnimationClip& Alpha(std::string path, const std::vector<std::pair<float, float>>& keys);
    AnimationClip& AddEvent(float time, std::function<void()> call);

    // The explicit length if one was set, otherwise the time of the latest key or event.
    float length() const;
    void SetLength(float seconds);

    const std::vector<Track>& tracks() const { return m_tracks; }
    const std::vector<Event>& events() const { return m_events; }

private:
    AnimationClip& AddTrack(std::string path, Property property, std::vector<Key> keys);

    std::string m_name;
    WrapMode m_wrapMode;
    float m_length = -1.0f;
    std::vector<Track> m_tracks;
    std::vector<Event> m_events;
};
