#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/ArrowPointer.h"
#include "flow/LevelManager.h"
#include "flow/TypewriterText.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/physics/Physics.h"
#include "support/HeadlessGame.h"

namespace {

// Level 4's shop in the real game (its walls in the physics world, its floor on the navigation mesh):
// having stood at the delivery arrow just inside the shop's door, the father steps along the inside of
// its front wall. The way out turns at the door, a few steps away, and the hand points there, not on at
// the street corner beyond it through the wall (which the father walked into, and the bot with him).
TEST(HandLeadsOn, InsideAShopTheHandPointsAtItsDoorNotThroughTheWall) {
    HeadlessGameOptions options;
    options.commands.open = true;
    HeadlessGame game(options);
    game.Play("wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int 4\nopen Gameplay\nframes 2\n");
    LevelManager* manager = LevelManager::instance.get();
    ASSERT_NE(manager, nullptr);
    SceneObject* story = manager->DialogBox->FindChild(LevelManager::TypewriterName(4));
    ASSERT_NE(story, nullptr);
    story->Get<TypewriterText>()->FinishButtonPressed();
    game.host().RunFor(1.0);
    ASSERT_FALSE(manager->StoryShowing());
    const ArrowPointer* pointer = game.runtime().FindObject("Canvas")->Get<ArrowPointer>();
    ASSERT_NE(pointer, nullptr);
    SceneObject* arrows = manager->Level[3]->FindChild("Arrows");
    ASSERT_NE(arrows, nullptr);
    ASSERT_EQ(arrows->childNumber(), 3u);
    for (std::size_t i = 0; i < arrows->childNumber(); ++i) {
        arrows->child(i)->SetActivated(i == 2);
    }
    SceneObject& father = *manager->DadPlayer;
    const Vec3 arrowAt = arrows->child(2)->transform().position();
    const float floor = 0.08f;
    father.transform().SetPosition(Vec3(arrowAt.x, floor, arrowAt.z + 1.0f));
    game.host().RunFrame();
    const auto across = [](const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); };
    ASSERT_GT(across(pointer->worldAim(), arrowAt), 0.5f) << "stood at, the arrow leads on";
    // Along the front wall (z = 40), nearer the door (x = -30) and further from it.
    for (const float x : {-28.0f, -27.0f, -26.2f, -25.0f}) {
        SCOPED_TRACE(x);
        const Vec3 at(x, floor, 40.7f);
        father.transform().SetPosition(at);
        game.host().RunFrame();
        const Vec3 chest = at + Vec3(0.0f, 1.2f, 0.0f);
        Vec3 aim = pointer->worldAim();
        aim.y = chest.y;
        EXPECT_GT(across(aim, at), 0.5f);
        // From a step along the line, clear of the father's own body.
        const Vec3 start = chest + glm::normalize(aim - chest) * 0.5f;
        EXPECT_FALSE(Physics::SegmentCast(start, aim))
            << "the hand points through a wall at " << aim.x << ", " << aim.z;
    }
}

} // namespace
