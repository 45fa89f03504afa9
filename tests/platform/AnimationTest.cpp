/*
 * Checks clip playback on a small door and panel hierarchy, stepping a headless host in quarter
 * seconds so that poses can be compared at known clip times. Tests add clips, start them by name,
 * run frames and read the transform, the colours or the playback state. Most of the movement runs
 * along x over one second, which makes the expected value easy to derive from the frame count. The
 * last group turns on finishing of Once clips and checks how later requests wait or cut in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "engine/headless/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/animation/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Runs a given call in its OnFrame, once.
class CallOnFrame : public Component {
public:
    explicit CallOnFrame(std::function<void()> call) : m_call(std::move(call)) {}
    void OnFrame() override {
        if (m_call) {
            // Empties m_call before running it, so the call happens once even if it leads back
            // here. The function itself lives in the temporary until the call returns.
            std::exchange(m_call, {})();
        }
    }

private:
    std::function<void()> m_call;
};

// Resumes after the components' OnFrame calls of the frame, which gives a start from a third point
// in the frame. The pointer must outlive the wait.
Sequence PlayAfterOneFrame(Animation* animation) {
    co_await NextFrame();
    animation->Play("Slide");
}

constexpr float kStep = 0.25f; // exact in binary, so clip times below are exact

class AnimationPlayback : public ::testing::Test {
protected:
    // Declaration order matters: the runtime comes from the host, the objects from the runtime and
    // the animation from the door, each initialised from the one before.
    HeadlessHost host{kStep};
    Runtime& rt = host.runtime();
    SceneObject& door = rt.CreateObject("Door");
    SceneObject& panel = rt.CreateObject("Panel", &door);
    Animation* animation = door.Add<Animation>();

    // The log is shared between tests, and some of them count its lines, so each starts with none.
    AnimationPlayback() { Log::Clear(); }

    float PanelX() const { return panel.transform().localPosition().x; }
    static std::size_t LinesContaining(const std::string& text) {
        return static_cast<std::size_t>(
            std::count_if(Log::Lines().begin(), Log::Lines().end(),
                          [&](const Log::Line& l) { return l.text.find(text) != std::string::npos; }));
    }
};

TEST_F(AnimationPlayback, SamplesAtExactTimesOnceAndLooped) {
    struct Case {
        AnimationClip::WrapMode wrap;
        int frames;
        float x;
        bool playing;
    };
    const Case cases[] = {
        {AnimationClip::WrapMode::Once, 0, 0.0f, true}, // Play writes time 0 at once
        {AnimationClip::WrapMode::Once, 1, 1.0f, true},
        {AnimationClip::WrapMode::Once, 3, 3.0f, true},
        {AnimationClip::WrapMode::Once, 4, 4.0f, false}, // reached its length: stops, pose kept
        {AnimationClip::WrapMode::Once, 7, 4.0f, false},
        {AnimationClip::WrapMode::Loop, 4, 0.0f, true}, // wrapped to the start
        {AnimationClip::WrapMode::Loop, 5, 1.0f, true},
        {AnimationClip::WrapMode::Loop, 11, 3.0f, true},
    };
    for (const Case& c : cases) {
        AnimationClip slide("Slide", c.wrap);
        // Four units in one second at 0.25 s a frame make one unit a frame, so x equals the number
        // of frames until the clip ends or wraps. Eleven looped frames are 2.75 s, which wraps to
        // 0.75 s and gives 3.
        slide.Position("Panel", {{0.0f, Vec3(0.0f)}, {1.0f, Vec3(4.0f, 0.0f, 0.0f)}});
        // Every case adds its clip under the same name. The newest has to be the one played, or
        // the looped cases would stop like the Once clip added before them.
        animation->AddClip(std::move(slide));
        // A place the clip never reaches, so the case with no frames proves that Play itself wrote
        // the pose at time 0.
        panel.transform().SetLocalPosition(Vec3(9.0f));
        ASSERT_TRUE(animation->Play("Slide"));
        host.RunFrames(c.frames);
        const std::string label =
            std::to_string(c.frames) + (c.wrap == AnimationClip::WrapMode::Loop ? " looped" : " once");
        EXPECT_FLOAT_EQ(PanelX(), c.x) << label;
        EXPECT_EQ(animation->IsPlaying("Slide"), c.playing) << label;
        // The two names differ once a clip has finished: nothing is playing any more, but the clip
        // stays the current one.
        EXPECT_EQ(animation->playingClipName(), c.playing ? "Slide" : "") << label;
        EXPECT_EQ(animation->currentClipName(), "Slide") << label;
    }
}

TEST_F(AnimationPlayback, TheFirstAdvanceIsTheFrameAfterTheCallWhereverItCameFrom) {
    // Three animated objects: started from an earlier component's OnFrame, from a later one's, and from a
    // sequence (after every OnFrame), all in the same frame.
    Animation* started[3] = {};
    SceneObject& early = rt.CreateObject("Early"); // its OnFrame runs before the animations'
    // Captures the array by reference, because its entries are filled in only after this component
    // is added.
    early.Add<CallOnFrame>([&] { started[0]->Play("Slide"); });
    for (int i = 0; i < 3; ++i) {
        SceneObject& target = rt.CreateObject("Target" + std::to_string(i));
        started[i] = target.Add<Animation>();
        // Without this the clip could start by itself, and the clip time would no longer show when
        // the explicit Play came.
        started[i]->playOnStart = false;
        AnimationClip slide("Slide");
        slide.Position("", {{0.0f, Vec3(0.0f)}, {1.0f, Vec3(4.0f, 0.0f, 0.0f)}});
        started[i]->AddClip(std::move(slide));
    }
    rt.CreateObject("Late").Add<CallOnFrame>([&] { started[1]->Play("Slide"); });
    // The empty call does nothing; this component is only there to own the sequence.
    early.Add<CallOnFrame>([] {})->StartSequence(PlayAfterOneFrame(started[2]));

    host.RunFrame(); // every Play happens in this frame (the sequence resumes in the first frame)
    // Two advances give 0.5 s. An animation that already advanced in the frame of its Play would
    // stand at 0.75 s, so equal times show that the place of the call does not matter.
    host.RunFrames(2);
    for (Animation* animation : started) {
        EXPECT_FLOAT_EQ(animation->clipTime(), 0.5f) << animation->object().name();
    }
}

TEST_F(AnimationPlayback, RotationSlerpsAndScaleInterpolates) {
    AnimationClip turn("Turn");
    turn.RotationEuler("", {{0.0f, Vec3(0.0f)}, {1.0f, Vec3(0.0f, 90.0f, 0.0f)}})
        .Scale("Panel", {{0.0f, Vec3(1.0f)}, {1.0f, Vec3(3.0f)}});
    animation->AddClip(std::move(turn));
    animation->Play("Turn");
    // Half a second is half way: 45 of 90 degrees, and a scale of 2 between 1 and 3. The angle
    // gets a tolerance because it passes through a rotation and back to Euler angles.
    host.RunFrames(2);
    EXPECT_NEAR(door.transform().localEuler().y, 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 2.0f);
}

TEST_F(AnimationPlayback, PausedTimeHoldsThePoseUnlessUnscaled) {
    AnimationClip slide("Slide");
    slide.Position("Panel", {{0.0f, Vec3(0.0f)}, {1.0f, Vec3(4.0f, 0.0f, 0.0f)}});
    animation->AddClip(std::move(slide));
    animation->Play("Slide");
    host.RunFrame();
    // One frame has brought x to 1. With the scale at 0 two more frames add nothing, and the
    // switch to real time lets the next one move it to 2.
    Time::SetScale(0.0f);
    host.RunFrames(2);
    EXPECT_FLOAT_EQ(PanelX(), 1.0f);
    animation->useRealTime = true;
    host.RunFrame();
    EXPECT_FLOAT_EQ(PanelX(), 2.0f);
    // The scale is global, so it is put back for the tests that follow.
    Time::SetScale(1.0f);
}

TEST_F(AnimationPlayback, CrossFadeBlendsFromThePoseAtTheCall) {
    AnimationClip held("Held", AnimationClip::WrapMode::Loop);
    // A single key holds x at 10 throughout; the length is set explicitly because one key at time
    // 0 spans none.
    held.Position("Panel", {{0.0f, Vec3(10.0f, 0.0f, 0.0f)}}).SetLength(1.0f);
    AnimationClip slide("Slide");
    slide.Position("Panel", {{0.0f, Vec3(0.0f)}, {1.0f, Vec3(8.0f, 0.0f, 0.0f)}});
    animation->AddClip(std::move(held));
    animation->AddClip(std::move(slide));
    animation->Play("Held");
    host.RunFrame();
    ASSERT_FLOAT_EQ(PanelX(), 10.0f);

    ASSERT_TRUE(animation->CrossFade("Slide", 1.0f));
    EXPECT_FLOAT_EQ(PanelX(), 10.0f) << "weight 0 at the call";
    EXPECT_TRUE(animation->IsPlaying("Slide"));
    EXPECT_FALSE(animation->IsPlaying("Held"));
    // The fade is then half done as well, so x is 10 + (4 - 10) * 0.5 = 7. After two more frames
    // the weight is 1 and the clip's own 8 remains.
    host.RunFrames(2); // 0.5 s: the clip says 4, half way from 10
    EXPECT_FLOAT_EQ(PanelX(), 7.0f);
    EXPECT_TRUE(animation->IsFading());
    host.RunFrames(2);
    EXPECT_FLOAT_EQ(PanelX(), 8.0f);
    EXPECT_FALSE(animation->IsFading());
}

TEST_F(AnimationPlayback, CrossFadeToTheCurrentClipKeepsItWherePlayRestarts) {
    AnimationClip slide("Slide");
    slide.Position("Panel", {{0.0f, Vec3(0.0f)}, {1.0f, Vec3(4.0f, 0.0f, 0.0f)}});
    animation->AddClip(std::move(slide));
    animation->Play("Slide");
    host.RunFrames(2);
    // The clip is already current, so its time stays at 0.5 s where Play would go back to 0.
    animation->CrossFade("Slide", 0.3f);
    EXPECT_FLOAT_EQ(animation->clipTime(), 0.5f);
    host.RunFrames(2); // finished
    animation->CrossFade("Slide", 0.3f);
    EXPECT_FALSE(animation->IsPlaying()) << "a finished Once clip stays finished";
    animation->Play("Slide");
    EXPECT_TRUE(animation->IsPlaying("Slide"));
    EXPECT_FLOAT_EQ(PanelX(), 0.0f);
}

TEST_F(AnimationPlayback, UnknownClipLogsOnceAndKeepsTheCurrentClip) {
    AnimationClip slide("Slide", AnimationClip::WrapMode::Loop);
    slide.Position("Panel", {{0.0f, Vec3(0.0f)}, {1.0f, Vec3(4.0f, 0.0f, 0.0f)}});
    animation->AddClip(std::move(slide));
    animation->Play("Slide");
    host.RunFrame();
    EXPECT_FALSE(animation->Play("Nope"));
    EXPECT_FALSE(animation->CrossFade("Nope", 0.2f));
    // Both failed calls together leave one line, so a wrong name asked for repeatedly does not
    // fill the log.
    EXPECT_EQ(LinesContaining("Animation on \"Door\": no clip named \"Nope\""), 1u);
    EXPECT_TRUE(animation->IsPlaying("Slide"));
    host.RunFrame();
    // Two frames of movement in all: the failed calls neither stopped the clip nor set it back.
    EXPECT_FLOAT_EQ(PanelX(), 2.0f);
}

TEST_F(AnimationPlayback, ColourAndAlphaTracksDriveTextAndImage) {
    Text* text = door.Add<Text>();
    Image* icon = panel.Add<Image>();
    icon->color = Vec4(0.2f, 0.4f, 0.6f, 1.0f);
    AnimationClip fade("Fade");
    fade.Color("", {{0.0f, Vec4(1.0f)}, {1.0f, Vec4(1.0f, 0.0f, 0.0f, 0.5f)}})
        .Alpha("Panel", {{0.0f, 1.0f}, {1.0f, 0.0f}});
    animation->AddClip(std::move(fade));
    animation->Play("Fade");
    host.RunFrames(2);
    // Half way from white to (1, 0, 0, 0.5), with alpha blended along with the colour: (1 + 0.5) /
    // 2 = 0.75.
    EXPECT_EQ(text->color, Vec4(1.0f, 0.5f, 0.5f, 0.75f));
    EXPECT_EQ(icon->color, Vec4(0.2f, 0.4f, 0.6f, 0.5f)) << "alpha alone, the tint kept";
    // Six frames are 1.5 s, past the clip's one second, so it has stopped by itself.
    host.RunFrames(4);
    EXPECT_FALSE(animation->IsPlaying());
    text->color = Vec4(1.0f); // what a typewriter does after the fade
    host.RunFrame();
    EXPECT_EQ(text->color, Vec4(1.0f)) << "a finished clip no longer writes";
}

TEST_F(AnimationPlayback, MissingTargetsLogOnceAndTheRestPlays) {
    AnimationClip clip("Clip", AnimationClip::WrapMode::Loop);
    clip.Position("Ghost", {{0.0f, Vec3(1.0f)}})
        .Alpha("Panel", {{0.0f, 0.5f}}) // Panel has no image or text
        .Position("Panel", {{0.0f, Vec3(0.0f)}, {1.0f, Vec3(4.0f, 0.0f, 0.0f)}});
    animation->AddClip(std::move(clip));
    animation->Play("Clip");
    // The clip is sampled several times with two tracks that find no target, yet each problem is
    // logged once and the last track still moves the panel to 3.
    host.RunFrames(3);
    EXPECT_FLOAT_EQ(PanelX(), 3.0f);
    EXPECT_EQ(LinesContaining("no object at \"Ghost\""), 1u);
    EXPECT_EQ(LinesContaining("no image or text at \"Panel\""), 1u);
}

TEST_F(AnimationPlayback, EventsRunWhenPlaybackPassesThem) {
    int ends = 0;
    int halves = 0;
    int starts = 0;
    AnimationClip once("Once");
    // These clips have no tracks to take a length from, so it is set by hand.
    once.SetLength(1.0f);
    // Added with the later event first; the order of adding does not have to follow the times.
    once.AddEvent(1.0f, [&] { ++ends; }).AddEvent(0.0f, [&] { ++starts; });
    AnimationClip loop("Loop", AnimationClip::WrapMode::Loop);
    loop.SetLength(1.0f);
    loop.AddEvent(0.5f, [&] { ++halves; });
    animation->AddClip(std::move(once));
    animation->AddClip(std::move(loop));

    animation->Play("Once");
    EXPECT_EQ(starts, 0) << "events run in the frame loop, not inside Play";
    // Two seconds are twice the clip's length, which shows that the events at its very start and
    // end run once each and do not repeat after it has finished.
    host.RunFrames(8);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);

    animation->Play("Loop");
    host.RunFrames(9); // 2.25 s: passes 0.5 and 1.5
    EXPECT_EQ(halves, 2);
}

TEST_F(AnimationPlayback, AnEventMayStartAnotherClip) {
    int after = 0;
    AnimationClip first("First");
    first.SetLength(0.5f);
    // Both events are due at 0.5 s, in the order added. The first replaces the clip, and with it
    // the second loses its turn.
    first.AddEvent(0.5f, [this] { animation->Play("Second"); }).AddEvent(0.5f, [&] { ++after; });
    AnimationClip second("Second", AnimationClip::WrapMode::Loop);
    second.SetLength(1.0f);
    animation->AddClip(std::move(first));
    animation->AddClip(std::move(second));
    animation->Play("First");
    host.RunFrames(2);
    EXPECT_TRUE(animation->IsPlaying("Second"));
    EXPECT_EQ(after, 0) << "the events left of the replaced clip are dropped";
}

TEST_F(AnimationPlayback, DisablingStopsAndEnablingPlaysTheDefaultAgain) {
    AnimationClip grow("Grow");
    grow.Scale("", {{0.0f, Vec3(0.0f)}, {1.0f, Vec3(1.0f)}});
    animation->AddClip(std::move(grow));
    // Without a name the default clip plays, here the only one added.
    animation->Play();
    host.RunFrames(2);
    animation->SetEnabled(false);
    EXPECT_FALSE(animation->IsPlaying());
    host.RunFrame();
    EXPECT_FLOAT_EQ(door.transform().localScale().x, 0.5f) << "the pose stays where it stopped";

    // Enabling the component alone is not enough while its object is inactive. Activating the
    // object then starts the clip from time 0, which is why the scale drops from 0.5 to 0.
    door.SetActivated(false);
    animation->SetEnabled(true);
    EXPECT_FALSE(animation->IsPlaying()) << "nothing plays on an inactive object";
    door.SetActivated(true); // an opening window: the default clip from its start
    EXPECT_TRUE(animation->IsPlaying("Grow"));
    EXPECT_FLOAT_EQ(door.transform().localScale().x, 0.0f);
}

} // namespace

namespace {

// A blow (a Once clip) and the walk asked right after it, as a townsperson's behaviour asks for both.
class OnceClipsFinish : public AnimationPlayback {
protected:
    // Each clip puts the panel at an x that tells it apart: 1 for the walk, 2 for the run, up to 6
    // and back for the punch, down to -3 for the fall. The walk is already playing when a test
    // begins.
    OnceClipsFinish() {
        AnimationClip walk("Walk", AnimationClip::WrapMode::Loop);
        walk.Position("Panel", {{0.0f, Vec3(1.0f, 0.0f, 0.0f)}}).SetLength(1.0f);
        AnimationClip run("Run", AnimationClip::WrapMode::Loop);
        run.Position("Panel", {{0.0f, Vec3(2.0f, 0.0f, 0.0f)}}).SetLength(1.0f);
        AnimationClip punch("Punch");
        punch.Position("Panel", {{0.0f, Vec3(0.0f)}, {0.5f, Vec3(6.0f, 0.0f, 0.0f)}, {1.0f, Vec3(0.0f)}});
        AnimationClip fall("Fall");
        fall.Position("Panel", {{0.0f, Vec3(0.0f)}, {1.0f, Vec3(-3.0f, 0.0f, 0.0f)}});
        animation->AddClip(std::move(walk));
        animation->AddClip(std::move(run));
        animation->AddClip(std::move(punch));
        animation->AddClip(std::move(fall));
        animation->finishOnceClips = true;
        animation->Play("Walk");
        host.RunFrame();
    }
};

TEST_F(OnceClipsFinish, AWalkAskedInTheFrameOfAPunchWaitsForItsEnd) {
    animation->CrossFade("Punch", 0.0f);
    // The punch is a Once clip that has not finished, so the looping walk is kept as the waiting
    // clip and does not replace it, even with a fade of 0.
    animation->CrossFade("Walk", 0.0f); // the same frame
    EXPECT_EQ(animation->currentClipName(), "Punch");
    EXPECT_EQ(animation->waitingClipName(), "Walk");
    host.RunFrames(2);
    EXPECT_FLOAT_EQ(PanelX(), 6.0f) << "the fist is out half way through";
    // There is one waiting place, so the run takes it from the walk.
    animation->CrossFade("Run", 0.0f); // asked again, differently: the last request waits
    host.RunFrame();
    EXPECT_EQ(animation->currentClipName(), "Punch");
    host.RunFrame(); // 1 s: the punch is over, the run takes its place in this frame
    EXPECT_EQ(animation->currentClipName(), "Run");
    EXPECT_TRUE(animation->IsPlaying("Run"));
    EXPECT_FLOAT_EQ(PanelX(), 2.0f);
    EXPECT_TRUE(animation->waitingClipName().empty());
}

TEST_F(OnceClipsFinish, AnotherOnceClipPlayOrStopCutsInAndDropsTheWaitingWalk) {
    const struct {
        const char* name;
        std::function<void(Animation&)> cut;
        const char* after; // the clip current two frames after the cut
    } cases[] = {
        {"a fall", [](Animation& a) { a.CrossFade("Fall", 0.0f); }, "Fall"},
        {"a play", [](Animation& a) { a.Play("Walk"); }, "Walk"},
        {"a stop", [](Animation& a) { a.Stop(); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        animation->CrossFade("Punch", 0.0f);
        // Leaves a run waiting in each case, which the cut must then discard.
        animation->CrossFade("Run", 0.0f);
        host.RunFrame();
        c.cut(*animation);
        EXPECT_TRUE(animation->waitingClipName().empty());
        // With the frame before the cut this makes 1.5 s, while the punch lasts 1 s. A run still
        // waiting would have taken over by now and shown up as the current clip.
        host.RunFrames(5); // past the punch's end
        EXPECT_EQ(animation->currentClipName(), c.after);
        // Brings the looping walk back so that the next case starts from the same state, also
        // after a stop that left no current clip.
        animation->Play("Walk");
    }
}

TEST_F(OnceClipsFinish, WithoutTheFlagTheLastRequestOfTheFrameIsTheOneSeen) {
    animation->finishOnceClips = false;
    animation->CrossFade("Punch", 0.0f);
    // The same two requests as in the waiting test: with the flag off the walk replaces the punch
    // at once and nothing waits.
    animation->CrossFade("Walk", 0.0f);
    EXPECT_EQ(animation->currentClipName(), "Walk");
    EXPECT_TRUE(animation->waitingClipName().empty());
}

} // namespace
