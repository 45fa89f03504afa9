#pragma once

#include "platform/Math.h"

class EnemyThrow;
class FollowPlayer;
class NormalPeople;
class PlayerStrike;
class Runtime;
class SceneObject;
class TeacherCollision;

// The people of the world besides the player: the player's greybox figure in other colours and sizes,
// each with the clips its behaviour asks for, made as joint animations of the figure.
namespace scenes {

inline constexpr const char* kTownspersonClips[] = {"Punch1",     "Punch2",      "Run",  "Walk_Forward",
                                                    "IdleSimple", "HitReaction", "Death"};
inline constexpr const char* kTeacherClips[] = {"Idle", "WalkingTexting"};
inline constexpr const char* kThrowerClips[] = {"Idle", "Throw", "HitReaction", "Death"};
inline constexpr const char* kPursuerClips[] = {"Idle", "Walk_Forward"};
inline constexpr const char* kChildClips[] = {"Sleep", "wakingup", "Idle"};

struct PersonLook {
    Vec4 shirt{0.5f, 0.5f, 0.5f, 1.0f};
    Vec4 trousers{0.3f, 0.3f, 0.3f, 1.0f};
    float scale = 1.0f;
};

// A townsperson on `person`: the figure and its clips ("Walk_Forward" first), a walking agent, a
// kinematic body with a solid capsule and a larger trigger volume around it (where blows land), and a
// right fist "Figure/ArmR/Fist" whose trigger sphere is the punch (closed until a punch opens it). The
// NormalPeople is returned for the scene to give its goal and patrol points.
NormalPeople& BuildTownsperson(Runtime& runtime, SceneObject& person, const PersonLook& look, bool fighter);

// A static trigger box where a townsperson's walk ends (its name is what the townsperson compares).
SceneObject& BuildPatrolPoint(Runtime& runtime, SceneObject* parent, const char* name, const Vec3& at);

// The teacher on `teacher` (tagged "Teacher": the player touching her fails the level), walking between
// `point1` and `point2`, which get the route volumes tagged "Destination" (at point1) and "Destiantion1"
// (at point2). She stands where she is hit. Her child "Touch" is a trigger a few centimetres wider than
// her body, also tagged "Teacher", where a player pressed against her counts as touching her.
TeacherCollision& BuildTeacher(Runtime& runtime, SceneObject& teacher, SceneObject& point1,
                               SceneObject& point2);

// The thrower on `thrower`: a pupil standing on a solid capsule with a trigger volume where balls count,
// a "ShootPoint" in front at hand height and an inactive paper-ball template "PaperBall" to copy.
EnemyThrow& BuildThrower(Runtime& runtime, SceneObject& thrower);

// An inactive paper ball tagged "ball": a light sphere body that PaperBall sends off when a copy starts.
SceneObject& BuildPaperBallTemplate(Runtime& runtime, SceneObject* parent);

// A pursuer on `pursuer` that follows `player`.
FollowPlayer& BuildPursuer(Runtime& runtime, SceneObject& pursuer, SceneObject& player);

// One of the two children: a small figure asleep on its back ("Sleep"), "wakingup" sits it up and
// stands it, "Idle" after that.
void BuildChild(Runtime& runtime, SceneObject& child, const PersonLook& look);

// The player body's blows: trigger colliders on the fist ("Figure/ArmR/Fist", tagged "hand") and the
// foot ("Figure/LegR/Foot", tagged "leg"), closed; a second animation holding "Punch" and "Kick", which
// move the striking limb and turn and lunge the whole figure into the blow, while the walking clips go on
// with the other limbs; and the PlayerStrike.
PlayerStrike& AddPlayerStrike(Runtime& runtime, SceneObject& body);

} // namespace scenes
