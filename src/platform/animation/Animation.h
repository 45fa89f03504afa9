#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/animation/AnimationClip.h"

class SceneObject;

// Plays named clips on its object and the object's descendants.
//
// Timing: the playing clip advances in OnFrame by the frame's scaled time (unscaled with useRealTime),
// and the pose is written then, so everything later in the frame (sequences, OnLateFrame, drawing) sees
// it and may override it. Play and CrossFade write the pose of time 0 at once; the clip first advances on
// the frame after the one it was started in, wherever in the frame the call came from, so after n frames
// of dt its time is n * dt. A Once clip stops at its length (that pose stays and is no longer written);
// a Loop clip wraps.
//
// Events: a clip's event at time t runs in OnFrame when playback passes t (prev < t <= now; t = 0 counts
// on the first advance), every pass for a Loop clip. An event may play another clip or destroy the
// object; the events left in that frame are then dropped.
//
// Cross-fade: the values the new clip animates are taken as they stand at the call and blended into the
// new clip (which plays from 0) over the fade time, linearly (rotations by slerp). Properties only the
// old clip animated keep their last values.
//
// Once clips finishing: with `finishOnceClips` set, a CrossFade to a Loop clip asked while a Once clip
// plays does not cut it short: the Loop clip is kept waiting and blends in, with its own fade, in the
// frame the Once clip reaches its end. A later such request replaces the waiting one; a Play, a CrossFade
// to a Once clip or a Stop drops it. Without the flag the last request of a frame is the one seen, so a
// behaviour that asks for a blow and its walk on in one frame would never show the blow.
//
// A name without a clip logs one line (once per name) and changes nothing. Disabling the component or
// deactivating its object stops playback where it is; enabling it plays the default clip again when
// playOnStart is set and no enabled Animator on the object drives it.
class Animation : public Component {
public:
    bool playOnStart = true;
    bool useRealTime = false;
    bool finishOnceClips = false;

    // A clip with the name of one already held replaces it. The first clip added is the default until
    // SetDefaultClip names another.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    void AddClip(AnimationClip clip) { AddClip(std::make_shared<const AnimationClip>(std::move(clip))); }
    const AnimationClip* GetClip(std::string_view name) const;
    std::size_t clipCount() const { return m_clips.size(); }
    void SetDefaultClip(std::string name) { m_defaultClip = std::move(name); }
    const std::string& defaultClip() const;

    // Starts the clip from its beginning, also when it is already playing; no fade. False (logged) for an
    // unknown name.
    bool Play();
    bool Play(std::string_view name);
    // Blends into the clip over `fadeSeconds` (0 or less, or not finite: at once). The clip that is
    // already current (playing, fading in, or a Once clip that has finished) is left as it is, so asking
    // every frame is harmless.
    bool CrossFade(std::string_view name, float fadeSeconds);
    // Stops playback; the pose stays as it is and no clip is current.
    void Stop();

    bool IsPlaying() const { return m_playing; }
    bool IsPlaying(std::string_view name) const;
    // The playing clip's name; empty when nothing plays.
    const std::string& playingClipName() const;
    // The current clip's name, also after a Once clip has finished; empty after Stop.
    const std::string& currentClipName() const;
    // Seconds into the current clip (wrapped for a Loop clip).
    float clipTime() const;
    bool IsFading() const { return m_fading; }
    // The Loop clip waiting for the playing Once clip to end (finishOnceClips); empty when none waits.
    const std::string& waitingClipName() const { return m_waiting; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    struct From {
        bool valid = false;
        Vec4 value{0.0f};
    };

    const AnimationClip* FindOrReport(std::string_view name);
    void Start(const AnimationClip& clip, float fadeSeconds);
    void WritePose();
    void FireEvents(double previous, double now, bool first);
    SceneObject* Target(const std::string& path);
    void ReportOnce(const std::string& line);

    std::vector<std::shared_ptr<const AnimationClip>> m_clips;
    std::string m_defaultClip;
    std::shared_ptr<const AnimationClip> m_current;
    double m_time = 0.0; // seconds since the start, not wrapped
    bool m_playing = false;
    bool m_firstAdvance = false;
    std::uint64_t m_startFrame = 0;
    bool m_fading = false;
    float m_fadeLength = 0.0f;
    float m_fadeElapsed = 0.0f;
    std::vector<From> m_from; // one per track of the current clip
    std::uint64_t m_generation = 0;
    std::vector<std::string> m_reported;
    std::string m_waiting;
    float m_waitingFade = 0.0f;
};
