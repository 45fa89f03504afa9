#include <cmath>

#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "player/PlayerController.h"
#include "scenes/CharacterFigures.h"
#include "scenes/FlowWidgets.h"
#include "scenes/HudLayout.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

namespace {

constexpr int kLevel = 3;

// At the garden's end of the front path, facing the city square across the first street (far enough
// from the house for the camera behind him to look past its doorway's see-through volumes).
const Vec3 kSpawn{0.0f, 0.0f, 21.0f};
// The city square (x 6..54, z 36..84, its fountain at (30, 60)): the glow point in its south-west part,
// where the father meets the neighbour; the marked spot at its north-east corner.
const Vec3 kMeeting{22.0f, 0.08f, 46.0f};
const Vec3 kMarkedSpot{44.0f, 0.08f, 76.0f};
// The neighbour comes from the fountain and hurries off past the west benches.
const Vec3 kNeighbourFrom{27.0f, 0.08f, 54.0f};
const Vec3 kNeighbourTo{12.0f, 0.08f, 58.0f};
// The troublemakers come along the square's south side from its east end.
const Vec3 kTroubleFrom{35.0f, 0.08f, 45.0f};

// The school yard (fenced, x 10..50, z 280..304, its gate at (30, 280)): the teacher's route across
// it, the thrower by the school's wall in its north-west corner.
const Vec3 kTeacherPoint1{18.0f, 0.08f, 296.0f};
const Vec3 kTeacherPoint2{42.0f, 0.08f, 296.0f};
const Vec3 kTeacherStart{30.0f, 0.08f, 296.0f};
const Vec3 kThrower{14.0f, 0.08f, 301.0f};

// Where the player's paper ball leaves the hand: ahead of the body at chest height, clear of its
// capsule, tipped up a little so it carries some ten metres and still meets a pupil's chest at four.
constexpr float kThrowAhead = 0.7f;
constexpr float kThrowHeight = 1.2f;
constexpr float kThrowLift = 5.0f;

// The player's throw button: a paper ball like the thrower's, thrown from the walking body forward.
// Under the level's buttons, so the cut scene hides it with them.
void ThrowButton(Runtime& runtime, LevelManager& manager, SceneObject& root) {
    SceneObject& ball = BuildPaperBallTemplate(runtime, &root);
    ball.SetName("ThrownBall");
    Button& throwButton = PushButton(runtime, manager.AllButtons.get(), "ThrowButton", "Throw");
    hud::Lay(throwButton, hud::kThrow, kPlainColour);
    BindPress<SceneObject>(throwButton, ball, [](SceneObject& thrown) {
        SceneObject* holder = FindObject("ScriptManager");
        const PlayerController* walking = holder ? holder->Get<PlayerController>() : nullptr;
        const SceneObject* body = walking ? walking->PlayerBody.get() : nullptr;
        if (!body || !body->IsActive()) {
            return;
        }
        const Transform& from = body->transform();
        SceneObject& copy = Clone(thrown);
        copy.transform().SetPose(from.position() + from.forward() * kThrowAhead + Vec3(0, kThrowHeight, 0),
                                 from.rotation() * math::FromEuler(Vec3(-kThrowLift, 0.0f, 0.0f)));
        copy.SetActivated(true);
        Destroy(copy, 8.0f);
    });
    throwButton.object().SetActivated(Settings::GetInt("CurrentLevel") == kLevel);
}

} // namespace

// The father's trouble in the city: the glow point's cut scene in the square, the troublemakers who
// arrive in it, and the school yard with the teacher and the thrower.
void BuildLevel3(LevelSite& site) {
    Runtime& runtime = site.runtime;
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    root.FindChild("SpawnPoint")->transform().SetLocalPosition(kSpawn);
    SceneObject& start = *root.FindChild("TriggerPoint");
    start.transform().SetLocalPosition(kMeeting);
    const float toMeeting = glm::degrees(std::atan2(kMeeting.x - kSpawn.x, kMeeting.z - kSpawn.z));
    root.FindChild("SpawnPoint")->transform().SetLocalEuler(Vec3(0.0f, toMeeting, 0.0f));

    // The fighters stay away until the cut scene, where they come along the square to the father.
    SceneObject& trouble = Node(runtime, &root, "Troublemakers");
    Townsperson(runtime, trouble, "Fighter1", kTroubleFrom, 270.0f, true,
                {Vec4(0.7f, 0.15f, 0.15f, 1), Vec4(0.15f, 0.15f, 0.2f, 1), 1.05f}, Vec3(23.4f, 0.08f, 46.8f),
                Vec3(30.0f, 0.08f, 44.0f));
    Townsperson(runtime, trouble, "Fighter2", kTroubleFrom + Vec3(1.5f, 0.0f, -2.5f), 280.0f, true,
                {Vec4(0.35f, 0.35f, 0.35f, 1), Vec4(0.3f, 0.2f, 0.1f, 1), 1.0f}, Vec3(23.2f, 0.08f, 44.4f),
                Vec3(28.0f, 0.08f, 40.0f));

    CutSceneCast cast;
    cast.father = kMeeting;
    cast.heading = toMeeting;
    cast.neighbourFrom = kNeighbourFrom;
    cast.neighbourTo = kNeighbourTo;
    cast.neighbour = {Vec4(0.95f, 0.95f, 0.9f, 1), Vec4(0.2f, 0.45f, 0.3f, 1), 0.95f};
    cast.trouble = kTroubleFrom;
    site.point.L3nextPoint2 = &CutSceneStep(site, *manager.Level4CutScene, cast, kMarkedSpot, trouble);

    // The school yard.
    SceneObject& point1 = runtime.CreateObject("TeacherPoint1", &root);
    point1.transform().SetLocalPosition(kTeacherPoint1);
    SceneObject& point2 = runtime.CreateObject("TeacherPoint2", &root);
    point2.transform().SetLocalPosition(kTeacherPoint2);
    SceneObject& teacher = runtime.CreateObject("Teacher", &root);
    teacher.transform().SetLocalPosition(kTeacherStart);
    BuildTeacher(runtime, teacher, point1, point2);
    // Off the end of her route: his balls fly at the father, and find her only where the father leads
    // his line of fire across her walk.
    SceneObject& thrower = runtime.CreateObject("Thrower", &root);
    thrower.transform().SetLocalPosition(kThrower);
    thrower.transform().SetLocalEuler(Vec3(0.0f, 180.0f, 0.0f));
    BuildThrower(runtime, thrower);
    ThrowButton(runtime, manager, root);

    // Each arrow a few steps along its way, ahead of the father rather than over his head.
    StepArrow(site, 1, Along(kSpawn, kMeeting), start);
    StepArrow(site, 2, Along(kMeeting, kMarkedSpot), *site.point.L3nextPoint2);
}

} // namespace scenes::levels
