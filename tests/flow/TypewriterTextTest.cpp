/*
 * Checks the story text that types itself, first on a hand-built panel and then inside the real
 * gameplay scene. The fixture tests step a headless host, take a picture of text, alpha and button
 * after each frame, and derive the typing speed, fades and sounds from that sequence. The level
 * tests open a chosen level in a fresh world and follow the story's buttons, its removal and its
 * reading time. Expected times are counted in whole frames, 1/60 s in the fixture and 1/64 s in
 * the level tests, so a change of frame step changes the numbers below.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/GameSounds.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/headless/HeadlessHost.h"
#include "flow/LevelManager.h"
#include "flow/TypewriterText.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/gameplay/GameplayParts.h"
#include "support/FlowWorld.h"

namespace {

// What the story panel showed on one frame.
struct Shot {
    std::uint64_t frame;
    std::string text;
    float alpha;
    // The button object's own active flag, without regard to its parents.
    bool next;
};

// A typewriter on its own at 60 frames a second: "Panel/Typewriter" with the typing sound, the display
// "Text" (with a 0.5 s fade-out as its default clip) and the "Next" button.
class TypewriterTest : public ::testing::Test {
protected:
    // The audio device is installed before the host exists, so anything the runtime creates can
    // find it. Adding it as a system as well lets it advance with the frames, which the start and
    // end times of sounds depend on.
    void SetUp() override {
        Log::Clear();
        Services::Install<AudioDevice>(audio);
        host.emplace(1.0f / 60.0f);
        host->runtime().AddSystem(*audio);
    }
    // The host goes first because its runtime holds a reference to the audio device; the service
    // is withdrawn once nothing runs any more.
    void TearDown() override {
        host.reset();
        Services::Install<AudioDevice>(nullptr);
    }

    TypewriterText& Make(std::vector<std::string> strings) {
        Runtime& rt = host->runtime();
        SceneObject& panel = rt.CreateObject("Panel");
        SceneObject& object = rt.CreateObject("Typewriter", &panel);
        // Kept inactive while it is put together, so that strings, display and button are all set
        // before a test activates it and typing starts.
        object.SetActivated(false);
        object.Add<AudioSource>()->SetClip(GameSounds::Typing());
        TypewriterText& typewriter = *object.Add<TypewriterText>();
        typewriter.TutorialString = std::move(strings);
        SceneObject& textObject = rt.CreateObject("Text", &object);
        Text& text = *textObject.Add<Text>();
        // Stands for text saved in the scene. It stays visible until the first fade has ended and
        // the typewriter clears it, and the tests have to allow for it.
        text.text = "left over";
        Animation& fade = *textObject.Add<Animation>();
        // The clip must wait for the typewriter to play it; starting by itself, it would fade the
        // text outside the sequence under test.
        fade.playOnStart = false;
        fade.AddClip(AnimationClip("FadeOut").Alpha("", {{0.0f, 1.0f}, {0.5f, 0.0f}}));
        typewriter.TypewriterDisplayText = &text;
        typewriter.NextButton = rt.CreateObject("Next", &object).Add<Button>();
        return typewriter;
    }

    Shot Look(const TypewriterText& typewriter) {
        return {Time::FrameNumber(), typewriter.TypewriterDisplayText->text,
                typewriter.TypewriterDisplayText->alpha(), typewriter.NextButton->object().IsActivatedSelf()};
    }

    // Takes one shot after each frame until the unscaled clock has moved on by the given seconds;
    // 4 s at 60 frames a second make about 240 shots. The time must be above zero, as callers read
    // the first shot.
    std::vector<Shot> Watch(const TypewriterText& typewriter, double seconds) {
        std::vector<Shot> shots;
        const double end = Time::RealSinceStart() + seconds;
        while (Time::RealSinceStart() < end) {
            host->RunFrame();
            shots.push_back(Look(typewriter));
        }
        return shots;
    }

    std::shared_ptr<HeadlessAudioDevice> audio = std::make_shared<HeadlessAudioDevice>();
    // Optional so that SetUp can create it after the audio service is installed and TearDown can
    // destroy it before the service is withdrawn.
    std::optional<HeadlessHost> host;
};

TEST_F(TypewriterTest, TypesEachStringFadesItAndLeavesTheLastWithTheNextButton) {
    const std::vector<std::string> strings = {"Wake the kids.", "Cook.", "Serve it!"};
    TypewriterText& typewriter = Make(strings);
    // A slow scale set on purpose, to show that activation puts it back to 1 even before a frame
    // has run.
    Time::SetScale(0.25f);
    typewriter.object().SetActivated(true);
    EXPECT_EQ(Time::Scale(), 1.0f) << "creation sets normal time";
    host->RunFrame();
    EXPECT_EQ(typewriter.a, 1);
    EXPECT_FALSE(typewriter.NextButton->object().IsActivatedSelf());

    const std::vector<Shot> shots = Watch(typewriter, 4.0);
    std::vector<std::string> completed;
    std::size_t previous = shots.front().text.size();
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Shot& shot = shots[i];
        // Only growth is limited. The text may drop to nothing in a single frame, as it does when
        // a string is cleared.
        EXPECT_LE(shot.text.size(), previous + 1) << "at most one letter a frame, frame " << shot.frame;
        previous = shot.text.size();
        // A finished string stays up for many frames and is recorded once, by comparing it with
        // the last one recorded. Two equal strings in a row would therefore count as one, so the
        // test uses different ones.
        if ((completed.empty() || completed.back() != shot.text) &&
            std::find(strings.begin(), strings.end(), shot.text) != strings.end()) {
            completed.push_back(shot.text);
        }
        // Tested on each shot in both directions: the button is hidden until the last string is
        // complete and shown from that very frame.
        EXPECT_EQ(shot.next, shot.text == strings.back()) << "frame " << shot.frame;
    }
    EXPECT_EQ(completed, strings);
    EXPECT_EQ(shots.back().text, strings.back());
    EXPECT_EQ(shots.back().alpha, 1.0f) << "the last string stays, white";
    EXPECT_EQ(typewriter.a, 3);

    // Between two strings the complete one fades for 0.8 s, then the text is cleared to opaque white.
    std::size_t firstDone = 0;
    while (shots[firstDone].text != strings[0]) {
        ++firstDone;
    }
    std::size_t cleared = firstDone;
    // Clearing and typing the next letter may fall within one frame, so either an empty text or
    // the first letter of the second string marks the end of the wait.
    while (!shots[cleared].text.empty() && shots[cleared].text != strings[1].substr(0, 1)) {
        ++cleared;
    }
    // 20 frames are a third of a second; the clip falls from 1 to 0 in 0.5 s, which leaves an
    // alpha of about 0.33.
    EXPECT_LT(shots[firstDone + 20].alpha, 0.5f) << "the fade-out plays";
    EXPECT_EQ(shots[cleared].alpha, 1.0f);
    // The expected gap is 0.8 s and one frame, or 49 frames; the tolerance of one and a half
    // frames accepts 48 to 50.
    EXPECT_NEAR(static_cast<double>(shots[cleared].frame - shots[firstDone].frame) / 60.0, 0.8 + 1.0 / 60.0,
                1.5 / 60.0);
}

TEST_F(TypewriterTest, OneLetterEveryTwoFramesAtSixtyFramesASecond) {
    TypewriterText& typewriter = Make({std::string(100, 'x')});
    typewriter.object().SetActivated(true);
    const std::vector<Shot> shots = Watch(typewriter, 5.0);
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::size_t lastSize = 0;
    for (const Shot& shot : shots) {
        if (shot.text.find_first_not_of('x') != std::string::npos) {
            continue; // what the scene data left there, before the first fade clears it
        }
        // Zero means not seen yet, which works because frame numbers start at 1.
        if (shot.text.size() == 1 && first == 0) {
            first = shot.frame;
        }
        if (shot.text.size() == 100 && last == 0) {
            last = shot.frame;
        }
        EXPECT_LE(shot.text.size(), lastSize + 1) << "frame " << shot.frame;
        lastSize = shot.text.size();
    }
    ASSERT_NE(first, 0u);
    ASSERT_NE(last, 0u);
    // 100 letters have 99 gaps. A frame lasts 0.0167 s, too short for a 0.02 s wait, so each gap
    // takes two frames: 198 frames, or 3.3 s.
    EXPECT_EQ(last - first, 99u * 2u) << "each 0.02 s wait lasts two frames";
    // The lower bound is the pure waiting time, 99 times 0.02 s or 1.98 s, which must hold
    // whatever the frame step rounds it up to.
    EXPECT_GE(static_cast<double>(last - first) / 60.0, 2.0 * 99.0 / 100.0);
}

TEST_F(TypewriterTest, TheTypingSoundStartsWithTheFirstLetterAndIsNotRestartedWhilePlaying) {
    // 150 letters take about 298 frames, close to 5 s, so the typing fits in the 6 s watched and
    // lasts longer than one play of the sound.
    TypewriterText& typewriter = Make({std::string(150, 'y')});
    typewriter.object().SetActivated(true);
    host->RunFor(0.8);
    EXPECT_TRUE(audio->Played().empty()) << "silent during the first fade";
    const std::vector<Shot> shots = Watch(typewriter, 6.0);
    ASSERT_GE(audio->Played().size(), 2u) << "a long text outlasts the sound, which starts again";
    double firstLetter = 0.0;
    for (const Shot& shot : shots) {
        // The first text found is taken for the first letter, so the left-over text must be gone
        // by the first frame of this watch.
        if (!shot.text.empty()) {
            // Frame 1 runs at time 0, so a frame's time is its number less one, over 60.
            firstLetter = static_cast<double>(shot.frame - 1) / 60.0;
            break;
        }
    }
    const auto& played = audio->Played();
    EXPECT_NEAR(played.front().startTime, firstLetter, 1.5 / 60.0);
    for (std::size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].clip, GameSounds::kTyping);
        if (i > 0) {
            // A sound still playing has no end time. Only the sounds before the latest are asked
            // for theirs, and the check is fatal because the value is read two lines down.
            ASSERT_TRUE(played[i - 1].endTime.has_value());
            EXPECT_FALSE(played[i - 1].stopped) << "never cut to restart";
            EXPECT_GE(played[i].startTime, *played[i - 1].endTime);
        }
    }
}

TEST_F(TypewriterTest, NextMovesOnButNeverPastTheLastString) {
    TypewriterText& typewriter = Make({"First string here.", "Second."});
    typewriter.object().SetActivated(true);
    // 0.8 s of fade and 0.1 s of typing: the first string has only just begun when Next is
    // pressed, so the press interrupts it.
    host->RunFor(0.9);
    typewriter.NextTextButtonPressed();
    EXPECT_EQ(typewriter.a, 2);
    host->RunFor(2.5);
    EXPECT_EQ(typewriter.TypewriterDisplayText->text, "Second.");
    EXPECT_TRUE(typewriter.NextButton->object().IsActivatedSelf());

    // Pressed with the last string on screen: the call logs a message and leaves the text as it
    // is, which the further 2 s confirm.
    typewriter.NextTextButtonPressed();
    EXPECT_EQ(typewriter.a, 2);
    EXPECT_TRUE(Log::Contains("no string after string 2"));
    host->RunFor(2.0);
    EXPECT_EQ(typewriter.TypewriterDisplayText->text, "Second.");
}

// With no strings the left-over text is still cleared, while the button stays hidden and a press
// on Next changes nothing.
TEST_F(TypewriterTest, AnEmptyListTypesNothing) {
    TypewriterText& typewriter = Make({});
    typewriter.object().SetActivated(true);
    host->RunFor(2.0);
    typewriter.NextTextButtonPressed();
    host->RunFor(1.0);
    EXPECT_EQ(typewriter.TypewriterDisplayText->text, "");
    EXPECT_FALSE(typewriter.NextButton->object().IsActivatedSelf());
}

TEST(TypewriterInLevel, FinishStartsTheCountdownHalfASecondLaterAndTheStoryIsGoneAfterOne) {
    FlowWorld world;
    // Stored before the scene is opened, since the gameplay scene picks its story from this
    // setting.
    world.store->WriteInt("CurrentLevel", 2);
    world.Open(flow::kGameplayIndex);
    LevelManager& manager = *LevelManager::instance;
    world.host->RunFor(15.0);
    EXPECT_FALSE(manager.ActiveTimer);
    SceneObject* story = manager.DialogBox->FindChild("Typewriter (2)");
    // The reference turns false once the object is destroyed, while the plain pointer would
    // dangle; after the press only the reference is used.
    const Ref<SceneObject> storyRef(story);
    ASSERT_TRUE(story->FindChild("FinishButton")->Get<Button>()->Press()) << "shown after the last string";
    const double pressed = Time::SinceStart();
    // At most 64 frames, or 1 s, so a countdown that never starts fails the time check instead of
    // hanging the test.
    for (int i = 0; i < 64 && !manager.ActiveTimer; ++i) {
        world.host->RunFrame();
    }
    EXPECT_NEAR(Time::SinceStart() - pressed, 0.5, 1.0 / 64.0);
    EXPECT_FALSE(manager.DialogBox->IsActivatedSelf());
    // The panel is hidden by now, but its story object lives on for another half second.
    EXPECT_TRUE(storyRef);
    for (int i = 0; i < 64 && storyRef; ++i) {
        world.host->RunFrame();
    }
    EXPECT_FALSE(storyRef);
    EXPECT_NEAR(Time::SinceStart() - pressed, 1.0, 1.0 / 64.0);
}

TEST(TypewriterInLevel, AMessageFinishHidesThePanelAtOnceAndGoesTwoSecondsLater) {
    FlowWorld world;
    world.store->WriteInt("CurrentLevel", 1);
    world.Open(flow::kGameplayIndex);
    LevelManager& manager = *LevelManager::instance;
    SceneObject* message = manager.DialogBox->FindChild("checkpointmessage (2)");
    // Activated by hand in place of reaching the checkpoint in play; only the message's own
    // behaviour is under test.
    message->SetActivated(true);
    world.host->RunFor(3.0);
    EXPECT_EQ(message->FindChild("StoryText")->Get<Text>()->text, scenes::CheckpointMessage(2).front());
    const Ref<SceneObject> messageRef(message);
    ASSERT_TRUE(message->FindChild("FinishButton")->Get<Button>()->Press());
    EXPECT_FALSE(manager.DialogBox->IsActivatedSelf());
    // Brackets the 2 s removal, which is 128 frames: the message still exists after 126 and must
    // be gone after 129.
    world.host->RunFor(2.0 - 2.0 / 64.0);
    EXPECT_TRUE(messageRef);
    world.host->RunFor(3.0 / 64.0);
    EXPECT_FALSE(messageRef);
}

// Each level's story as a person meets it: a page that turns by itself is short enough to read while it
// types, and stays readable (nearly opaque) for most of the 0.8 s before the next; the last page, which
// waits for Start, is up with its button within the walkthroughs' 14 s.
TEST(TypewriterInLevel, EveryStoryTurnsOnlyPagesAPersonReadsAsTheyType) {
    constexpr std::size_t kOneLine = 48; // characters of the story window's font in one line
    for (int level = 1; level <= LevelManager::kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::vector<std::string>& pages = scenes::LevelStory(level);
        ASSERT_GE(pages.size(), 2u);
        // Leaves out the last page, which waits for the player. Writing page + 1 on the left
        // avoids subtracting from an unsigned size.
        for (std::size_t page = 0; page + 1 < pages.size(); ++page) {
            EXPECT_LE(pages[page].size(), kOneLine)
                << "page " << page + 1 << " turns by itself: \"" << pages[page] << "\"";
        }
        // A new world for each level, so no story, setting or clock carries over from the level
        // before.
        FlowWorld world;
        world.store->WriteInt("CurrentLevel", level);
        world.Open(flow::kGameplayIndex);
        LevelManager& manager = *LevelManager::instance;
        SceneObject* story = manager.DialogBox->FindChild(LevelManager::TypewriterName(level));
        ASSERT_NE(story, nullptr);
        const Text& display = *story->FindChild("StoryText")->Get<Text>();
        const SceneObject& finish = *story->FindChild("FinishButton");
        std::vector<int> readable(pages.size(), 0);
        int frames = 0;
        // 14 s are 896 frames at 1/64 s. The loop ends early once the button shows, so the counts
        // cover the story up to that moment.
        for (; frames < 14 * 64 && !finish.IsActivatedSelf(); ++frames) {
            world.host->RunFrame();
            for (std::size_t page = 0; page < pages.size(); ++page) {
                // A frame counts only when the page is complete and nearly opaque; half-typed and
                // fading text are left out.
                if (display.text == pages[page] && display.alpha() >= 0.9f) {
                    ++readable[page];
                }
            }
        }
        EXPECT_TRUE(finish.IsActivatedSelf()) << "the last page is not up with Start within 14 s";
        EXPECT_EQ(display.text, pages.back());
        for (std::size_t page = 0; page + 1 < pages.size(); ++page) {
            // 32 frames are 0.5 s, out of the 0.8 s between a finished page and the next.
            EXPECT_GE(readable[page], 32) << "page " << page + 1 << " was readable for only "
                                          << readable[page] << " frames of 1/64 s before it faded";
        }
    }
}

} // namespace
