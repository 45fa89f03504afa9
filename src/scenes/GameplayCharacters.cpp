#include "scenes/GameplayCharacters.h"

#include <string>

#include "characters/CollisionDetector.h"
#include "characters/EnemyThrow.h"
#include "characters/FollowPlayer.h"
#include "characters/NormalPeople.h"
#include "characters/PlayerStrike.h"
#include "characters/TeacherCollision.h"
#include "flow/LevelManager.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "player/PlayerController.h"
#include "scenes/CharacterFigures.h"
#include "scenes/FlowWidgets.h"

namespace scenes {

namespace {

void Townsperson(Runtime& runtime, SceneObject& root, const std::string& name, const Vec3& at, float heading,
                 bool fighter, const PersonLook& look, const Vec3& spot, const Vec3& away) {
    SceneObject& person = runtime.CreateObject(name, &root);
    person.transform().SetLocalPosition(at);
    person.transform().SetLocalEuler(Vec3(0, heading, 0));
    NormalPeople& people = BuildTownsperson(runtime, person, look, fighter);
    // A walk to its spot, then to the drawn one of two further points (where it stays).
    SceneObject& goal = BuildPatrolPoint(runtime, &root, (name + "Spot").c_str(), spot);
    people.goal = &goal;
    people.PatrolingPoints = {
        &BuildPatrolPoint(runtime, &root, (name + "PointA").c_str(), away),
        &BuildPatrolPoint(runtime, &root, (name + "PointB").c_str(), spot + Vec3(0, 0, 4))};
    // Two blows knock either kind down.
    people.Health = fighter ? 1.5f : 1.0f;
}

void Level1(Runtime& runtime, SceneObject& root) {
    SceneObject& boy = runtime.CreateObject("Boy", &root);
    boy.transform().SetLocalPosition(Vec3(-8.0f, 0.0f, 4.0f));
    BuildChild(runtime, boy, {Vec4(0.3f, 0.6f, 0.95f, 1), Vec4(0.2f, 0.25f, 0.4f, 1), 0.6f});
    SceneObject& girl = runtime.CreateObject("Girl", &root);
    girl.transform().SetLocalPosition(Vec3(-5.5f, 0.0f, 4.0f));
    BuildChild(runtime, girl, {Vec4(0.95f, 0.5f, 0.7f, 1), Vec4(0.5f, 0.25f, 0.45f, 1), 0.55f});
}

void Level3(Runtime& runtime, SceneObject& root) {
    // The square: two fighters who wait there for the father.
    Townsperson(runtime, root, "Fighter1", Vec3(6, 0, 10), 200.0f, true,
                {Vec4(0.7f, 0.15f, 0.15f, 1), Vec4(0.15f, 0.15f, 0.2f, 1), 1.05f}, Vec3(5, 0, 12),
                Vec3(9, 0, 16));
    Townsperson(runtime, root, "Fighter2", Vec3(-6, 0, 12), 160.0f, true,
                {Vec4(0.35f, 0.35f, 0.35f, 1), Vec4(0.3f, 0.2f, 0.1f, 1), 1.0f}, Vec3(-5, 0, 13),
                Vec3(-9, 0, 17));
    // The school yard: the teacher's route across it and the thrower at its far side.
    SceneObject& point1 = runtime.CreateObject("TeacherPoint1", &root);
    point1.transform().SetLocalPosition(Vec3(-8, 0, 26));
    SceneObject& point2 = runtime.CreateObject("TeacherPoint2", &root);
    point2.transform().SetLocalPosition(Vec3(8, 0, 26));
    SceneObject& teacher = runtime.CreateObject("Teacher", &root);
    teacher.transform().SetLocalPosition(Vec3(0, 0, 26));
    BuildTeacher(runtime, teacher, point1, point2);
    // Off to the side of the route: from the level's start his line of fire does not cross her walk, so
    // his balls hit her only where the father leads her into it.
    SceneObject& thrower = runtime.CreateObject("Thrower", &root);
    thrower.transform().SetLocalPosition(Vec3(16, 0, 30));
    BuildThrower(runtime, thrower);
}

void Level8(Runtime& runtime, SceneObject& root) {
    Townsperson(runtime, root, "Bystander1", Vec3(10, 0, 14), 0.0f, false,
                {Vec4(0.2f, 0.6f, 0.6f, 1), Vec4(0.25f, 0.25f, 0.3f, 1), 0.95f}, Vec3(10, 0, 22),
                Vec3(14, 0, 30));
    Townsperson(runtime, root, "Bystander2", Vec3(-10, 0, 18), 180.0f, false,
                {Vec4(0.8f, 0.7f, 0.2f, 1), Vec4(0.3f, 0.3f, 0.45f, 1), 1.0f}, Vec3(-10, 0, 10),
                Vec3(-14, 0, 4));
}

void Level9(Runtime& runtime, SceneObject& root, LevelManager& manager) {
    Townsperson(runtime, root, "Fighter1", Vec3(5, 0, 12), 200.0f, true,
                {Vec4(0.5f, 0.25f, 0.1f, 1), Vec4(0.2f, 0.2f, 0.2f, 1), 1.05f}, Vec3(4, 0, 14),
                Vec3(8, 0, 18));
    Townsperson(runtime, root, "Fighter2", Vec3(-5, 0, 14), 160.0f, true,
                {Vec4(0.25f, 0.45f, 0.2f, 1), Vec4(0.3f, 0.25f, 0.2f, 1), 1.0f}, Vec3(-4, 0, 15),
                Vec3(-8, 0, 19));
    if (manager.DadPlayer) {
        SceneObject& child = runtime.CreateObject("Follower", &root);
        child.transform().SetLocalPosition(Vec3(2, 0, 2));
        BuildPursuer(runtime, child, *manager.DadPlayer);
    }
}

PlayerStrike* StrikeOfPlayer() {
    SceneObject* scriptManager = FindObject("ScriptManager");
    const PlayerController* controller = scriptManager ? scriptManager->Get<PlayerController>() : nullptr;
    return controller && controller->PlayerBody ? controller->PlayerBody->Get<PlayerStrike>() : nullptr;
}

void StrikeButtons(Runtime& runtime, LevelManager& manager, bool shown) {
    SceneObject* canvas = runtime.FindAnyObject("Canvas");
    if (!canvas) {
        return;
    }
    SceneObject& panel = Node(runtime, canvas, "StrikeButtons", shown);
    const Vec2 size{150.0f, 110.0f};
    Button& punch = LayButton(PushButton(runtime, &panel, "PunchButton", "Punch"), {1.0f, 0.0f},
                              {-kMargin - 170.0f, 200.0f}, size, kStopColour);
    Button& kick = LayButton(PushButton(runtime, &panel, "KickButton", "Kick"), {1.0f, 0.0f},
                             {-kMargin, 200.0f}, size, kStopColour);
    // The body that strikes is whichever one the walking controller moves when the button is pressed.
    BindPress<LevelManager>(punch, manager, [](LevelManager&) {
        if (PlayerStrike* strike = StrikeOfPlayer()) {
            strike->Punch();
        }
    });
    BindPress<LevelManager>(kick, manager, [](LevelManager&) {
        if (PlayerStrike* strike = StrikeOfPlayer()) {
            strike->Kick();
        }
    });
}

} // namespace

bool LevelHasTownspeople(int level) {
    return level == 3 || level == 8 || level == 9;
}

void BuildGameplayCharacters(Runtime& runtime, LevelManager& manager) {
    // As the player rig reads it: the level is known when the scene is built.
    const int level = Settings::GetInt("CurrentLevel");
    const bool strikes = LevelHasTownspeople(level);
    for (const Ref<SceneObject>& body : {manager.DadPlayer, manager.MomPlayer}) {
        if (!body) {
            continue;
        }
        body->Add<CollisionDetector>();
        AddPlayerStrike(runtime, *body).keys = strikes;
    }
    StrikeButtons(runtime, manager, strikes);

    const auto root = [&manager](int n) { return manager.Level[static_cast<std::size_t>(n - 1)].get(); };
    if (SceneObject* one = root(1)) {
        Level1(runtime, *one);
    }
    if (SceneObject* three = root(3)) {
        Level3(runtime, *three);
    }
    if (SceneObject* eight = root(8)) {
        Level8(runtime, *eight);
    }
    if (SceneObject* nine = root(9)) {
        Level9(runtime, *nine, manager);
    }
}

} // namespace scenes
