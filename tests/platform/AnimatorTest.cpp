/*
 * Checks how named flags choose the clip that an Animation plays. The fixture builds an inactive
 * object with four looping clips, two flags and three ordered rules; a test activates it, changes
 * flags and reads which clip plays and whether it is fading. The animator keeps the flags and
 * picks the rule, while the Animation on the same object does the playing, so both are needed.
 */
#include <gtest/gtest.h>

#include "engine/headless/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"

namespace {

class AnimatorRules : public ::testing::Test {
protected:
    HeadlessHost host{0.25f};
    Runtime& rt = host.runtime();
    SceneObject& icon = rt.CreateObject("Icon");
    Animation* animation = nullptr;
    Animator* animator = nullptr;

    AnimatorRules() {
        Log::Clear();
        icon.SetActivated(false); // built inactive, as scene data builds it
        animation = icon.Add<Animation>();
        for (const char* name : {"Idle", "Walk", "Pulse", "Fade"}) {
            // No tracks are needed, since only the clip's name, time and fade are looked at.
            AnimationClip clip(name, AnimationClip::WrapMode::Loop);
            clip.SetLength(1.0f);
            animation->AddClip(std::move(clip));
        }
        animator = icon.Add<Animator>();
        animator->AddFlag("Walking");
        animator->AddFlag("Animate");
        // Rules are tried in the order added, and the first whose conditions all hold wins: with
        // both flags set this gives "Pulse", not "Walk". The last number is the fade in seconds.
        animator->AddRule({{{"Animate", true}}, "Pulse", 0.0f});
        animator->AddRule({{{"Walking", true}}, "Walk", 0.5f});
        animator->AddRule({{{"Walking", false}, {"Animate", false}}, "Idle", 0.2f});
    }
};

TEST_F(AnimatorRules, BoolParametersSwitchClips) {
    icon.SetActivated(true);
    EXPECT_TRUE(animation->IsPlaying("Idle"));
    struct Step {
        const char* parameter;
        bool value;
        const char* clip;
        bool fading;
    };
    // The steps build on one another: the third changes no clip because "Animate" is still set
    // from the second.
    const Step steps[] = {
        {"Walking", true, "Walk", true},
        {"Animate", true, "Pulse", false},  // the first rule wins; fade 0
        {"Walking", false, "Pulse", false}, // still Pulse
        {"Animate", false, "Idle", true},
    };
    for (const Step& s : steps) {
        animator->SetFlag(s.parameter, s.value);
        EXPECT_EQ(animator->FlagValue(s.parameter), s.value);
        EXPECT_EQ(animation->playingClipName(), s.clip) << s.parameter << "=" << s.value;
        EXPECT_EQ(animation->IsFading(), s.fading) << s.parameter << "=" << s.value;
        // Four frames are one second, longer than the longest fade of 0.5 s, so a fade seen in the
        // next step belongs to that step.
        host.RunFrames(4);
    }
}

TEST_F(AnimatorRules, EnablingPlaysTheWinningClipAndDisablingStops) {
    // Keeps the Animation from starting its default clip, so whatever plays later was started by
    // the animator.
    animation->playOnStart = false;
    animator->SetEnabled(false);
    icon.SetActivated(true);
    EXPECT_FALSE(animation->IsPlaying());

    animator->SetFlag("Animate", true); // kept while disabled
    EXPECT_FALSE(animation->IsPlaying());
    animator->SetEnabled(true);
    EXPECT_TRUE(animation->IsPlaying("Pulse"));
    // Time 0 shows that the clip began on enabling and not when the flag was set.
    EXPECT_FLOAT_EQ(animation->clipTime(), 0.0f);
    host.RunFrames(2);
    animator->SetEnabled(false);
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(AnimatorRules, EntryClipOrDefaultWhenNoRuleHolds) {
    for (const char* entry : {"FadeIn", ""}) {
        SceneObject& fade = rt.CreateObject("BackgroundFade");
        fade.SetActivated(false);
        Animation* fadeAnimation = fade.Add<Animation>();
        fadeAnimation->AddClip(AnimationClip("Other")); // the first clip: the default
        fadeAnimation->AddClip(AnimationClip("FadeIn"));
        Animator* fadeAnimator = fade.Add<Animator>();
        fadeAnimator->AddFlag("Never");
        // The flag is never set, so this rule cannot hold and the choice falls to the entry clip.
        // With an empty entry the Animation's first clip, "Other", plays.
        fadeAnimator->AddRule({{{"Never", true}}, "Other", 0.1f});
        fadeAnimator->entryClip = entry;
        fade.SetActivated(true);
        EXPECT_EQ(fadeAnimation->currentClipName(), *entry ? "FadeIn" : "Other") << "entry '" << entry << "'";
    }
    rt.CreateObject("Fader").Add<Animator>();
    EXPECT_TRUE(Log::Contains("Animator on \"Fader\": no Animation on its object"));
}

TEST_F(AnimatorRules, UnknownParameterLogsOnceAndChangesNothing) {
    icon.SetActivated(true);
    animator->SetFlag("Animat", true);
    animator->SetFlag("Animat", true);
    EXPECT_FALSE(animator->FlagValue("Animat"));
    EXPECT_TRUE(animation->IsPlaying("Idle"));
    // Repeated use of the unknown name must leave one line, so exact matches are counted and not
    // merely looked for.
    std::size_t lines = 0;
    for (const Log::Line& line : Log::Lines()) {
        lines += line.text == "Animator on \"Icon\": no parameter named \"Animat\"" ? 1 : 0;
    }
    EXPECT_EQ(lines, 1u);
}

} // namespace
