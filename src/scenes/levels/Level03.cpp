#include <cmath>

#include "characters/OnFootButtons.h"
#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "player/PlayerController.h"
#include "scenes/FlowWidgets.h"
#include "scenes/art/CharacterFigures.h"
#include "scenes/gameplay/HudLayout.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

namespace {

constexpr int kLevel = 3;

// The player's throw button: a paper ball like the thrower's, thrown from the walking body forward.
// Under the level's buttons, so the cut scene hides it with them.
void ThrowButton(Runtime& runtime, LevelManager& manager, SceneObject& root, const LevelData& data) {
    SceneObject& ball = BuildPaperBallTemplate(runtime, &root);
    ball.SetName("ThrownBall");
    // Like the strikes, only on foot and once the story is read.
    SceneObject& holder = runtime.CreateObject("ThrowButtons", manager.AllButtons.get());
    holder.Add<OnFootButtons>();
    Button& throwButton = PushButton(runtime, &holder, "ThrowButton", "Throw");
    hud::Lay(throwButton, hud::kThrow, kPlainColour);
    const float ahead = data.Number("throw_ahead");
    const float height = data.Number("throw_height");
    const float lift = data.Number("throw_lift");
    BindPress<SceneObject>(throwButton, ball, [ahead, height, lift](SceneObject& thrown) {
        SceneObject* holder = FindObject("ScriptManager");
        const PlayerController* walking = holder ? holder->Get<PlayerController>() : nullptr;
        const SceneObject* body = walking ? walking->PlayerBody.get() : nullptr;
        if (!body || !body->IsActive()) {
            return;
        }
        const Transform& from = body->transform();
        SceneObject& copy = Clone(thrown);
        copy.transform().SetPose(from.position() + from.forward() * ahead + Vec3(0, height, 0),
                                 from.rotation() * math::FromEuler(Vec3(-lift, 0.0f, 0.0f)));
        copy.SetActivated(true);
        Destroy(copy, 8.0f);
    });
    holder.SetActivated(Settings::ReadInt("CurrentLevel") == kLevel);
}

} // namespace

const LevelSchema& Level3Schema() {
    static const LevelSchema kSchema{
        .places = {"meeting", "marked_spot", "neighbour_from", "neighbour_to", "trouble_from",
                   "teacher_point1", "teacher_point2", "teacher_start", "thrower"},
        .numbers = {"thrower_heading", "throw_ahead", "throw_height", "throw_lift"},
        .looks = {"neighbour", "fighter1", "fighter2"},
        .arrowGoals = {"meeting", "marked_spot"},
        .people = {"troublemakers"}};
    return kSchema;
}

// The father's trouble in the city: the glow point's cut scene in the square, the troublemakers who
// arrive in it, and the school yard with the teacher and the thrower.
void BuildLevel3(LevelSite& site) {
    Runtime& runtime = site.runtime;
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    const LevelData& data = site.data;
    PlaceSpawn(site);
    SceneObject& start = *root.FindChild("TriggerPoint");
    start.transform().SetLocalPosition(data.Place("meeting"));

    // The fighters stay away until the cut scene, where they come along the square to the father.
    SceneObject& trouble = Node(runtime, &root, "Troublemakers");
    for (const PersonPlacement& person : data.People("troublemakers")) {
        Townsperson(runtime, trouble, person.name, person.at, person.heading, true, person.look, person.spot,
                    person.away);
    }

    CutSceneCast cast;
    cast.father = data.Place("meeting");
    cast.heading = data.spawnHeading;
    cast.neighbourFrom = data.Place("neighbour_from");
    cast.neighbourTo = data.Place("neighbour_to");
    cast.neighbour = data.Look("neighbour");
    cast.trouble = data.Place("trouble_from");
    site.point.L3nextPoint2 =
        &CutSceneStep(site, *manager.Level4CutScene, cast, data.Place("marked_spot"), trouble);

    // The school yard.
    SceneObject& point1 = runtime.CreateObject("TeacherPoint1", &root);
    point1.transform().SetLocalPosition(data.Place("teacher_point1"));
    SceneObject& point2 = runtime.CreateObject("TeacherPoint2", &root);
    point2.transform().SetLocalPosition(data.Place("teacher_point2"));
    SceneObject& teacher = runtime.CreateObject("Teacher", &root);
    teacher.transform().SetLocalPosition(data.Place("teacher_start"));
    BuildTeacher(runtime, teacher, point1, point2);
    SceneObject& thrower = runtime.CreateObject("Thrower", &root);
    thrower.transform().SetLocalPosition(data.Place("thrower"));
    thrower.transform().SetLocalEuler(Vec3(0.0f, data.Number("thrower_heading"), 0.0f));
    BuildThrower(runtime, thrower);
    ThrowButton(runtime, manager, root, data);

    StepArrows(site, {{"meeting", &start}, {"marked_spot", site.point.L3nextPoint2.get()}});
}

} // namespace scenes::levels
