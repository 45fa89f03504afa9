/*
 * Plays whole levels in a headless game and checks what a player would meet: the cut scenes of
 * levels 3 and 9, the strike and throw buttons, and the balls thrown in level 3. A text script
 * brings the game to the wanted moment; after that the tests mix more script steps with direct
 * reads of the scene objects, and place the father by setting his pose instead of walking him. The
 * fixture holds one game at a time. Objects found in it belong to that game, so they must be
 * looked up again after another start.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "objectives/GlowPoint.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/animation/Animation.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"
#include "scenes/levels/LevelPieces.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

// Levels 3 and 9 on the real gameplay scene: the glow point's cut scene, played with its own camera,
// and level 3's throw button.
namespace {

// The scene's name is kept apart from the level because their numbers need not agree: level 3
// plays Level4CutScene, level 9 plays Level9CutScene.
struct CutSceneCase {
    int level;
    const char* scene;
};

class FightLevels : public ::testing::Test {
protected:
    // The level's cut scene, from the glow point's press to the hand-back to play.
    void WatchCutScene(const CutSceneCase& c);

    // Starts a new game on the same data folder and plays it up to the walking controls. The level
    // number is set before Gameplay is opened, and the story is closed once its button shows. A
    // failed assertion returns from this method alone, not from the calling test.
    void Enter(int level) {
        HeadlessGameOptions options;
        options.dataDir = dataDir;
        options.commands.player = true;
        options.commands.objectives = true;
        options.commands.open = true;
        game.emplace(options);
        // The rate prompt may show on a later start: closed with Later, as a player does.
        game->Play("wait 1.1\npress Yes\nwait 3\npress Later\nwait 0.5\nsetting-set CurrentLevel int " +
                   std::to_string(level) +
                   "\nopen Gameplay\nwait-for shown FinishButton\npress FinishButton\nwait 1\n");
        root = game->runtime().FindPath("Levels/Level" + std::to_string(level));
        ASSERT_NE(root, nullptr);
    }

    SceneObject& Find(const std::string& path) {
        SceneObject* object = game->runtime().FindPath(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }

    // Puts the father at `at`, facing `toward`.
    void PutFather(const Vec3& at, const Vec3& toward) {
        SceneObject& dad = Find("DadPlayer");
        // Both points get the father's own height, so the facing direction is level and he turns
        // without tilting, however high the target is. The two points must differ in x or z to
        // give a direction.
        const Vec3 from(at.x, dad.transform().position().y, at.z);
        dad.transform().SetPose(from, math::FacingRotation(Vec3(toward.x, from.y, toward.z) - from));
    }

    // Declared before the game and so destroyed after it: the folder outlives the session that
    // uses it.
    TempFolder dataDir{"fe-fights"};
    std::optional<HeadlessGame> game;
    SceneObject* root = nullptr;
};

TEST_F(FightLevels, TheGlowPointsCutScenePlaysWithItsOwnMovingCameraAndItsEndHandsBackToPlay) {
    for (const CutSceneCase& c : {CutSceneCase{3, "Level4CutScene"}, CutSceneCase{9, "Level9CutScene"}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Enter(c.level);
        WatchCutScene(c);
    }
}

void FightLevels::WatchCutScene(const CutSceneCase& c) {
    SceneObject& point = *root->FindChild("TriggerPoint");
    SceneObject& trouble = *root->FindChild("Troublemakers");
    EXPECT_FALSE(trouble.IsActive()) << "the troublemakers come with the cut scene";
    PutFather(point.transform().position(), point.transform().position() + Vec3(0, 0, 1));
    // The father has to stand on the point before the hand is used. Half a second of the cut scene
    // has passed when this returns, which the last wait below counts on.
    const std::string out = game->Play("wait 0.2\nhand\nwait 0.5\n");
    EXPECT_EQ(out.find("error:"), std::string::npos) << out;

    SceneObject& camera = Find("World/CutSceneCamera");
    SceneObject& scene = Find(std::string("World/") + c.scene);
    ASSERT_TRUE(camera.IsActive());
    ASSERT_TRUE(scene.IsActive());
    EXPECT_EQ(Camera::Drawing(), camera.Get<Camera>()) << "the cut scene is seen through its own camera";
    EXPECT_TRUE(trouble.IsActive());
    EXPECT_FALSE(Find("DadPlayer").IsActive());

    // The clip moves the camera and the actors, and the camera keeps the father in view.
    SceneObject& neighbour = *scene.FindChild("Neighbour");
    SceneObject& father = *scene.FindChild("Father");
    const Vec3 eye = camera.transform().position();
    const Vec3 walker = neighbour.transform().position();
    game->Play("wait 3\n");
    EXPECT_GT(glm::length(camera.transform().position() - eye), 1.0f);
    EXPECT_GT(glm::length(neighbour.transform().position() - walker), 1.0f);
    // Aimed one metre above the father's origin. Between unit vectors, a dot product above 0.8
    // lets the view be at most about 37 degrees off him.
    const Vec3 toFather =
        glm::normalize(father.transform().position() + Vec3(0, 1, 0) - camera.transform().position());
    EXPECT_GT(glm::dot(camera.transform().forward(), toFather), 0.8f);
    EXPECT_LT(glm::length(father.transform().position() - point.transform().position()), 0.5f);

    // Half a second and then three seconds have been played, so this waits out the rest and 0.2 s
    // more. A length of 10 would give a wait of 6.7 s.
    game->Play("wait " + std::to_string(scenes::levels::kCutSceneLength - 3.5f + 0.2f) + "\n");
    EXPECT_FALSE(camera.IsActive());
    EXPECT_FALSE(scene.IsActive());
    EXPECT_TRUE(Find("DadPlayer").IsActive());
    EXPECT_TRUE(Find("PlayerCamera").IsActive());
    EXPECT_TRUE(Find("Canvas/AllButtons").IsActive());
    const GlowPoint& glow = *point.Get<GlowPoint>();
    EXPECT_TRUE(glow.Food->IsActive()) << "the food is in his hands";
    EXPECT_TRUE(Find("ScriptManager").Get<PlayerController>()->Trigger);
    EXPECT_TRUE(root->FindChild("TaskTrigger")->IsActive());
    EXPECT_FALSE(root->FindChild("Arrows/Arrow1")->IsActive());
    EXPECT_TRUE(root->FindChild("Arrows/Arrow2")->IsActive());
    EXPECT_TRUE(trouble.IsActive());
}

TEST_F(FightLevels, OnlyThePlayedLevelsCutSceneMovesTheCamera) {
    Enter(2);
    const Animation* moves = Find("World/CutSceneCamera").Get<Animation>();
    // A camera without an Animation passes as well as one that has it but lacks the two clips.
    if (moves) {
        EXPECT_EQ(moves->GetClip("Level4CutScene"), nullptr);
        EXPECT_EQ(moves->GetClip("Level9CutScene"), nullptr);
    }
    EXPECT_FALSE(Find("Canvas/AllButtons/ThrowButtons/ThrowButton").IsActive())
        << "the throw button is level 3's";
}

// Under the story panel no strike or throw is offered; they come up with the walking controls.
TEST_F(FightLevels, TheStrikeAndThrowButtonsComeWithTheWalkingControls) {
    HeadlessGameOptions options;
    options.dataDir = dataDir;
    options.commands.open = true;
    game.emplace(options);
    // Enter would press FinishButton, so the script is written out here and stops with the story
    // still up.
    game->Play("wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int 3\nopen Gameplay\nwait-for shown "
               "FinishButton\n");
    const char* offered[] = {"Canvas/AllButtons/StrikeButtons/PunchButton",
                             "Canvas/AllButtons/StrikeButtons/KickButton",
                             "Canvas/AllButtons/ThrowButtons/ThrowButton"};
    for (const char* path : offered) {
        EXPECT_FALSE(Find(path).IsActive()) << path << " under the story";
    }
    game->Play("press FinishButton\nwait 1\n");
    for (const char* path : offered) {
        EXPECT_TRUE(Find(path).IsActive()) << path << " once the story is read";
    }
}

TEST_F(FightLevels, FourThrownBallsOnTheTeacherCompleteLevelThreeAndFiveKnockTheThrowerDown) {
    Enter(3);
    ASSERT_TRUE(Find("Canvas/AllButtons/ThrowButtons/ThrowButton").IsActive());
    SceneObject& teacher = Find("Levels/Level3/Teacher");
    SceneObject& thrower = Find("Levels/Level3/Thrower");

    // Five balls at the thrower from a few steps in front of him.
    const Vec3 pupil = thrower.transform().position();
    PutFather(pupil + Vec3(0, 0, -4), pupil);
    std::string out = game->Play("wait 0.1\n");
    for (int i = 0; i < 5; ++i) {
        out += game->Play("press Canvas/AllButtons/ThrowButtons/ThrowButton\nwait 0.6\n");
    }
    out += game->Play("people\n");
    EXPECT_NE(out.find("people Thrower = position"), std::string::npos) << out;
    EXPECT_NE(out.find("state dead health 0.00 clip Death"), std::string::npos) << out;

    // Then four at the teacher from beside her route, the first one aimed where her walk takes her; it
    // stops her there, so the rest find her standing.
    for (int i = 0; i < 4; ++i) {
        const Vec3 was = teacher.transform().position();
        game->Play("frames 6\n");
        // Her step over six frames, times three, is where she will be 18 frames later at the same
        // pace: a step of 0.1 puts the aim 0.3 ahead. Once she stands, the step is zero and the
        // aim is her own position.
        const Vec3 her = teacher.transform().position() + (teacher.transform().position() - was) * 3.0f;
        PutFather(her + Vec3(0, 0, -4), her);
        out = game->Play("wait 0.1\npress Canvas/AllButtons/ThrowButtons/ThrowButton\nwait 0.5\nscene\n");
        // Gameplay must still be the scene half a second after each throw, the fourth included;
        // the completed scene is expected only after the longer wait below.
        EXPECT_NE(out.find("scene = Gameplay"), std::string::npos) << out;
    }
    out = game->Play("log\nwait 1.5\nscene\nsetting Level3CompleteTime\n");
    EXPECT_NE(out.find("log: Level Complete"), std::string::npos) << out;
    EXPECT_NE(out.find("scene = levelCompleted"), std::string::npos) << out;
}

} // namespace
