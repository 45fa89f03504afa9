/*
 * Checks that a registry's kept list of components agrees with a fresh walk of the object tree,
 * and that it is rebuilt only when the tree has changed. The first test pushes one tree through a
 * chain of changes, and after each one compares the registry with both a written-out list and the
 * runtime's own search. The second watches the tree's generation number and the list's address
 * over idle frames, then hands the same registry a different runtime.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless/HeadlessHost.h"
#include "platform/ComponentRegistry.h"
#include "platform/Runtime.h"

namespace {

// The id tells the markers apart, so a list of ids shows both which components were found and in
// what order.
class Marker : public Component {
public:
    explicit Marker(int id = 0) : id(id) {}
    int id;
};
class Other : public Component {};

std::vector<int> Ids(const std::vector<Marker*>& markers) {
    std::vector<int> ids;
    for (const Marker* m : markers) {
        ids.push_back(m->id);
    }
    return ids;
}

// After every kind of change to the tree, the kept list is what a walk gives now, in the walk's order.
TEST(ComponentRegistry, FollowsEveryChangeOfTheTreeInTheWalksOrder) {
    HeadlessHost host;
    Runtime& rt = host.runtime();
    SceneObject& a = rt.CreateObject("A");
    SceneObject& b = rt.CreateObject("B");
    SceneObject& a1 = rt.CreateObject("A1", &a);
    a.Add<Marker>(1);
    a1.Add<Marker>(2);
    b.Add<Marker>(3);
    a1.Add<Other>();

    SceneObject* made = nullptr;
    Marker* late = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<int> expected;
    };
    // The steps build on one another, so their order matters: each expected list is the state left
    // by all the changes above it. For example, A1 goes back to the root as the last root, which
    // is why 2 stays behind 3. Keeping A across scenes then puts it, with its child, after the
    // other roots, and the copy of B lands before it.
    const std::vector<Step> steps = {
        {"as built", [] {}, {1, 2, 3}},
        {"a child deactivated", [&] { a1.SetActivated(false); }, {1, 3}},
        {"its parent deactivated too", [&] { a.SetActivated(false); }, {3}},
        {"both active again",
         [&] {
             a.SetActivated(true);
             a1.SetActivated(true);
         },
         {1, 2, 3}},
        {"a child moved under a later root", [&] { a1.SetParent(&b); }, {1, 3, 2}},
        {"moved back to the root", [&] { a1.SetParent(nullptr); }, {1, 3, 2}},
        {"a new object under the first root", [&] { made = &rt.CreateObject("A2", &a); }, {1, 3, 2}},
        {"a component added to it", [&] { late = made->Add<Marker>(4); }, {1, 4, 3, 2}},
        {"a second one on the same object", [&] { made->Add<Marker>(5); }, {1, 4, 5, 3, 2}},
        {"a component destroyed", [&] { rt.DestroyNow(*late); }, {1, 5, 3, 2}},
        {"a component disabled (still listed)", [&] { a.Get<Marker>()->SetEnabled(false); }, {1, 5, 3, 2}},
        {"the first root kept across scenes", [&] { a.KeepAcrossScenes(); }, {3, 2, 1, 5}},
        {"a copy of a root", [&] { rt.Clone(b); }, {3, 2, 3, 1, 5}},
        {"an object destroyed", [&] { rt.DestroyNow(*made); }, {3, 2, 3, 1}},
        {"the frame's end", [&] { host.RunFrame(); }, {3, 2, 3, 1}},
    };
    ComponentRegistry<Marker> registry;
    ComponentRegistry<Other> others;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(Ids(registry.Of(rt)), step.expected);
        // The written-out list could be right while the walk differs, so the registry is also held
        // against the walk itself, for a second component type too.
        EXPECT_EQ(Ids(registry.Of(rt)), Ids(rt.FindComponents<Marker>()));
        EXPECT_EQ(others.Of(rt), rt.FindComponents<Other>());
    }
}

TEST(ComponentRegistry, IsWalkedAgainOnlyAfterAChangeAndNeverMixesRuntimes) {
    auto first = std::make_unique<HeadlessHost>();
    first->runtime().CreateObject("One").Add<Marker>(1);
    ComponentRegistry<Marker> registry;
    // The address is kept so that the later check can tell that the very same list object comes
    // back, not merely an equal one.
    const std::vector<Marker*>* list = &registry.Of(first->runtime());
    const std::uint64_t generation = Runtime::treeGeneration();
    // Frames that change nothing leave the list as it was, walked no more.
    first->RunFrames(3);
    EXPECT_EQ(Runtime::treeGeneration(), generation);
    EXPECT_EQ(&registry.Of(first->runtime()), list);
    EXPECT_EQ(Ids(*list), std::vector<int>{1});

    // Another runtime (here the next one of the thread) has lists of its own.
    first.reset();
    // The registry last served the destroyed runtime. It must notice the new one even though its
    // own list was filled, so the empty result comes before any marker is added here.
    HeadlessHost second;
    EXPECT_TRUE(registry.Of(second.runtime()).empty());
    second.runtime().CreateObject("Two").Add<Marker>(2);
    EXPECT_EQ(Ids(registry.Of(second.runtime())), std::vector<int>{2});
}

} // namespace
