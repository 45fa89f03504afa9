/*
 * Checks what the platform layer does when it is called wrongly. A facade with no current runtime
 * returns a fixed default and logs, a refused argument logs and leaves the runtime as it was, and
 * a programming error ends the process in builds with assertions. A HeadlessHost makes its runtime
 * the current one, so tests of the first kind need every earlier host gone. The last tests show
 * that each runtime draws from its own seeded random stream.
 */
#include "platform/Keys.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/headless/HeadlessHost.h"
#include "platform/Application.h"
#include "platform/Check.h"
#include "platform/FrameSystem.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Time.h"

namespace {

std::size_t LinesWith(std::string_view text) {
    const auto& lines = Log::Lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [text](const Log::Line& line) {
        return line.text.find(text) != std::string::npos;
    }));
}

// A checked function of this test alone, so that its call site has never reported before.
int HalfOfEven(int value) {
    // The third argument is what the function returns when the condition holds. Comparing with !=
    // 0 also catches negative odd values, since -3 % 2 is -1.
    FE_FAIL_IF(value % 2 != 0, "HalfOfEven: " + std::to_string(value) + " is odd", -1);
    return value / 2;
}

TEST(FailIf, ReturnsItsResultEveryTimeAndLogsOncePerCallSite) {
    Log::Clear();
    EXPECT_EQ(HalfOfEven(8), 4);
    EXPECT_EQ(HalfOfEven(3), -1);
    // Fails at the call site that 3 has already reported, so it still gets -1 but adds no line;
    // the one line in the log names 3.
    EXPECT_EQ(HalfOfEven(5), -1);
    EXPECT_EQ(HalfOfEven(6), 3);
    EXPECT_EQ(LinesWith("HalfOfEven"), 1u);
    EXPECT_TRUE(Log::Contains("HalfOfEven: 3 is odd"));
}

// --- the facades with no runtime: a defined result and a log line, in every build

TEST(NoRuntime, TheFacadesReadDefaultsAndLog) {
    // A host left alive by another test would answer these calls, and the defaults below would
    // prove nothing.
    ASSERT_EQ(Runtime::Current(), nullptr);
    Log::Clear();
    EXPECT_EQ(Time::FrameStep(), 0.0f);
    EXPECT_EQ(Time::SinceStart(), 0.0);
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_EQ(Time::FrameNumber(), 0u);
    Time::SetScale(0.0f);
    EXPECT_FALSE(Input::BackPressed());
    EXPECT_EQ(Input::Axis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::KeyHeld(Keys::A));
    EXPECT_EQ(Scenes::activeName(), "");
    EXPECT_EQ(Scenes::activeIndex(), -1);
    Scenes::Load("MainMenu");
    EXPECT_EQ(FindObject("Canvas"), nullptr);
    EXPECT_EQ(FindComponent<Component>(), nullptr);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Random::Between(3, 9), 3);
    EXPECT_EQ(Random::Between(2.5f, 7.0f), 2.5f);
    EXPECT_EQ(Random::Unit(), 0.0f);
    for (const char* facade :
         {"Time::FrameStep", "Time::SetScale", "Input", "Scenes::activeName", "Scenes::Load", "FindObject",
          "FindComponent", "Application", "Random::Between"}) {
        EXPECT_TRUE(Log::Contains(std::string(facade) + ": no runtime is current")) << facade;
    }
}

// --- refused arguments: a log line and the runtime as it was

TEST(Refused, ADuplicateSceneNameOrBuildIndexKeepsTheFirstRegistration) {
    HeadlessHost host;
    Runtime& rt = host.runtime();
    std::vector<std::string> built;
    rt.RegisterScene("Menu", 2, [&](Runtime&) { built.push_back("first Menu"); });
    rt.RegisterScene("Menu", 3, [&](Runtime&) { built.push_back("second Menu"); });
    // A different name with a taken index is refused whole: the name is not kept either.
    rt.RegisterScene("Other", 2, [&](Runtime&) { built.push_back("Other"); });
    EXPECT_TRUE(Log::Contains("a scene named \"Menu\" is already registered"));
    EXPECT_TRUE(Log::Contains("build index 2 is already registered; \"Other\" is refused"));
    EXPECT_FALSE(rt.HasScene("Other"));

    // OpenScene takes effect in the next RunFrame, so each request gets a frame of its own.
    rt.OpenScene(2);
    host.RunFrame();
    rt.OpenScene(3); // never registered: the second "Menu" was refused
    host.RunFrame();
    EXPECT_EQ(built, (std::vector<std::string>{"first Menu"}));
    EXPECT_EQ(rt.activeSceneIndex(), 2);
}

class CountingSystem : public FrameSystem {
public:
    void BeginFrame(double /*realTime*/) override { ++begins; }
    int begins = 0;
};

TEST(Refused, ASystemAddedTwiceRunsOncePerFrame) {
    HeadlessHost host;
    CountingSystem system;
    host.runtime().AddSystem(system);
    host.runtime().AddSystem(system);
    EXPECT_TRUE(Log::Contains("AddSystem: that system is already added"));
    host.RunFrames(3);
    EXPECT_EQ(system.begins, 3);
    host.runtime().RemoveSystem(system);
    host.RunFrame();
    EXPECT_EQ(system.begins, 3);
}

TEST(Refused, AFrameStepThatIsNegativeOrNotANumberRunsNoFrame) {
    HeadlessHost host;
    Runtime& rt = host.runtime();
    // Sets the values the refused frames must leave alone: one frame, 0.5 s, which a float holds
    // exactly.
    rt.RunFrame(0.5f);
    // NaN is neither below zero nor above it, so a plain test for a negative step would let it
    // through.
    for (const float bad :
         {-0.1f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        rt.RunFrame(bad);
        EXPECT_EQ(rt.time().frameNumber, 1u) << bad;
        EXPECT_DOUBLE_EQ(rt.time().realTime, 0.5) << bad;
    }
    EXPECT_TRUE(Log::Contains("RunFrame: a frame step must be finite and 0 s or more"));
    rt.RunFrame(0.0f); // a frame of no time is a frame
    EXPECT_EQ(rt.time().frameNumber, 2u);
}

TEST(Refused, AHeadlessHostWithoutAPositiveStepRunsSixtiethsOfASecond) {
    for (const float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // Cleared on each pass, so that a line from the step before cannot satisfy the check
        // below.
        Log::Clear();
        HeadlessHost host(bad);
        EXPECT_FLOAT_EQ(host.frameStep(), 1.0f / 60.0f);
        EXPECT_TRUE(Log::Contains("a headless frame step must be a positive number of seconds")) << bad;
    }
}

// --- programming errors: fatal in dev builds

class Fatal : public ::testing::Test {
protected:
    void SetUp() override {
        // Without assertions there is no message for the death tests to match; a skip in SetUp
        // keeps the test body from running at all.
        if (!fe::check::kAssertsFatal) {
            GTEST_SKIP() << "assertions are compiled out of this build";
        }
        // The child re-runs this test from the start: threads in the statement are safe that way.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(Fatal, DereferencingANullOrDestroyedRef) {
    HeadlessHost host;
    Ref<SceneObject> none;
    EXPECT_DEATH(static_cast<void>(none->name()), "assertion failed: target != nullptr");
    SceneObject& object = host.runtime().CreateObject("Gone");
    Ref<SceneObject> gone(object);
    // Done before EXPECT_DEATH, whose child re-runs the test up to that statement and so destroys
    // the object too.
    host.runtime().DestroyNow(object);
    EXPECT_DEATH(static_cast<void>((*gone).name()), "assertion failed: target != nullptr");
}

TEST_F(Fatal, CreatingAnObjectWithNoRuntime) {
    ASSERT_EQ(Runtime::Current(), nullptr);
    EXPECT_DEATH(CreateObject("Orphan"), "assertion failed: runtime != nullptr");
}

TEST_F(Fatal, CallsFromAnotherThread) {
    HeadlessHost host;
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"a frame", [&host] { host.RunFrame(); }},
        {"the clock", [] { static_cast<void>(Time::FrameStep()); }},
        {"the input", [] { static_cast<void>(Input::BackPressed()); }},
        {"a random draw", [] { static_cast<void>(Random::Unit()); }},
        {"a scene load", [] { Scenes::Load("MainMenu"); }},
        {"a new object", [] { CreateObject("FromAThread"); }},
    };
    for (const auto& [what, call] : calls) {
        // The thread starts inside the statement, so that it fails in the child process. The
        // pattern is a regular expression, hence the escaped parentheses.
        EXPECT_DEATH(std::thread(call).join(), "assertion failed: std::this_thread::get_id\\(\\) == m_thread")
            << what;
    }
    host.RunFrame(); // its own thread is fine
    EXPECT_EQ(host.runtime().time().frameNumber, 1u);
}

class AddingSystem : public FrameSystem {
public:
    explicit AddingSystem(Runtime& runtime) : m_runtime(runtime) {}
    // Runs while the runtime is going through its systems, the moment when the list may not
    // change.
    void EndFrame(float /*frameStep*/) override { m_runtime.AddSystem(m_other); }

private:
    Runtime& m_runtime;
    CountingSystem m_other;
};

TEST_F(Fatal, AddingASystemFromInsideASystemsCall) {
    HeadlessHost host;
    AddingSystem adding(host.runtime());
    host.runtime().AddSystem(adding);
    EXPECT_DEATH(host.RunFrame(), "assertion failed: !m_inSystemCall");
    // The system is declared after the host and so dies first; it must leave the list before that.
    host.runtime().RemoveSystem(adding);
}

// --- random numbers per runtime

std::vector<float> Draws(int count) {
    // Gives count + 1 values, the last from the integer draw, so both kinds are compared. Whole
    // numbers up to 1000 convert to float exactly, which keeps == meaningful.
    std::vector<float> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(Random::Unit());
    }
    draws.push_back(static_cast<float>(Random::Between(0, 1000)));
    return draws;
}

TEST(RandomPerRuntime, TwoRunsInOneProcessDrawTheSameNumbers) {
    std::vector<float> first;
    {
        // The block ends the first host before the second begins, so nothing but the seed can make
        // the draws agree.
        HeadlessHost host;
        EXPECT_EQ(host.runtime().random().seed(), Random::kDefaultSeed);
        first = Draws(20);
    }
    HeadlessHost again;
    EXPECT_EQ(Draws(20), first);
}

TEST(RandomPerRuntime, TheHostsSeedStartsTheStreamAndReseedingRestartsIt) {
    std::vector<float> seven;
    {
        HeadlessHost host(1.0f / 60.0f, 7);
        EXPECT_EQ(host.runtime().random().seed(), 7u);
        seven = Draws(10);
        Random::Seed(7);
        EXPECT_EQ(Draws(10), seven);
    }
    HeadlessHost other(1.0f / 60.0f, 8);
    EXPECT_NE(Draws(10), seven);
}

TEST(RandomPerRuntime, EachRuntimeHasItsOwnStream) {
    HeadlessHost outer;
    const float outerFirst = Random::Unit();
    {
        HeadlessHost inner; // current now; its draws leave the outer stream alone
        EXPECT_EQ(Random::Unit(), outerFirst);
        Draws(50);
    }
    // Starts on the same number though more than fifty draws came before it in this process.
    HeadlessHost fresh;
    EXPECT_EQ(Random::Unit(), outerFirst);
}

} // namespace
