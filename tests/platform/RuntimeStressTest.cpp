/*
 * Puts the runtime through 3000 frames of random creating, destroying, cloning, reparenting,
 * toggling and scene opening, and checks after each frame that the hierarchy still agrees with
 * itself. Component hooks and coroutines call Act, Act changes objects, and those changes can run
 * more hooks that call Act again, so the recursion passes through the runtime. They all share one
 * World, whose budget the test refills for the frame and once more for a call made between frames.
 * Dead references are pruned just before the check, so during a frame the list may hold objects
 * already gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/headless/HeadlessHost.h"
#include "platform/Runtime.h"

namespace {

// Shared by every chaos component and sequence: the random source, the objects made so far and a budget of
// actions per frame, so that hooks which make objects whose hooks make objects cannot grow without bound.
struct World {
    // The fixed seed makes a failing run repeatable with the same standard library; the
    // distributions below may map the numbers differently in another one.
    std::mt19937 random{20261229u};
    std::vector<Ref<SceneObject>> objects;
    // Zero until the first frame sets it, so Act does nothing before then; scene building still
    // works because it calls Make directly.
    int budget = 0;
    int made = 0;

    // Both ends of the range are included, so 30 percent means a draw of 0 to 29 out of 0 to 99.
    bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; }
    // Needs a count of at least 1, as the range would otherwise run from 0 to -1; AnyLive tests
    // for an empty list first.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    // Samples at most four random entries instead of scanning, so it can return null while live
    // objects exist. Callers must accept null.
    SceneObject* AnyLive() {
        for (int tries = 0; tries < 4 && !objects.empty(); ++tries) {
            if (SceneObject* o =
                    objects[static_cast<std::size_t>(Pick(static_cast<int>(objects.size())))].get()) {
                return o;
            }
        }
        return nullptr;
    }
};

// Declared ahead because Chaos calls Act and Act in turn adds Chaos.
void Act(World& world, Runtime& runtime, int depth);

class Chaos : public Component {
public:
    explicit Chaos(World* world) : m_world(world) {}

    void OnCreate() override { Maybe(10); }
    void OnEnable() override { Maybe(10); }
    void OnDisable() override { Maybe(10); }
    void OnStart() override {
        Maybe(20);
        if (m_world->Chance(30)) {
            StartSequence(Wander(*m_world, object().runtime(), 3));
        }
        if (m_world->Chance(20)) {
            CallEvery(&Chaos::Poke, 0.05f, 0.1f);
        }
    }
    void OnFrame() override { Maybe(15); }
    void OnLateFrame() override { Maybe(5); }
    void OnPhysicsStep() override { Maybe(5); }
    void OnDestroy() override { Maybe(15); }
    void Poke() { Maybe(50); }

    // Static, so the coroutine frame holds no pointer to the component that started it, which its
    // own Act may destroy. The two references it does hold must outlive the sequence. Each nested
    // await passes depth - 1, so a start at 3 nests three levels further at most.
    static Sequence Wander(World& world, Runtime& runtime, int depth) {
        for (int step = 0; step < 4; ++step) {
            Act(world, runtime, 1);
            if (depth > 0 && world.Chance(30)) {
                co_await Wander(world, runtime, depth - 1);
            } else if (world.Chance(50)) {
                co_await NextFrame();
            } else {
                co_await Wait(0.01f * static_cast<float>(world.Pick(10)));
            }
        }
    }

private:
    void Maybe(int percent) {
        if (m_world->Chance(percent)) {
            Act(*m_world, object().runtime(), 1);
        }
    }
    World* m_world;
};

// The object is listed before the caller adds Chaos to it, so hooks run by that step can already
// pick it.
SceneObject& Make(World& world, Runtime& runtime, SceneObject* parent) {
    // Appending to a named string rather than `"o" + std::to_string(...)`: GCC 12 at -O3 reports a
    // false -Wrestrict inside the standard library for the temporary form.
    std::string name = "o";
    name += std::to_string(world.made++);
    SceneObject& o = runtime.CreateObject(std::move(name), parent);
    world.objects.emplace_back(o);
    return o;
}

// Hooks enter at depth 1 again however deeply they are nested, so it is the budget that ends a
// chain of them.
void Act(World& world, Runtime& runtime, int depth) {
    if (world.budget <= 0 || depth > 4) {
        return;
    }
    // Paid before the change, because the change can re-enter Act through hooks. A turn that finds
    // no object costs one too.
    --world.budget;
    // The two draws are independent: either may be null, and both may be the same object or parent
    // and child, so case 5 also asks for cycles that SetParent has to refuse.
    SceneObject* a = world.AnyLive();
    SceneObject* b = world.AnyLive();
    const bool crowded = world.objects.size() > 150;
    switch (world.Pick(12)) {
    case 0:
    case 1:
        if (!crowded) {
            Make(world, runtime, world.Chance(60) ? a : nullptr).Add<Chaos>(&world);
        }
        break;
    case 2:
        if (a) {
            runtime.DestroyNow(*a);
        }
        break;
    case 3:
        if (a) {
            runtime.Destroy(*a, world.Chance(50) ? 0.0f : 0.05f);
        }
        break;
    case 4:
        if (a) {
            a->SetActivated(!a->IsActivatedSelf());
        }
        break;
    case 5:
        if (a) {
            a->SetParent(world.Chance(70) ? b : nullptr, world.Chance(50));
        }
        break;
    case 6:
        if (a && !crowded) {
            SceneObject& copy = runtime.Clone(*a, world.Chance(50) ? b : nullptr);
            world.objects.emplace_back(copy);
        }
        break;
    case 7:
        if (a) {
            a->KeepAcrossScenes();
        }
        break;
    case 8:
        if (a && !a->components().empty()) {
            if (Chaos* c = a->Get<Chaos>()) {
                c->SetEnabled(!c->enabled());
            }
        }
        break;
    case 9:
        if (a) {
            // An object that has a Chaos loses it half the time and otherwise gains another, so
            // several can pile up on one object.
            if (Chaos* c = a->Get<Chaos>(); c && world.Chance(50)) {
                runtime.DestroyNow(*c);
            } else {
                a->Add<Chaos>(&world);
            }
        }
        break;
    case 10:
        // One Act in 12 gets here and 2 in 100 of those pass, so about one Act in 600 opens a
        // scene.
        if (world.Chance(2)) {
            runtime.OpenScene(world.Pick(2));
        }
        break;
    case 11:
        if (a) {
            if (Chaos* c = a->Get<Chaos>(); c && c->IsRunning()) {
                c->StartSequence(Chaos::Wander(world, runtime, 2));
            }
        }
        break;
    }
}

// Every live object the test ever made must sit in the hierarchy: its parent chain ends at a root the
// runtime lists, and every link agrees both ways.
void ExpectSoundHierarchy(Runtime& runtime, World& world, int frame) {
    const std::vector<SceneObject*> roots = runtime.Roots();
    for (SceneObject* root : roots) {
        ASSERT_FALSE(root->destroyed()) << "frame " << frame;
        ASSERT_EQ(root->parent(), nullptr) << "frame " << frame;
    }
    for (const Ref<SceneObject>& ref : world.objects) {
        SceneObject* o = ref.get();
        if (!o) {
            continue;
        }
        int depth = 0;
        // Moves o up to the top of its chain, which must then be a listed root; ref still names
        // the starting object for the checks after it.
        for (; o->parent(); o = o->parent()) {
            ASSERT_FALSE(o->parent()->destroyed()) << "frame " << frame;
            const auto& siblings = o->parent()->children();
            ASSERT_NE(std::find(siblings.begin(), siblings.end(), o), siblings.end()) << "frame " << frame;
            ASSERT_LT(++depth, 10000) << "a parent cycle, frame " << frame;
        }
        ASSERT_NE(std::find(roots.begin(), roots.end(), o), roots.end())
            << "an orphaned object \"" << ref->name() << "\", frame " << frame;
        bool chainActive = true;
        for (const SceneObject* p = ref.get(); p; p = p->parent()) {
            chainActive = chainActive && p->IsActivatedSelf();
        }
        ASSERT_EQ(ref->IsActive(), chainActive) << "frame " << frame;
    }
}

TEST(RuntimeStress, RandomHierarchyChangesFromHooksKeepTheWorldSound) {
    // Declared before the host and so destroyed after it: hooks that run while the host goes down
    // still find their World.
    World world;
    HeadlessHost host;
    Runtime& runtime = host.runtime();
    for (int scene = 0; scene < 2; ++scene) {
        std::string name = "S"; // see Make: the same false -Wrestrict
        name += std::to_string(scene);
        runtime.RegisterScene(std::move(name), scene, [&world](Runtime& r) {
            for (int i = 0; i < 20; ++i) {
                SceneObject* parent = i > 0 && world.Chance(50) ? world.AnyLive() : nullptr;
                Make(world, r, parent).Add<Chaos>(&world);
            }
        });
    }
    runtime.OpenScene(0);
    for (int frame = 0; frame < 3000; ++frame) {
        world.budget = 40;
        host.RunFrame();
        world.budget = 10;
        Act(world, runtime, 0); // between frames, as a host or driver would
        // Without this the dead entries would count towards the 150 that Act calls crowded, and
        // creation would stop for good.
        std::erase_if(world.objects, [](const Ref<SceneObject>& r) { return !r; });
        ExpectSoundHierarchy(runtime, world, frame);
        // A failed ASSERT leaves only ExpectSoundHierarchy, so the test has to stop itself.
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_GT(world.made, 500) << "the run must actually churn";
}

} // namespace
