#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

class Button;
class Text;

// Types its strings one after another into a text widget, at most one character a frame and one every
// 0.02 s of scaled time, with the typing sound of the AudioSource on its own object. Every string but the
// last is shown complete, faded out for 0.8 s and followed by the next; the last stays with NextButton
// shown. Sits on a child of the level manager's story panel ("Typewriter (N)" for level N's story,
// "checkpointmessage (n)" for a message), created inactive and started by its activation.
//
// Its sequences end when its object becomes inactive (itself or with the story panel) or is destroyed;
// the finish operations destroy the object, so each story and message shows once per level. Main thread
// only.
class TypewriterText : public Component {
public:
    static constexpr float kLetterDelay = 0.02f;
    static constexpr float kFadeTime = 0.8f;

    // Where the text is typed; the default animation of its object fades the text out.
    Ref<Text> TypewriterDisplayText;
    // Typed in order; the first is also the level's objective line.
    std::vector<std::string> TutorialString;
    // Shown when the last string is complete.
    Ref<Button> NextButton;
    // 1-based number of the string being typed; 0 before the first.
    std::int32_t a = 0;

    // Moves on to the next string (the current typing runs on to its end; the next string's fade clears
    // it). A press while the last string is the current one does nothing, so it can never read past the
    // strings.
    void NextTextButtonPressed();
    // The story's finish: starts the level manager's AfterStory on this typewriter and destroys this
    // object 1 s from now.
    void FinishButtonPressed();
    // A message's finish: hides the story panel at once and destroys this object 2 s from now.
    void CpFinishButtonPressed();

    void OnCreate() override;
    void OnStart() override;

private:
    Sequence FadeOutAndNextAnimation();
    Sequence Typing();
    void TypewriterSound();
    void PlayFade();
    // The string numbered `a`, or nullptr when `a` is not a string's number.
    const std::string* Current() const;
};
