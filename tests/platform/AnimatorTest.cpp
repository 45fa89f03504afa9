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
        icon.SetActive(false); // built inactive, as scene data builds it
        animation = icon.AddComponent<Animation>();
        for (const char* name : {"Idle", "Walk", "Pulse", "Fade"}) {
            AnimationClip clip(name, AnimationClip::WrapMode::Loop);
            clip.SetLength(1.0f);
            animation->AddClip(std::move(clip));
        }
        animator = icon.AddComponent<Animator>();
        animator->AddBool("Walking");
        animator->AddBool("Animate");
        animator->AddRule({{{"Animate", true}}, "Pulse", 0.0f});
        animator->AddRule({{{"Walking", true}}, "Walk", 0.5f});
        animator->AddRule({{{"Walking", false}, {"Animate", false}}, "Idle", 0.2f});
    }
};

TEST_F(AnimatorRules, BoolParametersSwitchClips) {
    icon.SetActive(true);
    EXPECT_TRUE(animation->IsPlaying("Idle"));
    struct Step {
        const char* parameter;
        bool value;
        const char* clip;
        bool fading;
    };
    const Step steps[] = {
        {"Walking", true, "Walk", true},
        {"Animate", true, "Pulse", false},  // the first rule wins; fade 0
        {"Walking", false, "Pulse", false}, // still Pulse
        {"Animate", false, "Idle", true},
    };
    for (const Step& s : steps) {
        animator->SetBool(s.parameter, s.value);
        EXPECT_EQ(animator->GetBool(s.parameter), s.value);
        EXPECT_EQ(animation->playingClipName(), s.clip) << s.parameter << "=" << s.value;
        EXPECT_EQ(animation->isFading(), s.fading) << s.parameter << "=" << s.value;
        host.RunFrames(4);
    }
}

TEST_F(AnimatorRules, EnablingPlaysTheWinningClipAndDisablingStops) {
    animation->playAutomatically = false;
    animator->SetEnabled(false);
    icon.SetActive(true);
    EXPECT_FALSE(animation->isPlaying());

    animator->SetBool("Animate", true); // kept while disabled
    EXPECT_FALSE(animation->isPlaying());
    animator->SetEnabled(true);
    EXPECT_TRUE(animation->IsPlaying("Pulse"));
    EXPECT_FLOAT_EQ(animation->clipTime(), 0.0f);
    host.RunFrames(2);
    animator->SetEnabled(false);
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimatorRules, EntryClipOrDefaultWhenNoRuleHolds) {
    for (const char* entry : {"FadeIn", ""}) {
        SceneObject& fade = rt.CreateObject("BackgroundFade");
        fade.SetActive(false);
        Animation* fadeAnimation = fade.AddComponent<Animation>();
        fadeAnimation->AddClip(AnimationClip("Other")); // the first clip: the default
        fadeAnimation->AddClip(AnimationClip("FadeIn"));
        Animator* fadeAnimator = fade.AddComponent<Animator>();
        fadeAnimator->AddBool("Never");
        fadeAnimator->AddRule({{{"Never", true}}, "Other", 0.1f});
        fadeAnimator->entryClip = entry;
        fade.SetActive(true);
        EXPECT_EQ(fadeAnimation->currentClipName(), *entry ? "FadeIn" : "Other") << "entry '" << entry << "'";
    }
    rt.CreateObject("Fader").AddComponent<Animator>();
    EXPECT_TRUE(Log::Contains("Animator on \"Fader\": no Animation on its object"));
}

TEST_F(AnimatorRules, UnknownParameterLogsOnceAndChangesNothing) {
    icon.SetActive(true);
    animator->SetBool("Animat", true);
    animator->SetBool("Animat", true);
    EXPECT_FALSE(animator->GetBool("Animat"));
    EXPECT_TRUE(animation->IsPlaying("Idle"));
    std::size_t lines = 0;
    for (const Log::Line& line : Log::Lines()) {
        lines += line.text == "Animator on \"Icon\": no parameter named \"Animat\"" ? 1 : 0;
    }
    EXPECT_EQ(lines, 1u);
}

} // namespace
