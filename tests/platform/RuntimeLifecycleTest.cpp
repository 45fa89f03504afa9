#include <gtest/gtest.h>

#include "engine/headless/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "support/Recorder.h"

namespace {

class Lifecycle : public ::testing::Test {
protected:
    std::vector<std::string> calls; // outlives the host: destruction still records hooks
    HeadlessHost host;
    Runtime& rt = host.runtime();

    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

class Sequenced : public Recorder {
public:
    using Recorder::Recorder;
    void OnStart() override {
        Recorder::OnStart();
        StartSequence(Steps());
        Invoke(&Sequenced::Later, 0.0f);
    }
    void Later() { Note("invoke"); }
    Sequence Steps() {
        Note("seq-begin");
        co_await NextFrame();
        Note("seq-resume");
    }
};

TEST_F(Lifecycle, HookOrderWithinFramesFollowsTheFrameContract) {
    SceneObject& object = rt.CreateObject("A");
    object.AddComponent<Sequenced>(&calls);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.create", "A.enable"}));

    host.RunFrame(); // 1/60 s: no physics tick yet
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.start", "A.seq-begin", "A.frame", "A.late"}));

    host.RunFrame(); // 2/60 s: the first 0.02 s tick falls in this frame
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"A.physics", "A.frame", "A.seq-resume", "A.invoke", "A.late"}));

    rt.SetAppPaused(true);
    rt.DestroyNow(object);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.pause", "A.disable", "A.destroy"}));
}

TEST_F(Lifecycle, StartWaitsForActivationAndEnabling) {
    SceneObject& parent = rt.CreateObject("P");
    SceneObject& child = rt.CreateObject("C", &parent);
    parent.SetActive(false);
    child.AddComponent<Recorder>(&calls);
    Recorder* later = rt.CreateObject("D").AddComponent<Recorder>(&calls);
    later->SetEnabled(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"D.create", "D.enable", "D.disable"}));

    host.RunFrames(2);
    EXPECT_TRUE(Take().empty()) << "nothing runs for an inactive object or a disabled component";

    parent.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.create", "C.enable"}));
    host.RunFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.start", "C.frame", "C.late"}));

    later->SetEnabled(true);
    host.RunFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"D.enable", "C.physics", "D.start", "C.frame", "D.frame",
                                                "C.late", "D.late"}));
}

TEST_F(Lifecycle, FindObjectSeesOnlyActiveObjects) {
    SceneObject& hidden = rt.CreateObject("Target");
    hidden.SetActive(false);
    SceneObject& parent = rt.CreateObject("Parent");
    SceneObject& nested = rt.CreateObject("Target", &parent);
    EXPECT_EQ(rt.FindObject("Target"), &nested);
    parent.SetActive(false);
    EXPECT_EQ(rt.FindObject("Target"), nullptr);
    EXPECT_EQ(rt.FindAnyObject("Target"), &hidden);
    EXPECT_EQ(rt.FindPath("Parent/Target"), &nested);
    EXPECT_EQ(rt.FindPath("Parent/Nobody"), nullptr);
}

TEST_F(Lifecycle, RefReadsNullAfterDestroyAtFrameEndAndAfterDestroyNow) {
    SceneObject& a = rt.CreateObject("A");
    Recorder* ac = a.AddComponent<Recorder>(&calls);
    SceneObject& b = rt.CreateObject("B");
    SceneObject& bChild = rt.CreateObject("BChild", &b);
    Ref<SceneObject> refA(a);
    Ref<Recorder> refAc(ac);
    Ref<SceneObject> refB(b);
    Ref<SceneObject> refBChild(bChild);

    rt.Destroy(a);
    EXPECT_TRUE(refA) << "Destroy waits for the end of the frame";
    host.RunFrame();
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refAc);

    rt.DestroyNow(b);
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refBChild);
    host.RunFrame(); // frees the memory; reading the Refs again must stay clean under the sanitizer
    EXPECT_EQ(refB.get(), nullptr);
    EXPECT_EQ(refA.get(), nullptr);
}

TEST_F(Lifecycle, DestroyAfterDelayCountsScaledTime) {
    Ref<SceneObject> ref(rt.CreateObject("A"));
    rt.Destroy(*ref, 0.5f);
    host.RunFrames(29);
    EXPECT_TRUE(ref);
    host.RunFrame();
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, InstantiateCopiesTheTreeAndItsComponents) {
    SceneObject& original = rt.CreateObject("Ball");
    original.SetTag("ball");
    original.transform().SetLocalPosition({1, 2, 3});
    original.AddComponent<Recorder>(&calls, "ball");
    SceneObject& glow = rt.CreateObject("Glow", &original);
    glow.SetActive(false);
    Take();

    SceneObject& copy = rt.Instantiate(original);
    EXPECT_NE(&copy, &original);
    EXPECT_EQ(copy.name(), "Ball");
    EXPECT_EQ(copy.tag(), "ball");
    EXPECT_EQ(copy.transform().localPosition(), Vec3(1, 2, 3));
    ASSERT_NE(copy.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(copy.GetComponent<Recorder>(), original.GetComponent<Recorder>());
    ASSERT_EQ(copy.childCount(), 1u);
    EXPECT_FALSE(copy.child(0)->activeSelf());
    EXPECT_EQ(Take(), (std::vector<std::string>{"ball.create", "ball.enable"}));
}

TEST_F(Lifecycle, UnknownScenesAreLoggedAndTheCurrentSceneStays) {
    rt.RegisterScene("First", 0, [](Runtime& r) { r.CreateObject("InFirst"); });
    rt.LoadScene(0);
    host.RunFrame();
    Log::Clear();
    rt.LoadScene("Nowhere");
    rt.LoadScene(42);
    host.RunFrame();
    EXPECT_EQ(rt.activeSceneName(), "First");
    EXPECT_NE(rt.FindObject("InFirst"), nullptr);
    EXPECT_TRUE(Log::Contains("cannot load scene \"Nowhere\""));
    EXPECT_TRUE(Log::Contains("build index 42"));
}

TEST_F(Lifecycle, SceneLoadIsDeferredAndKeepsOnlyKeptObjects) {
    std::vector<std::string> built;
    rt.RegisterScene("One", 0, [&](Runtime& r) {
        built.push_back("One");
        r.CreateObject("Local").AddComponent<Recorder>(&calls);
        SceneObject& keeper = r.CreateObject("Keeper");
        keeper.AddComponent<Recorder>(&calls);
        keeper.KeepAcrossScenes();
    });
    rt.RegisterScene("Two", 1, [&](Runtime& r) {
        built.push_back("Two");
        EXPECT_NE(r.FindObject("Keeper"), nullptr);
        EXPECT_EQ(r.FindObject("Local"), nullptr);
    });
    rt.LoadScene("One");
    EXPECT_TRUE(built.empty()) << "a load waits for the next frame";
    host.RunFrame();
    EXPECT_EQ(rt.activeSceneName(), "One");
    Take();

    rt.LoadScene(1);
    EXPECT_NE(rt.FindObject("Local"), nullptr);
    host.RunFrame();
    EXPECT_EQ(built, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(rt.activeSceneName(), "Two");
    EXPECT_EQ(rt.activeSceneIndex(), 1);
    EXPECT_EQ(rt.FindObject("Local"), nullptr);
    EXPECT_NE(rt.FindObject("Keeper"), nullptr);
    const std::vector<std::string> seen = Take();
    EXPECT_EQ(seen.front(), "Local.disable");
    EXPECT_EQ(seen[1], "Local.destroy");
}

TEST_F(Lifecycle, ComponentsOfABuiltSceneAreCreatedAfterTheWholeSceneExists) {
    struct Finder : Component {
        bool sawLater = false;
        void OnCreate() override { sawLater = FindObject("Later") != nullptr; }
    };
    Finder* finder = nullptr;
    rt.RegisterScene("S", 0, [&](Runtime& r) {
        finder = r.CreateObject("Early").AddComponent<Finder>();
        r.CreateObject("Later");
    });
    rt.LoadScene(0);
    host.RunFrame();
    ASSERT_NE(finder, nullptr);
    EXPECT_TRUE(finder->sawLater);
}

} // namespace
