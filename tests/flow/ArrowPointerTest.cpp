#include <gtest/gtest.h>

#include "flow/ArrowGoal.h"
#include "flow/ArrowPointer.h"
#include "flow/LevelManager.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineDrawer.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiPlacement.h"
#include "support/FlowWorld.h"

namespace {

// The gameplay scene on level 1, headless, its story read: the hand cursor follows whichever of the
// level's arrows is shown, as the drawing camera sees it.
class ArrowPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.WriteFirstRunDefaults();
        world.store->WriteInt("CurrentLevel", 1);
        world.Open(flow::kGameplayIndex);
        world.host->RunFrame();
        SceneObject* canvas = FindObject("Canvas");
        ASSERT_NE(canvas, nullptr);
        pointer = canvas->Get<ArrowPointer>();
        ASSERT_NE(pointer, nullptr);
        ASSERT_TRUE(pointer->hand);
        const LevelManager* manager = LevelManager::instance.get();
        ASSERT_NE(manager, nullptr);
        arrows = manager->Level[0]->FindChild("Arrows");
        ASSERT_NE(arrows, nullptr);
        ASSERT_GE(arrows->childNumber(), 2u);
        story = manager->DialogBox.get();
        cutSceneCamera = manager->CutSceneCamera.get();
        ASSERT_TRUE(story && cutSceneCamera);
        ASSERT_TRUE(story->IsActive()) << "a level opens on its story";
        story->SetActivated(false);
    }
    float Turn() const { return pointer->hand->Get<Image>()->rotation; }
    // Shows arrow `k` alone (none for -1), `ahead` metres in front of the drawing camera and `right`
    // metres to its right, and runs a frame.
    void Show(int k, float ahead = 0.0f, float right = 0.0f) {
        for (std::size_t i = 0; i < arrows->childNumber(); ++i) {
            arrows->child(i)->SetActivated(static_cast<int>(i) == k);
        }
        if (k >= 0) {
            const Camera* camera = Camera::Drawing();
            ASSERT_NE(camera, nullptr);
            const Transform& eye = camera->transform();
            arrows->child(static_cast<std::size_t>(k))
                ->transform()
                .SetPosition(eye.position() + eye.forward() * ahead + eye.right() * right);
        }
        world.host->RunFrame();
    }

    FlowWorld world;
    ArrowPointer* pointer = nullptr;
    SceneObject* arrows = nullptr;
    SceneObject* story = nullptr;
    SceneObject* cutSceneCamera = nullptr;
};

TEST_F(ArrowPointerTest, TheHandFollowsTheShownArrowOnScreenAndAtTheEdgeTowardIt) {
    // Straight ahead: the finger tip in the middle of the screen, the hand shown there.
    Show(0, 12.0f);
    ASSERT_TRUE(pointer->pointing());
    EXPECT_TRUE(pointer->onScreen());
    EXPECT_EQ(pointer->target(), arrows->child(0));
    EXPECT_NEAR(pointer->tip().x, 640.0f, 2.0f);
    EXPECT_NEAR(pointer->tip().y, 360.0f, 2.0f);
    EXPECT_TRUE(pointer->hand->IsActive());
    EXPECT_EQ(pointer->hand->Get<UiPlacement>()->anchorOffset, pointer->tip());
    EXPECT_EQ(Turn(), 0.0f) << "on the screen the hand points up at the arrow";

    // The next step's arrow, ahead and a little to the right: the hand moves right with it.
    Show(1, 12.0f, 3.0f);
    EXPECT_EQ(pointer->target(), arrows->child(1));
    EXPECT_TRUE(pointer->onScreen());
    EXPECT_GT(pointer->tip().x, 700.0f);
    EXPECT_LT(pointer->tip().x, 1280.0f);
    EXPECT_NEAR(pointer->tip().y, 360.0f, 40.0f);

    // Far off to the right: the hand waits at the right edge, pointing that way.
    Show(1, 2.0f, 40.0f);
    EXPECT_FALSE(pointer->onScreen());
    EXPECT_NEAR(pointer->tip().x, 1280.0f - pointer->edgeInset, 1.0f);
    EXPECT_GT(pointer->toward().x, 0.9f);
    EXPECT_TRUE(pointer->hand->IsActive());
    // Turned clockwise from up to point right, about its finger tip, which stays at the edge.
    EXPECT_NEAR(pointer->angle(), -90.0f, 10.0f);
    EXPECT_EQ(Turn(), pointer->angle());
    EXPECT_EQ(pointer->hand->Get<UiPlacement>()->anchorOffset, pointer->tip());

    // Behind the camera and to its left: at the left edge, not mirrored to the right.
    Show(1, -10.0f, -30.0f);
    EXPECT_FALSE(pointer->onScreen());
    EXPECT_LT(pointer->tip().x, 640.0f);
    EXPECT_LT(pointer->toward().x, 0.0f);
    EXPECT_GT(Turn(), 0.0f) << "turned counter-clockwise, towards the left";
    EXPECT_LT(Turn(), 180.0f);

    // Back on the screen: upright again.
    Show(1, 12.0f);
    EXPECT_TRUE(pointer->onScreen());
    EXPECT_EQ(Turn(), 0.0f);

    // No arrow shown: no hand.
    Show(-1);
    EXPECT_FALSE(pointer->pointing());
    EXPECT_FALSE(pointer->hand->IsActive());
}

// The hand stays away while the player reads the story panel (the story, a checkpoint message), while a
// cut scene has the view and while the pause panel covers the play, and comes back at the arrow when
// they end.
TEST_F(ArrowPointerTest, TheHandHidesWhileTheStoryPanelIsUpAndDuringCutScenes) {
    Show(0, 12.0f);
    ASSERT_TRUE(pointer->hand->IsActive());
    const LevelManager* manager = LevelManager::instance.get();
    ASSERT_TRUE(manager->PausePanel);
    for (SceneObject* cover : {story, cutSceneCamera, manager->PausePanel.get()}) {
        SCOPED_TRACE(cover->name());
        cover->SetActivated(true);
        world.host->RunFrame();
        EXPECT_FALSE(pointer->pointing());
        EXPECT_FALSE(pointer->hand->IsActive());
        cover->SetActivated(false);
        world.host->RunFrame();
        EXPECT_TRUE(pointer->pointing());
        EXPECT_TRUE(pointer->hand->IsActive());
    }
}

// At the wheel, while the route line shows, the line and the minimap lead: the hand stays away, whatever
// arrow shows. With no line (a level that draws none) it leads to the step's arrow as on foot, and it is
// back as soon as the player walks again.
TEST_F(ArrowPointerTest, AtTheWheelTheHandStaysAwayWhileTheRouteLineShows) {
    Show(0, 12.0f);
    ASSERT_TRUE(pointer->hand->IsActive());
    const LevelManager* manager = LevelManager::instance.get();
    ASSERT_TRUE(manager->MomPlayer && manager->DadPlayer && manager->mainPlayerCar && manager->PathDraw);
    LineDrawer* line = manager->PathDraw->Get<LineDrawer>();
    ASSERT_NE(line, nullptr);
    const bool dadWalking = manager->DadPlayer->IsActivatedSelf();
    manager->MomPlayer->SetActivated(false);
    manager->DadPlayer->SetActivated(false);
    manager->mainPlayerCar->SetActivated(true);
    manager->PathDraw->SetActivated(true);
    const Vec3 car = manager->mainPlayerCar->transform().position();
    for (int k : {0, 1}) {
        line->SetPoints({car, car + Vec3(0.0f, 0.0f, 30.0f)});
        Show(k, 12.0f);
        EXPECT_FALSE(pointer->pointing()) << k;
        EXPECT_FALSE(pointer->hand->IsActive()) << k;
        line->SetPointCount(0);
        Show(k, 12.0f);
        EXPECT_TRUE(pointer->pointing()) << k << ": no route line";
        EXPECT_TRUE(pointer->hand->IsActive()) << k;
    }
    line->SetPoints({car, car + Vec3(0.0f, 0.0f, 30.0f)});
    manager->MomPlayer->SetActivated(true);
    manager->DadPlayer->SetActivated(dadWalking);
    Show(0, 12.0f);
    EXPECT_TRUE(pointer->pointing());
    EXPECT_TRUE(pointer->hand->IsActive());
}

} // namespace

namespace {

// Once the mother has stood at a step's arrow, the hand leads on to the arrow's goal however far she
// walks from the arrow, and points at an arrow again only when another step's arrow shows.
TEST_F(ArrowPointerTest, HavingStoodAtTheArrowTheHandKeepsLeadingToItsGoal) {
    const LevelManager* manager = LevelManager::instance.get();
    SceneObject& mother = *manager->MomPlayer;
    SceneObject& arrow = *arrows->child(0);
    const ArrowGoal* goal = arrow.Get<ArrowGoal>();
    ASSERT_TRUE(goal && goal->Target);
    const Vec3 goalAt = goal->Target->transform().position();
    const auto across = [](const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); };
    // Only this arrow shows, where the level put it; the mother far from it at first: the hand points at
    // the arrow.
    const auto showOnly = [this](std::size_t k) {
        for (std::size_t i = 0; i < arrows->childNumber(); ++i) {
            arrows->child(i)->SetActivated(i == k);
        }
    };
    showOnly(0);
    const Vec3 arrowAt = arrow.transform().position();
    mother.transform().SetPosition(Vec3(arrowAt.x, mother.transform().position().y, arrowAt.z - 9.0f));
    world.host->RunFrame();
    EXPECT_LT(across(pointer->worldAim(), arrowAt), 0.01f);
    // At the arrow: on towards the goal.
    mother.transform().SetPosition(Vec3(arrowAt.x, mother.transform().position().y, arrowAt.z - 1.0f));
    world.host->RunFrame();
    EXPECT_GT(across(pointer->worldAim(), arrowAt), 0.5f);
    // Walked off 9 m the other way: still on towards the goal, never back at the arrow.
    mother.transform().SetPosition(Vec3(arrowAt.x, mother.transform().position().y, arrowAt.z - 9.0f));
    for (int frame = 0; frame < 3; ++frame) {
        world.host->RunFrame();
        EXPECT_GT(across(pointer->worldAim(), arrowAt), 0.5f) << frame;
        EXPECT_LT(across(pointer->worldAim(), goalAt), across(arrowAt, goalAt) + 9.0f);
    }
    // The next step's arrow shows: it is pointed at until she stands at it.
    showOnly(1);
    world.host->RunFrame();
    EXPECT_LT(across(pointer->worldAim(), arrows->child(1)->transform().position()), 0.01f);
}

} // namespace
