/*
 * Checks the awkward corners of the object tree: a child destroyed by its own activation while it
 * moves to the root, parent changes that must be refused, and path lookups. Each test gets a new
 * host from the fixture, builds a small tree and reads back parents, roots or the log. A destroyed
 * object stays readable only until the frame ends, so its state is checked before RunFrame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/headless/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace {

class Hierarchy : public ::testing::Test {
protected:
    HeadlessHost host;
    Runtime& rt = host.runtime();
};

// Runs a callback from OnEnable once.
class OnEnableRuns : public Component {
public:
    explicit OnEnableRuns(std::function<void(Component&)> run) : m_run(std::move(run)) {}
    void OnEnable() override {
        // Emptying m_run first keeps a second enable from running it again, and the local copy
        // stays valid even if the callback destroys this component.
        if (auto run = std::exchange(m_run, nullptr)) {
            run(*this);
        }
    }

private:
    std::function<void(Component&)> m_run;
};

TEST_F(Hierarchy, KeepingAChildWhoseActivationDestroysItLeavesNoDeadRoot) {
    SceneObject& parent = rt.CreateObject("Parent");
    SceneObject& child = rt.CreateObject("Child", &parent);
    // With the parent off, adding the component below does not enable it; otherwise the callback
    // would fire in Add instead of in KeepAcrossScenes.
    parent.SetActivated(false);
    // Moving the child to the root activates it, and its OnEnable destroys it.
    child.Add<OnEnableRuns>([](Component& self) { self.object().runtime().DestroyNow(self.object()); });
    child.KeepAcrossScenes();
    EXPECT_TRUE(child.destroyed());
    host.RunFrame(); // frees the child
    for (SceneObject* root : rt.Roots()) {
        // Compares addresses only, so a freed object left in the list would fail the test without
        // being read.
        EXPECT_EQ(root, &parent);
    }
    EXPECT_EQ(rt.Roots().size(), 1u);
}

TEST_F(Hierarchy, SetParentRefusesCyclesAndDestroyedParents) {
    SceneObject& a = rt.CreateObject("A");
    SceneObject& b = rt.CreateObject("B", &a);
    SceneObject& gone = rt.CreateObject("Gone");
    rt.DestroyNow(gone);
    Log::Clear();
    a.SetParent(&b);    // under its own child
    a.SetParent(&a);    // under itself
    b.SetParent(&gone); // the destroyed object's memory lives to the end of the frame
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_TRUE(Log::Contains("own descendant"));
    EXPECT_TRUE(Log::Contains("being destroyed"));
    host.RunFrame();
    EXPECT_EQ(b.Path(), "A/B");
}

TEST_F(Hierarchy, FindChildAndFindPathTakeOnlyWellFormedPaths) {
    SceneObject& canvas = rt.CreateObject("Canvas");
    SceneObject& panel = rt.CreateObject("Panel", &canvas);
    SceneObject& yes = rt.CreateObject("Yes", &panel);
    panel.SetActivated(false); // inactive ones are found too
    // FindChild starts below the object and FindPath at a root, so "Panel/Yes" suits the first and
    // "Canvas/Panel/Yes" the second.
    struct Case {
        const char* path;
        SceneObject* child; // canvas.FindChild
        SceneObject* full;  // rt.FindPath
    };
    const Case cases[] = {
        {"Panel", &panel, nullptr},       {"Panel/Yes", &yes, nullptr}, {"Canvas/Panel/Yes", nullptr, &yes},
        {"Canvas", nullptr, &canvas},     {"", nullptr, nullptr},       {"/", nullptr, nullptr},
        {"Panel//Yes", nullptr, nullptr}, {"/Panel", nullptr, nullptr}, {"Panel/Yes/No", nullptr, nullptr},
        {"Nobody", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canvas.FindChild(c.path), c.child) << c.path;
        EXPECT_EQ(rt.FindPath(c.path), c.full) << c.path;
    }
}

} // namespace
