/*
 * Tests coroutine sequences and timed calls against a simulated clock: when they start, on which
 * frame they end, and what deactivating or destroying their owner does to them. The sequences
 * append to a vector of strings as they go, so comparing it shows missing, extra and misplaced
 * steps alike. Most tests use the host's default 60 frames a second, which turns each wait into a
 * known frame number. The last ones compare physics ticks with the clock over an hour of frames
 * and with very long frames.
 */
#include <gtest/gtest.h>

#include "engine/headless/HeadlessHost.h"
#include "platform/Runtime.h"
#include "platform/Time.h"

namespace {

class Sequences : public ::testing::Test {
protected:
    // The order matters, as members are initialised from top to bottom: each of the next three is
    // built from the one before it.
    HeadlessHost host;
    Runtime& rt = host.runtime();
    SceneObject& owner = rt.CreateObject("Owner");
    Component* component = owner.Add<Component>();
    std::vector<std::string> steps;
};

// The coroutine keeps a reference to the vector, not a copy, so the vector must live as long as
// the sequence can still resume.
Sequence WaitThen(std::vector<std::string>& steps, float seconds, bool real) {
    steps.push_back("begin");
    if (real) {
        co_await WaitReal(seconds);
    } else {
        co_await Wait(seconds);
    }
    steps.push_back("end@" + std::to_string(Time::FrameNumber()));
}

TEST_F(Sequences, RunsToItsFirstWaitAtOnce) {
    component->StartSequence(WaitThen(steps, 1.0f, false));
    // No frame has run yet, so this entry can only come from inside StartSequence.
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
}

TEST_F(Sequences, AWaitEndsOnTheFirstFramePastItsTime) {
    // For example, 0.02 s falls between frame 1 (0.0167 s) and frame 2 (0.0333 s), so it ends on
    // frame 2. A wait of zero still takes one frame.
    struct Case {
        float seconds;
        std::uint64_t frame;
    };
    // At 60 frames a second, frame N ends at N/60 s.
    for (const Case c :
         {Case{0.0f, 1}, Case{1.0f / 60.0f, 1}, Case{0.02f, 2}, Case{0.5f, 30}, Case{1.0f, 60}}) {
        HeadlessHost fresh;
        Component* owned = fresh.runtime().CreateObject("O").Add<Component>();
        std::vector<std::string> log;
        owned->StartSequence(WaitThen(log, c.seconds, false));
        // The two spare frames let a wait that ends late log its wrong frame number instead of
        // nothing.
        fresh.RunFrames(static_cast<int>(c.frame) + 2);
        ASSERT_EQ(log.size(), 2u) << c.seconds;
        EXPECT_EQ(log[1], "end@" + std::to_string(c.frame)) << "Wait(" << c.seconds << ")";
    }
}

TEST_F(Sequences, ScaledWaitsStopAtTimeScaleZeroAndRealWaitsGoOn) {
    std::vector<std::string> scaled;
    std::vector<std::string> real;
    component->StartSequence(WaitThen(scaled, 0.5f, false));
    component->StartSequence(WaitThen(real, 0.5f, true));
    Time::SetScale(0.0f);
    host.RunFrames(120);
    EXPECT_EQ(scaled.size(), 1u);
    ASSERT_EQ(real.size(), 2u);
    EXPECT_EQ(real[1], "end@30");
    Time::SetScale(1.0f);
    host.RunFrames(30);
    EXPECT_EQ(scaled.size(), 2u);
    // Scaled time stood still for the first 120 frames, so the 30 frames of 0.5 s count from
    // there: 120 + 30.
    EXPECT_EQ(scaled[1], "end@150");
}

TEST_F(Sequences, EndsWhenItsOwnerIsDeactivatedOrDestroyedMidWait) {
    for (const bool destroy : {false, true}) {
        HeadlessHost fresh;
        SceneObject& parent = fresh.runtime().CreateObject("Parent");
        SceneObject& object = fresh.runtime().CreateObject("O", &parent);
        Component* owned = object.Add<Component>();
        std::vector<std::string> log;
        owned->StartSequence(WaitThen(log, 0.1f, false));
        // The wait takes six frames, so after two the sequence is still in the middle of it.
        fresh.RunFrames(2);
        if (destroy) {
            fresh.runtime().DestroyNow(object);
        } else {
            parent.SetActivated(false); // an ancestor's deactivation counts too
            fresh.RunFrames(2);
            // Activating the parent again must not revive the sequence: deactivation ended it and
            // did not merely pause it.
            parent.SetActivated(true);
        }
        fresh.RunFrames(30);
        EXPECT_EQ(log, (std::vector<std::string>{"begin"})) << (destroy ? "destroyed" : "deactivated");
        EXPECT_EQ(fresh.runtime().runningSequenceCount(), 0u);
    }
}

Sequence DeactivateSelf(SceneObject& object, std::vector<std::string>& steps) {
    steps.push_back("before");
    // Ends the sequence while its body is still running, so the code goes on to the next co_await
    // and is not resumed after it.
    object.SetActivated(false);
    steps.push_back("rest of the step");
    co_await NextFrame();
    steps.push_back("never");
}

TEST_F(Sequences, ADeactivationFromInsideItsOwnStepFinishesThatStep) {
    component->StartSequence(DeactivateSelf(owner, steps));
    // Activated again before any frame runs, so a missing "never" cannot be put down to an
    // inactive owner.
    owner.SetActivated(true);
    host.RunFrames(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "rest of the step"}));
}

Sequence Child(std::vector<std::string>& steps) {
    steps.push_back("child begins");
    co_await Wait(0.05f);
    steps.push_back("child ends");
}

Sequence Parent(std::vector<std::string>& steps) {
    steps.push_back("parent begins");
    // The parent resumes in the frame in which the child ends: 0.05 s is three frames, hence "@3"
    // in the test.
    co_await Child(steps);
    steps.push_back("parent goes on@" + std::to_string(Time::FrameNumber()));
}

TEST_F(Sequences, AwaitingAnotherSequenceRunsItAndResumesAfterIt) {
    component->StartSequence(Parent(steps));
    EXPECT_EQ(steps, (std::vector<std::string>{"parent begins", "child begins"}));
    host.RunFrames(5);
    EXPECT_EQ(steps,
              (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent goes on@3"}));
}

TEST_F(Sequences, AnAwaitedChildEndsWithItsParentWhenTheOwnerGoesMidChild) {
    for (const bool destroy : {false, true}) {
        HeadlessHost fresh;
        SceneObject& object = fresh.runtime().CreateObject("O");
        Component* owned = object.Add<Component>();
        std::vector<std::string> log;
        owned->StartSequence(Parent(log));
        fresh.RunFrame(); // inside the child's wait
        if (destroy) {
            fresh.runtime().DestroyNow(object);
        } else {
            object.SetActivated(false);
        }
        fresh.RunFrames(10);
        if (!destroy) {
            object.SetActivated(true);
            fresh.RunFrames(10);
        }
        EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"})) << destroy;
        EXPECT_EQ(fresh.runtime().runningSequenceCount(), 0u);
        // Both coroutine frames are freed by now; the leak check at exit would report them otherwise.
    }
}

TEST_F(Sequences, RefusesToStartOnAnInactiveObject) {
    owner.SetActivated(false);
    // An id of 0 means refused, and the body has not run even as far as its first step.
    EXPECT_EQ(component->StartSequence(WaitThen(steps, 0.1f, false)), 0u);
    EXPECT_TRUE(steps.empty());
}

class Counter : public Component {
public:
    int calls = 0;
    void Count() { ++calls; }
};

TEST_F(Sequences, CallLaterKeepsItsTimeAcrossADeactivation) {
    Counter* counter = owner.Add<Counter>();
    // Unlike a sequence, a delayed call survives deactivation, and the inactive time counts: 10 +
    // 10 + 9 frames leave it one short of the 30 it needs.
    counter->CallLater(&Counter::Count, 0.5f);
    host.RunFrames(10);
    owner.SetActivated(false);
    host.RunFrames(10);
    owner.SetActivated(true);
    host.RunFrames(9);
    EXPECT_EQ(counter->calls, 0);
    EXPECT_TRUE(counter->HasPendingCalls(&Counter::Count));
    host.RunFrame(); // frame 30: 0.5 s
    EXPECT_EQ(counter->calls, 1);
    EXPECT_FALSE(counter->HasPendingCalls());
}

TEST_F(Sequences, CallEveryKeepsItsCadenceUntilCancelled) {
    Counter* counter = owner.Add<Counter>();
    // The first number is the delay before the first call and the second the interval; a fifth
    // call would come at 1.1 s, after the run ends.
    counter->CallEvery(&Counter::Count, 0.1f, 0.25f);
    host.RunFor(1.0);
    EXPECT_EQ(counter->calls, 4); // 0.1, 0.35, 0.6, 0.85
    counter->CancelCalls(&Counter::Count);
    host.RunFor(1.0);
    EXPECT_EQ(counter->calls, 4);
}

TEST(SequencesOfTwoRuntimes, AWaitCountsTheClockOfItsOwnRuntime) {
    HeadlessHost ahead;
    HeadlessHost behind;
    Component* owned = behind.runtime().CreateObject("O").Add<Component>();
    ahead.RunFrames(120); // the current runtime is now 2 s ahead of the owner's
    std::vector<std::string> log;
    // Measured from the other runtime's 2 s, the wait would be due at 2.5 s, which the 31 frames
    // below do not reach.
    owned->StartSequence(WaitThen(log, 0.5f, false));
    behind.RunFrames(31);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "end@30");
}

class TickCounter : public Component {
public:
    std::uint64_t ticks = 0;
    void OnPhysicsStep() override { ++ticks; }
};

// An hour of 1/60 s frames: the sums of float steps must not drift a physics tick or a wait's end frame.
TEST(LongSession, TicksAndWaitsStayOnTheirFramesAfterAnHour) {
    HeadlessHost host;
    TickCounter* counter = host.runtime().CreateObject("Clock").Add<TickCounter>();
    constexpr std::uint64_t kHour = 60 * 60 * 60;
    std::uint64_t wrongFrames = 0;
    for (std::uint64_t frame = 1; frame <= kHour; ++frame) {
        // The expected number is the step in 5 * frame / 6, rounded down: frame 1 gives 0 - 0, no
        // tick; frame 2 gives 1 - 0, one tick; frame 7 gives 5 - 5, none again.
        const std::uint64_t before = counter->ticks;
        host.RunFrame();
        // 0.02 s ticks in 1/60 s frames: five ticks every six frames.
        const std::uint64_t expected = (5 * frame) / 6 - (5 * (frame - 1)) / 6;
        // Counted instead of asserted, so a drift reports one total and not thousands of failures.
        wrongFrames += counter->ticks - before != expected ? 1 : 0;
    }
    EXPECT_EQ(wrongFrames, 0u);
    EXPECT_EQ(counter->ticks, kHour * 5 / 6);

    struct Case {
        float seconds;
        std::uint64_t frames;
    };
    for (const Case c :
         {Case{1.0f / 60.0f, 1}, Case{0.02f, 2}, Case{0.5f, 30}, Case{1.0f, 60}, Case{10.0f, 600}}) {
        std::vector<std::string> log;
        // The hour has already passed here, so each wait is measured from a large clock value and
        // must still take as many frames as on a new host.
        const std::uint64_t start = host.runtime().time().frameNumber;
        counter->StartSequence(WaitThen(log, c.seconds, false));
        host.RunFrames(static_cast<int>(c.frames) + 2);
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[1], "end@" + std::to_string(start + c.frames)) << "Wait(" << c.seconds << ")";
    }
}

// On a loaded machine every frame may be the longest a host lets through: each still runs all the
// physics ticks of its time, so the world moves on as far as the clock (and a level's countdown) does.
// Only a frame longer than that drops ticks, rather than spiralling.
TEST(LongSession, TheLongestFrameRunsEveryPhysicsTickOfItsTime) {
    const struct {
        float frame;
        bool keepsUp;
    } cases[] = {{0.2f, true}, {0.21f, true}, {Runtime::kLongestFrameStep, true}, {1.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        HeadlessHost host(c.frame);
        TickCounter* counter = host.runtime().CreateObject("Clock").Add<TickCounter>();
        host.RunFrames(100);
        const double ran = static_cast<double>(counter->ticks) * Time::PhysicsStepLength();
        // The counter starts ticking in the frame after the one it was made in.
        const double passed = Time::SinceStart() - c.frame;
        if (c.keepsUp) {
            // Allows one tick of difference, since time short of a full tick is still waiting to
            // be run.
            EXPECT_NEAR(ran, passed, 0.02);
        } else {
            EXPECT_LT(ran, 0.5 * passed);
        }
    }
}

} // namespace
