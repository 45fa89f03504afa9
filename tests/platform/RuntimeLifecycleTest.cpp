/*
 * Checks the runtime's contract for objects, components and scenes by recording the hooks that run
 * and comparing them with an exact list. The fixture owns a host and a list of calls; a Recorder
 * appends entries such as "A.start", and Take hands over what has gathered since the last call.
 * Activation and enabling act at once, while scene loads, start hooks and delayed destruction wait
 * for RunFrame. Later tests change the world from inside hooks, run several runtimes together, and
 * check hook masks at compile time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/headless/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Time.h"
#include "support/Recorder.h"

namespace {

class Lifecycle : public ::testing::Test {
protected:
    std::vector<std::string> calls; // outlives the host: destruction still records hooks
    HeadlessHost host;
    Runtime& rt = host.runtime();

    // Empties the list as it returns it, so each expectation covers just the calls since the one
    // before.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

// Records when a sequence and a delayed call run relative to the ordinary hooks. Both are set up
// in OnStart: the sequence runs at once up to its first wait, while the call waits for the next
// frame even with a delay of 0.
class Sequenced : public Recorder {
public:
    using Recorder::Recorder;
    void OnStart() override {
        Recorder::OnStart();
        StartSequence(Steps());
        CallLater(&Sequenced::Later, 0.0f);
    }
    void Later() { Note("invoke"); }
    Sequence Steps() {
        Note("seq-begin");
        // The rest runs in the next frame, after OnFrame and before OnLateFrame.
        co_await NextFrame();
        Note("seq-resume");
    }
};

TEST_F(Lifecycle, HookOrderWithinFramesFollowsTheFrameContract) {
    SceneObject& object = rt.CreateObject("A");
    object.Add<Sequenced>(&calls);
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
    parent.SetActivated(false);
    // The parent is inactive, so this component gets no hook yet, not even OnCreate.
    child.Add<Recorder>(&calls);
    Recorder* later = rt.CreateObject("D").Add<Recorder>(&calls);
    later->SetEnabled(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"D.create", "D.enable", "D.disable"}));

    host.RunFrames(2);
    EXPECT_TRUE(Take().empty()) << "nothing runs for an inactive object or a disabled component";

    parent.SetActivated(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.create", "C.enable"}));
    // The tick at 0.04 s falls in this third frame, but ticks come before start hooks, so C has no
    // physics call yet.
    host.RunFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.start", "C.frame", "C.late"}));

    // In the fourth frame C, already started, takes the tick at 0.06 s; D starts after it and has
    // to wait for a later one. Each phase finishes for both objects before the next begins.
    later->SetEnabled(true);
    host.RunFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"D.enable", "C.physics", "D.start", "C.frame", "D.frame",
                                                "C.late", "D.late"}));
}

TEST_F(Lifecycle, FindObjectSeesOnlyActiveObjects) {
    SceneObject& hidden = rt.CreateObject("Target");
    hidden.SetActivated(false);
    SceneObject& parent = rt.CreateObject("Parent");
    SceneObject& nested = rt.CreateObject("Target", &parent);
    EXPECT_EQ(rt.FindObject("Target"), &nested);
    // Turns off nested as well, though its own flag stays on. FindAnyObject and FindPath below
    // ignore activity.
    parent.SetActivated(false);
    EXPECT_EQ(rt.FindObject("Target"), nullptr);
    EXPECT_EQ(rt.FindAnyObject("Target"), &hidden);
    EXPECT_EQ(rt.FindPath("Parent/Target"), &nested);
    EXPECT_EQ(rt.FindPath("Parent/Nobody"), nullptr);
}

TEST_F(Lifecycle, RefReadsNullAfterDestroyAtFrameEndAndAfterDestroyNow) {
    SceneObject& a = rt.CreateObject("A");
    Recorder* ac = a.Add<Recorder>(&calls);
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

    // Takes the child along, so both Refs read null before the next frame has run.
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
    // Half a second is 30 frames of 1/60 s: after 29 the clock stands at about 0.483 s.
    host.RunFrames(29);
    EXPECT_TRUE(ref);
    host.RunFrame();
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, CloneCopiesTheTreeAndItsComponents) {
    SceneObject& original = rt.CreateObject("Ball");
    original.SetTag("ball");
    original.transform().SetLocalPosition({1, 2, 3});
    original.Add<Recorder>(&calls, "ball");
    SceneObject& glow = rt.CreateObject("Glow", &original);
    glow.SetActivated(false);
    Take();

    SceneObject& copy = rt.Clone(original);
    EXPECT_NE(&copy, &original);
    EXPECT_EQ(copy.name(), "Ball");
    EXPECT_EQ(copy.tag(), "ball");
    EXPECT_EQ(copy.transform().localPosition(), Vec3(1, 2, 3));
    ASSERT_NE(copy.Get<Recorder>(), nullptr);
    EXPECT_NE(copy.Get<Recorder>(), original.Get<Recorder>());
    ASSERT_EQ(copy.childNumber(), 1u);
    EXPECT_FALSE(copy.child(0)->IsActivatedSelf());
    // The copy's component writes the same label to the same list, so a clone carries over the
    // recorder's settings. Glow has no component and adds nothing.
    EXPECT_EQ(Take(), (std::vector<std::string>{"ball.create", "ball.enable"}));
}

TEST_F(Lifecycle, UnknownScenesAreLoggedAndTheCurrentSceneStays) {
    rt.RegisterScene("First", 0, [](Runtime& r) { r.CreateObject("InFirst"); });
    rt.OpenScene(0);
    host.RunFrame();
    Log::Clear();
    rt.OpenScene("Nowhere");
    rt.OpenScene(42);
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
        r.CreateObject("Local").Add<Recorder>(&calls);
        SceneObject& keeper = r.CreateObject("Keeper");
        keeper.Add<Recorder>(&calls);
        keeper.KeepAcrossScenes();
    });
    rt.RegisterScene("Two", 1, [&](Runtime& r) {
        built.push_back("Two");
        // The old scene is already torn down when the new builder runs: Local is gone, Keeper is
        // there to be found.
        EXPECT_NE(r.FindObject("Keeper"), nullptr);
        EXPECT_EQ(r.FindObject("Local"), nullptr);
    });
    rt.OpenScene("One");
    EXPECT_TRUE(built.empty()) << "a load waits for the next frame";
    host.RunFrame();
    EXPECT_EQ(rt.activeSceneName(), "One");
    Take();

    rt.OpenScene(1);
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
    // Looks for an object that the builder makes after it. Outside a builder, Add on an active
    // object runs OnCreate at once; inside one it has to wait until the builder returns, or
    // sawLater would stay false.
    struct Finder : Component {
        bool sawLater = false;
        void OnCreate() override { sawLater = FindObject("Later") != nullptr; }
    };
    Finder* finder = nullptr;
    rt.RegisterScene("S", 0, [&](Runtime& r) {
        finder = r.CreateObject("Early").Add<Finder>();
        r.CreateObject("Later");
    });
    rt.OpenScene(0);
    host.RunFrame();
    ASSERT_NE(finder, nullptr);
    EXPECT_TRUE(finder->sawLater);
}

} // namespace

namespace {

// Runs a callback from one chosen hook, so a test can change the world from inside that hook.
class Hooked : public Recorder {
public:
    Hooked(std::vector<std::string>* calls, std::string label = {}) : Recorder(calls, std::move(label)) {}
    std::function<void(Hooked&)> onDisable;
    std::function<void(Hooked&)> onDestroy;
    void OnDisable() override {
        Recorder::OnDisable();
        // Moving the callback out first makes it run once, even when it causes the same hook to be
        // entered again, and keeps it alive while it runs.
        if (auto run = std::exchange(onDisable, nullptr)) {
            run(*this);
        }
    }
    void OnDestroy() override {
        Recorder::OnDestroy();
        if (auto run = std::exchange(onDestroy, nullptr)) {
            run(*this);
        }
    }
};

TEST_F(Lifecycle, DestroyingAnObjectFromItsOwnOnDisableRunsOnDestroyOnce) {
    // The first pass destroys the object, the second only the component. In both, the hook
    // destroys the whole object from inside that call, so the inner and outer destruction meet on
    // the same components.
    for (const bool viaComponent : {false, true}) {
        SceneObject& object = rt.CreateObject("X");
        Hooked* hooked = object.Add<Hooked>(&calls);
        object.Add<Recorder>(&calls, "second");
        hooked->onDisable = [](Hooked& self) { self.object().runtime().DestroyNow(self.object()); };
        Take();
        if (viaComponent) {
            rt.DestroyNow(*hooked);
        } else {
            rt.DestroyNow(object);
        }
        const std::vector<std::string> seen = Take();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "X.destroy"), 1) << viaComponent;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "second.destroy"), 1) << viaComponent;
        host.RunFrame();
    }
}

// Overrides OnFrame so that the frame walks have a reason to call it; a stale entry would then be
// used.
class Ticker : public Component {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

// Each case changes the hierarchy from a hook that runs while "Dying" is destroyed, at once or by a scene
// load, and names the object it touched. Afterwards, once the frame has freed the dead objects, every
// live object must be reachable from the roots with a sound parent chain: nothing orphaned, nothing
// pointing at freed memory.
TEST_F(Lifecycle, HierarchyChangesFromDestroyHooksLeaveNoDanglingObjects) {
    using Hook = std::function<Ref<SceneObject>(Runtime&, SceneObject & dying, SceneObject & sibling)>;
    struct Case {
        const char* what;
        Hook hook;
        bool survivesDestroyNow;
        bool survivesLoad;
    };
    const Case cases[] = {
        {"a child moves its sibling out",
         [](Runtime&, SceneObject&, SceneObject& sibling) {
             // As a root it no longer shares the fate of Dying, but a scene load removes roots
             // that are not kept.
             sibling.SetParent(nullptr);
             return Ref<SceneObject>(sibling);
         },
         true, false},
        {"a child keeps its sibling across scenes",
         [](Runtime&, SceneObject&, SceneObject& sibling) {
             // Keeping it also has to free it from its parent, or DestroyNow would take it along.
             sibling.KeepAcrossScenes();
             return Ref<SceneObject>(sibling);
         },
         true, true},
        {"a child is made under the dying object",
         [](Runtime& r, SceneObject& dying, SceneObject&) {
             // The new child outlives DestroyNow, which means it may not stay under the dead
             // parent; the load still removes it.
             return Ref<SceneObject>(r.CreateObject("Spark", &dying));
         },
         true, false},
        {"a copy is made under the dying object",
         [](Runtime& r, SceneObject& dying, SceneObject& sibling) {
             return Ref<SceneObject>(r.Clone(sibling, &dying));
         },
         true, false},
        {"an outsider is parented under the dying object",
         [](Runtime& r, SceneObject& dying, SceneObject&) {
             SceneObject* outsider = r.FindObject("Outsider");
             // Outsider was kept across scenes by the builder, so it has to survive both ways even
             // with a dying parent.
             outsider->SetParent(&dying);
             return Ref<SceneObject>(outsider);
         },
         true, true},
        {"the dying object is kept across scenes",
         [](Runtime&, SceneObject& dying, SceneObject&) {
             dying.KeepAcrossScenes();
             return Ref<SceneObject>(dying);
         },
         false, false},
    };
    for (const bool byLoad : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (byLoad ? " (scene load)" : " (DestroyNow)"));
            HeadlessHost fresh;
            Runtime& r = fresh.runtime();
            // These live outside the builder because the hook uses them long after the builder has
            // returned.
            SceneObject* dying = nullptr;
            SceneObject* sibling = nullptr;
            Ref<SceneObject> touched;
            r.RegisterScene("Here", 0, [&](Runtime& b) {
                dying = &b.CreateObject("Dying");
                SceneObject& first = b.CreateObject("First", dying);
                sibling = &b.CreateObject("Sibling", dying);
                b.CreateObject("Outsider").KeepAcrossScenes();
                // The first child's hook runs before the sibling is reached.
                first.Add<Hooked>(&calls)->onDestroy = [&, hook = c.hook](Hooked&) {
                    touched = hook(b, *dying, *sibling);
                };
            });
            r.RegisterScene("Next", 1, [](Runtime&) {});
            r.OpenScene(0);
            fresh.RunFrame();
            if (byLoad) {
                r.OpenScene(1);
            } else {
                r.DestroyNow(*dying);
            }
            // The first frame does the pending load and frees the dead objects; the second goes
            // over what is left.
            fresh.RunFrames(2);
            EXPECT_EQ(static_cast<bool>(touched), byLoad ? c.survivesLoad : c.survivesDestroyNow);
            bool touchedReachable = false;
            // Walks down from a root, checking that each child points back to its parent, and
            // notes whether the touched object is met. An object that is alive but never met has
            // fallen out of the tree.
            std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
                EXPECT_FALSE(o.destroyed()) << o.name();
                EXPECT_TRUE(math::IsFinite(o.transform().position())) << o.name();
                touchedReachable = touchedReachable || touched.get() == &o;
                for (SceneObject* child : o.children()) {
                    EXPECT_EQ(child->parent(), &o);
                    walk(*child);
                }
            };
            for (SceneObject* root : r.Roots()) {
                EXPECT_EQ(root->parent(), nullptr);
                walk(*root);
            }
            if (touched) {
                EXPECT_TRUE(touchedReachable) << "a live object fell out of the hierarchy";
                EXPECT_TRUE(math::IsFinite(touched->transform().position()));
            }
            EXPECT_NE(r.FindObject("Outsider"), nullptr);
            Take();
        }
    }
}

TEST_F(Lifecycle, AComponentAddedToADestroyedObjectGoesWithIt) {
    SceneObject& object = rt.CreateObject("Gone");
    rt.DestroyNow(object);
    // The object's memory lives to the end of the frame, so this call is allowed; the component must not
    // outlive it in the frame walks.
    Ref<Ticker> ticker(object.Add<Ticker>());
    EXPECT_FALSE(ticker);
    EXPECT_TRUE(Log::Contains("after it was destroyed"));
    // Would reach freed memory if the ticker were still on a walk list.
    host.RunFrames(3);
}

TEST_F(Lifecycle, AReactivationFromOnDisableLeavesEveryComponentEnabled) {
    SceneObject& object = rt.CreateObject("O");
    Hooked* first = object.Add<Hooked>(&calls, "first");
    object.Add<Recorder>(&calls, "second");
    // Undoes the deactivation while it is still under way. At that point second has not been
    // disabled, so the outer pass has to stop there, or it would leave second disabled on an
    // active object.
    first->onDisable = [](Hooked& self) { self.object().SetActivated(true); };
    Take();
    object.SetActivated(false);
    EXPECT_TRUE(object.IsActive());
    EXPECT_EQ(Take(), (std::vector<std::string>{"first.disable", "first.enable"}))
        << "the object ends active, so nothing may be left disabled";
    // The callback was used up above, so this pass goes through to both components.
    object.SetActivated(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"first.disable", "second.disable"}));
}

TEST_F(Lifecycle, CloneUnderTheOriginalOrItsChildCopiesTheTreeAsItWas) {
    for (const bool underChild : {false, true}) {
        HeadlessHost fresh;
        SceneObject& original = fresh.runtime().CreateObject("Tree");
        SceneObject& branch = fresh.runtime().CreateObject("Branch", &original);
        fresh.runtime().CreateObject("Leaf", &branch);
        // The copy's parent lies inside the tree being copied. Walking the live children while
        // adding to them would reach the copy itself, so the tree has to be taken as it was
        // before.
        SceneObject& parent = underChild ? branch : original;
        SceneObject& copy = fresh.runtime().Clone(original, &parent);
        EXPECT_EQ(copy.parent(), &parent);
        EXPECT_EQ(copy.Path(), parent.Path() + "/Tree");
        ASSERT_EQ(copy.childNumber(), 1u);
        EXPECT_EQ(copy.child(0)->name(), "Branch");
        ASSERT_EQ(copy.child(0)->childNumber(), 1u) << "the copy holds the leaf and nothing of itself";
        EXPECT_EQ(copy.child(0)->child(0)->name(), "Leaf");
        EXPECT_EQ(copy.child(0)->child(0)->childNumber(), 0u);
        // One child from before and the copy: Branch and Tree, or Leaf and Tree.
        EXPECT_EQ(parent.childNumber(), 2u);
    }
}

TEST_F(Lifecycle, ASceneBuilderMayRegisterMoreScenes) {
    std::vector<std::string> entered;
    rt.SetSceneEnteredListener([&](const std::string& name) { entered.push_back(name); });
    rt.RegisterScene("Hub", 0, [](Runtime& r) {
        // Registering from a builder adds to the scene table while an entry from it is in use. A
        // load that held a reference into a growing table could be left with a dangling one.
        for (int i = 1; i <= 32; ++i) {
            r.RegisterScene("Room" + std::to_string(i), i, [](Runtime&) {});
        }
    });
    rt.OpenScene("Hub");
    host.RunFrame();
    EXPECT_EQ(entered, (std::vector<std::string>{"Hub"}));
    EXPECT_TRUE(rt.HasScene("Room32"));
}

TEST(CurrentRuntime, IsTheDyingRuntimeDuringItsTeardownAndALiveOneAfter) {
    std::vector<std::string> calls;
    HeadlessHost outer;
    Runtime* seenInTeardown = nullptr;
    {
        auto inner = std::make_unique<HeadlessHost>();
        Hooked* hooked = inner->runtime().CreateObject("I").Add<Hooked>(&calls);
        hooked->onDisable = [&](Hooked&) { seenInTeardown = Runtime::Current(); };
        Runtime* innerRuntime = &inner->runtime();
        outer.RunFrame(); // the outer runtime is current again
        // The outer runtime is current here, so the inner one has to make itself current before
        // its hooks run.
        inner.reset();
        EXPECT_EQ(seenInTeardown, innerRuntime) << "teardown hooks must reach their own runtime";
    }
    EXPECT_EQ(Runtime::Current(), &outer.runtime());
    {
        HeadlessHost newest; // current from its making to its end
    }
    ASSERT_EQ(Runtime::Current(), &outer.runtime()) << "the facades need a live runtime";
    EXPECT_EQ(Time::FrameNumber(), 1u);
}

struct Singleton : Component {
    // Lives as long as the process, longer than the runtime whose component it names, so it must
    // notice that component's end by itself.
    static Ref<Singleton> instance;
    void OnCreate() override { instance = this; }
};
Ref<Singleton> Singleton::instance;

TEST(ClassWideInstance, ReadsNullAfterItsRuntimeEndsEvenWhenTheSlotIsReused) {
    {
        HeadlessHost first;
        first.runtime().CreateObject("S").Add<Singleton>();
        ASSERT_TRUE(Singleton::instance);
    }
    EXPECT_FALSE(Singleton::instance);
    HeadlessHost second;
    // New components may land where the old one was. The Ref must tell them apart from it, not
    // just find something at that place.
    for (int i = 0; i < 16; ++i) {
        second.runtime().CreateObject("Filler").Add<Component>(); // takes the freed slots again
    }
    EXPECT_FALSE(Singleton::instance);
    second.runtime().CreateObject("S").Add<Singleton>();
    EXPECT_TRUE(Singleton::instance);
    EXPECT_EQ(Singleton::instance->name(), "S");
}

} // namespace

namespace {

// The hook bits come from which hooks a class overrides, its bases' overrides included.
struct OnlyOverlay : Component {
    // An empty body still counts, since the bit follows from the override and not from what it
    // does.
    void OnOverlay() override {}
};
struct FrameAndPause : Component {
    void OnFrame() override {}
    void OnAppPause(bool /*paused*/) override {}
};
struct FromFrameAndPause : FrameAndPause {
    void OnLateFrame() override {}
};
static_assert(Component::HooksOf<Component>() == 0u);
static_assert(Component::HooksOf<OnlyOverlay>() == kHookOverlay);
static_assert(Component::HooksOf<FrameAndPause>() == (kHookFrame | kHookAppPause));
// The class overrides OnLateFrame alone; the other two bits come from its base.
static_assert(Component::HooksOf<FromFrameAndPause>() == (kHookFrame | kHookLateFrame | kHookAppPause));
static_assert(kHookListCount == 5);

} // namespace
