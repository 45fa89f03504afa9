/*
 * Types a list of strings letter by letter into one text, fading the old string out before each
 * new one. The counter a is the 1-based number of the current string, and every move to the next
 * raises it and then starts FadeOutAndNextAnimation, which clears the text and runs Typing. Typing
 * moves on by itself after each string but the last, where it shows NextButton instead. The two
 * finish handlers close the panel, and FinishButtonPressed also sets the level going.
 */
#include "flow/TypewriterText.h"

#include "flow/LevelManager.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Time.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

// Bytes of the UTF-8 character that starts at `text[at]`, so a letter is never typed half.
std::size_t CharacterLength(const std::string& text, std::size_t at) {
    std::size_t length = 1;
    // UTF-8 continuation bytes have the top bits 10. For "é" (C3 A9), A9 & C0 is 80, so the length
    // is 2. The size test stops at the end of a string that is cut short.
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0u) == 0x80u) {
        ++length;
    }
    return length;
}

} // namespace

void TypewriterText::OnCreate() {
    Time::SetScale(1.0f);
}

void TypewriterText::OnStart() {
    ++a;
    StartSequence(FadeOutAndNextAnimation());
    // Stays hidden until Typing has finished the last string.
    if (NextButton) {
        NextButton->object().SetActivated(false);
    }
}

const std::string* TypewriterText::Current() const {
    // The lower bound also protects the subtraction below. The result points into TutorialString,
    // so it must not be kept across a wait.
    if (a < 1 || static_cast<std::size_t>(a) > TutorialString.size()) {
        return nullptr;
    }
    return &TutorialString[static_cast<std::size_t>(a - 1)];
}

void TypewriterText::PlayFade() {
    Animation* fade = TypewriterDisplayText ? TypewriterDisplayText->object().Get<Animation>() : nullptr;
    if (fade) {
        fade->Play();
    }
}

Sequence TypewriterText::FadeOutAndNextAnimation() {
    PlayFade();
    co_await Wait(kFadeTime);
    if (TypewriterDisplayText) {
        TypewriterDisplayText->color = Vec4(1.0f);
        // Typing only appends and compares the whole text with the string, so leftovers here would
        // keep the end from being recognised.
        TypewriterDisplayText->text.clear();
    }
    co_await Typing();
}

Sequence TypewriterText::Typing() {
    const std::string* current = Current();
    if (!current || !TypewriterDisplayText) {
        co_return;
    }
    // A copy: the strings are scene data and may be replaced while this types.
    const std::string typed = *current;
    for (std::size_t at = 0; at < typed.size();) {
        const std::size_t length = CharacterLength(typed, at);
        // Tested again for every letter, because the text object may have gone during the wait.
        if (TypewriterDisplayText) {
            TypewriterDisplayText->text.append(typed, at, length);
        }
        at += length;
        TypewriterSound();
        const std::string* now = Current();
        // True once the whole string is on screen. With three strings, finishing the first raises
        // a from 1 to 2 and starts the next fade; finishing the third finds a equal to the size
        // and shows the button.
        if (now && TypewriterDisplayText && TypewriterDisplayText->text == *now) {
            if (static_cast<std::size_t>(a) == TutorialString.size()) {
                if (NextButton) {
                    NextButton->object().SetActivated(true);
                }
            } else {
                ++a;
                StartSequence(FadeOutAndNextAnimation());
            }
        }
        co_await Wait(kLetterDelay);
    }
}

void TypewriterText::TypewriterSound() {
    AudioSource* source = object().Get<AudioSource>();
    // Lets a playing sound run out instead of restarting it with every letter.
    if (source && !source->IsPlaying()) {
        source->Play();
    }
}

void TypewriterText::NextTextButtonPressed() {
    if (static_cast<std::size_t>(a) >= TutorialString.size()) {
        Log::Warning("TypewriterText on \"" + object().name() + "\": no string after string " +
                     std::to_string(a));
        return;
    }
    ++a;
    StartSequence(FadeOutAndNextAnimation());
}

void TypewriterText::FinishButtonPressed() {
    SceneObject* holder = FindObject("ScriptManager");
    if (LevelManager* manager = holder ? holder->Get<LevelManager>() : nullptr) {
        // The sequence runs on this component and so ends with this object.
        StartSequence(manager->AfterStory());
    } else {
        Log::Warning("TypewriterText: no level manager on \"ScriptManager\" to start the level");
    }
    // AfterStory needs 0.5 s before it closes the panel and starts the countdown, so the object
    // has to live longer than that; 1 s leaves room.
    Destroy(object(), 1.0f);
    StartSequence(FadeOutAndNextAnimation());
    PlayFade();
}

// Closes a checkpoint message: the panel goes at once and, unlike FinishButtonPressed, AfterStory
// is not started, since the level is already running.
void TypewriterText::CpFinishButtonPressed() {
    if (LevelManager::instance && LevelManager::instance->DialogBox) {
        LevelManager::instance->DialogBox->SetActivated(false);
    }
    Destroy(object(), 2.0f);
    PlayFade();
}
