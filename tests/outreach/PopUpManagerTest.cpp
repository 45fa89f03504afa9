/*
 * Runs the quit window on a headless runtime and checks what its buttons lead to. Each test starts
 * from a fresh run holding the promotion icon and the pop-up layer, opens the window with one
 * call, lets frames pass so the window can grow, and presses buttons found by their scene path.
 * Closing is checked straight after the press, while the growth and the change to the quit scene
 * need frames to run.
 */
#include <gtest/gtest.h>

#include <string>

#include "OutreachRun.h"
#include "flow/SceneNames.h"
#include "outreach/CrossPromo.h"
#include "outreach/PopUpManager.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "scenes/GameScenes.h"
#include "scenes/services/OutreachParts.h"

namespace {

// The kept pop-up layer with the promotion icon (no server) and the game's "QuitScene".
class QuitQuestion : public OutreachRun {
protected:
    void SetUp() override {
        NewRun([](Runtime& runtime) {
            scenes::BuildCrossPromo(runtime, "");
            scenes::BuildPopups(runtime);
        });
        // Registered after NewRun, because that call creates the runtime. The scene stays unloaded
        // until Yes asks for it.
        rt().RegisterScene(flow::kQuitScene, flow::kQuitSceneIndex, BuildQuitScene);
        // A fatal failure here keeps the test body from running, so the tests can use popups
        // without a null check.
        ASSERT_TRUE(PopUpManager::instance);
        popups = PopUpManager::instance.get();
    }

    // An object that isn't found counts as inactive, so a false result doesn't prove that the path
    // exists.
    bool Active(const char* path) {
        const SceneObject* object = rt().FindPath(std::string("PopupCanvas/PopUp/") + path);
        return object && object->IsActive();
    }
    float WindowScale() { return popups->Quitcontainer->transform().localScale().x; }
    // The handler runs inside this call, so its effects can be checked without running a frame. A
    // failed assertion leaves only this helper, and the test goes on.
    void Press(const char* name) {
        SceneObject* object = rt().FindPath(std::string("PopupCanvas/PopUp/Quitcontainer/") + name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->Get<Button>()->Press()) << name;
    }
    // The opening animation's state after the window has had time to grow.
    void Grow() { host->RunFor(0.5); }

    // Borrowed from the current run and not to be used after EndRun.
    PopUpManager* popups = nullptr;
};

TEST_F(QuitQuestion, OpensAsTheQuitQuestionAndGrowsFromNothing) {
    EXPECT_FALSE(Active(""));
    EXPECT_EQ(WindowScale(), 0.0f);
    popups->displayApplicationQuitPopup();
    EXPECT_TRUE(Active("Quitcontainer"));
    EXPECT_TRUE(Active("Quitcontainer/Yes"));
    EXPECT_TRUE(Active("Quitcontainer/No"));
    EXPECT_FALSE(Active("Quitcontainer/OK"));
    EXPECT_FALSE(Active("Quitcontainer/RateYes"));
    EXPECT_FALSE(Active("Quitcontainer/RateNever"));
    EXPECT_EQ(popups->popUpHeadingText->text, "Alert");
    EXPECT_EQ(popups->popUpMessageText->text, "Are you sure you want to quit this game ?");
    Grow();
    EXPECT_FLOAT_EQ(WindowScale(), 1.0f);
    // No frame runs between this call and the check, so a restart of the opening would show as
    // scale 0.
    popups->displayApplicationQuitPopup(); // again while open: nothing visible changes
    EXPECT_FLOAT_EQ(WindowScale(), 1.0f);
    EXPECT_TRUE(Active("Quitcontainer/Yes"));
}

TEST_F(QuitQuestion, NoClosesToScaleZeroShowsTheIconAndReopensFromNothing) {
    // The second round shows that No left nothing behind: a scale still at 1 would fail the first
    // check after reopening.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        CrossPromo::HideCrossPromotionIcon(); // the exit button hides it first
        popups->displayApplicationQuitPopup();
        EXPECT_EQ(WindowScale(), 0.0f) << "the opening starts from scale 0";
        host->RunFrame();
        EXPECT_GT(WindowScale(), 0.0f);
        EXPECT_LT(WindowScale(), 1.0f);
        Grow();
        Press("No");
        EXPECT_FALSE(Active(""));
        EXPECT_FALSE(popups->Quitcontainer->IsActivatedSelf());
        EXPECT_EQ(WindowScale(), 0.0f);
        EXPECT_FALSE(CrossPromo::i->stopShowing) << "the icon may show again";
        EXPECT_FALSE(Application::quitRequested());
    }
}

TEST_F(QuitQuestion, YesClosesAndTheQuitSceneEndsTheApplication) {
    popups->displayApplicationQuitPopup();
    Grow();
    Press("Yes");
    EXPECT_FALSE(Active(""));
    EXPECT_EQ(WindowScale(), 0.0f);
    EXPECT_FALSE(Application::quitRequested()) << "the scene load comes next frame";
    host->RunFrame();
    EXPECT_EQ(rt().activeSceneName(), flow::kQuitScene);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_TRUE(PopUpManager::instance) << "the pop-up layer is kept";
}

TEST_F(QuitQuestion, YesWithoutAQuitSceneOnlyCloses) {
    const std::string before(rt().activeSceneName());
    popups->quitScene.clear();
    popups->displayApplicationQuitPopup();
    Press("Yes");
    EXPECT_FALSE(Active(""));
    EXPECT_TRUE(Log::Contains("PopUpManager: no quit scene is set"));
    // One frame is enough to expose an unwanted scene load, since a requested one is done by the
    // next frame.
    host->RunFrame();
    EXPECT_EQ(rt().activeSceneName(), before);
    EXPECT_FALSE(Application::quitRequested());
}

} // namespace
