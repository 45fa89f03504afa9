#include "scenes/art/CharacterFigures.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/GameSounds.h"
#include "characters/BlowFeedback.h"
#include "characters/EnemyThrow.h"
#include "characters/FollowPlayer.h"
#include "characters/NormalPeople.h"
#include "characters/PaperBall.h"
#include "characters/PlayerStrike.h"
#include "characters/TeacherCollision.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEmitter.h"
#include "scenes/art/FigureParts.h"

namespace scenes {

namespace {

using figure::Hold;
using figure::Keys;
using figure::MakeClip;
using figure::Swing;
using Wrap = AnimationClip::WrapMode;

const Vec4 kSkin{0.9f, 0.72f, 0.58f, 1.0f};
constexpr float kTriggerRadius = 0.5f;
// The ring under a townsperson a blow would land on: a warm yellow that reads on paving, grass and road.
const Vec4 kReachColour{1.0f, 0.82f, 0.15f, 1.0f};
// How far beyond her body the teacher's touch volume reaches: more than the skin the walking controller
// leaves between the player and a solid, less than a step.
constexpr float kTouchMargin = 0.08f;

// Standing: a slow breath and a little sway of the arms.
AnimationClip Standing(const char* name) {
    return MakeClip(name, 2.0f,
                    {{{0.0f, Vec3(0)}, {1.0f, Vec3(0, 0.015f, 0)}, {2.0f, Vec3(0)}},
                     {},
                     Swing(2.0f, Vec3(0, 0, 3), 1.0f, Vec3(0, 0, -4)),
                     Swing(2.0f, Vec3(0, 0, 3), -1.0f, Vec3(0, 0, 4)),
                     {},
                     {}});
}

AnimationClip Walking(const char* name) {
    return MakeClip(name, 1.0f,
                    {{{0.0f, Vec3(0)},
                      {0.25f, Vec3(0, 0.03f, 0)},
                      {0.5f, Vec3(0)},
                      {0.75f, Vec3(0, 0.03f, 0)},
                      {1.0f, Vec3(0)}},
                     {},
                     Swing(1.0f, Vec3(20, 0, 0), -1.0f),
                     Swing(1.0f, Vec3(20, 0, 0), 1.0f),
                     Swing(1.0f, Vec3(25, 0, 0), 1.0f),
                     Swing(1.0f, Vec3(25, 0, 0), -1.0f)});
}

AnimationClip Running(const char* name) {
    const float run = 0.6f;
    return MakeClip(name, run,
                    {{{0.0f, Vec3(0)},
                      {run * 0.25f, Vec3(0, 0.06f, 0)},
                      {run * 0.5f, Vec3(0)},
                      {run * 0.75f, Vec3(0, 0.06f, 0)},
                      {run, Vec3(0)}},
                     Hold(run, Vec3(10, 0, 0)),
                     Swing(run, Vec3(35, 0, 0), -1.0f),
                     Swing(run, Vec3(35, 0, 0), 1.0f),
                     Swing(run, Vec3(40, 0, 0), 1.0f),
                     Swing(run, Vec3(40, 0, 0), -1.0f)});
}

// The right arm winds back, drives straight forward at shoulder height by 0.3 s (when the fist opens)
// and comes back; the shoulders turn into it.
AnimationClip Jab(const char* name) {
    return MakeClip(name, 0.6f,
                    {{},
                     {{0.0f, Vec3(0)}, {0.15f, Vec3(0, -15, 0)}, {0.3f, Vec3(5, 20, 0)}, {0.6f, Vec3(0)}},
                     {{0.0f, Vec3(0)}, {0.3f, Vec3(-50, 0, -10)}, {0.6f, Vec3(0)}},
                     {{0.0f, Vec3(0)},
                      {0.15f, Vec3(30, 0, 0)},
                      {0.3f, Vec3(-90, 0, 0)},
                      {0.45f, Vec3(-90, 0, 0)},
                      {0.6f, Vec3(0)}},
                     {},
                     {}},
                    Wrap::Once);
}

// A hook: the right arm swings out and round across the body.
AnimationClip Hook(const char* name) {
    return MakeClip(name, 0.6f,
                    {{},
                     {{0.0f, Vec3(0)}, {0.15f, Vec3(0, -25, 0)}, {0.35f, Vec3(0, 30, 0)}, {0.6f, Vec3(0)}},
                     Hold(0.6f, Vec3(-40, 0, -10)),
                     {{0.0f, Vec3(0)},
                      {0.15f, Vec3(-60, 0, 60)},
                      {0.3f, Vec3(-85, -40, 20)},
                      {0.45f, Vec3(-80, -40, 10)},
                      {0.6f, Vec3(0)}},
                     {},
                     {}},
                    Wrap::Once);
}

// Struck: the figure snaps back from the waist, arms flung forward, and steadies.
AnimationClip Recoil(const char* name) {
    return MakeClip(name, 0.5f,
                    {{{0.0f, Vec3(0)}, {0.1f, Vec3(0, 0, -0.12f)}, {0.5f, Vec3(0)}},
                     {{0.0f, Vec3(0)}, {0.1f, Vec3(-22, 8, 0)}, {0.3f, Vec3(-8, 0, 0)}, {0.5f, Vec3(0)}},
                     {{0.0f, Vec3(0)}, {0.1f, Vec3(-45, 0, -25)}, {0.5f, Vec3(0)}},
                     {{0.0f, Vec3(0)}, {0.1f, Vec3(-45, 0, 25)}, {0.5f, Vec3(0)}},
                     {{0.0f, Vec3(0)}, {0.1f, Vec3(-15, 0, 0)}, {0.5f, Vec3(0)}},
                     {}},
                    Wrap::Once);
}

// Falls over backwards from the feet and lies on the ground, arms out.
AnimationClip Fall(const char* name) {
    return MakeClip(
        name, 1.0f,
        {{{0.0f, Vec3(0)},
          {0.2f, Vec3(0, 0, -0.1f)},
          {0.8f, Vec3(0, 0.15f, -0.2f)},
          {1.0f, Vec3(0, 0.15f, -0.2f)}},
         {{0.0f, Vec3(0)}, {0.2f, Vec3(-10, 0, 0)}, {0.8f, Vec3(-90, 0, 0)}, {1.0f, Vec3(-88, 0, 0)}},
         {{0.0f, Vec3(0)}, {0.5f, Vec3(-60, 0, -30)}, {0.8f, Vec3(0, 0, -80)}, {1.0f, Vec3(0, 0, -80)}},
         {{0.0f, Vec3(0)}, {0.5f, Vec3(-60, 0, 30)}, {0.8f, Vec3(0, 0, 80)}, {1.0f, Vec3(0, 0, 80)}},
         {{0.0f, Vec3(0)}, {0.3f, Vec3(-30, 0, 0)}, {0.8f, Vec3(0, 0, -10)}, {1.0f, Vec3(0, 0, -10)}},
         {{0.0f, Vec3(0)}, {0.8f, Vec3(0, 0, 10)}, {1.0f, Vec3(0, 0, 10)}}},
        Wrap::Once);
}

// Walking slowly with the head down over a phone held in both hands.
AnimationClip Texting(const char* name) {
    return MakeClip(name, 1.2f,
                    {{{0.0f, Vec3(0)},
                      {0.3f, Vec3(0, 0.02f, 0)},
                      {0.6f, Vec3(0)},
                      {0.9f, Vec3(0, 0.02f, 0)},
                      {1.2f, Vec3(0)}},
                     Hold(1.2f, Vec3(6, 0, 0)),
                     Hold(1.2f, Vec3(-65, 0, 15)),
                     Hold(1.2f, Vec3(-65, 0, -15)),
                     Swing(1.2f, Vec3(20, 0, 0), 1.0f),
                     Swing(1.2f, Vec3(20, 0, 0), -1.0f)});
}

// Over-arm: the right arm goes up and back, whips forward and lets go at 0.75 s, and follows through.
AnimationClip Throwing(const char* name) {
    return MakeClip(name, 1.1f,
                    {{},
                     {{0.0f, Vec3(0)}, {0.5f, Vec3(-10, -25, 0)}, {0.8f, Vec3(15, 20, 0)}, {1.1f, Vec3(0)}},
                     {{0.0f, Vec3(0)}, {0.5f, Vec3(-60, 0, 0)}, {0.8f, Vec3(10, 0, 0)}, {1.1f, Vec3(0)}},
                     {{0.0f, Vec3(0)},
                      {0.5f, Vec3(150, 0, 0)},
                      {0.75f, Vec3(-70, 0, 0)},
                      {0.9f, Vec3(-40, 0, 0)},
                      {1.1f, Vec3(0)}},
                     {{0.0f, Vec3(0)}, {0.5f, Vec3(-20, 0, 0)}, {1.1f, Vec3(0)}},
                     {{0.0f, Vec3(0)}, {0.5f, Vec3(15, 0, 0)}, {1.1f, Vec3(0)}}},
                    Wrap::Once);
}

// Lying on the back in bed.
AnimationClip Asleep(const char* name) {
    return MakeClip(name, 3.0f,
                    {Hold(3.0f, Vec3(0, 0.5f, -0.9f)),
                     {{0.0f, Vec3(-90, 0, 0)}, {1.5f, Vec3(-88, 0, 0)}, {3.0f, Vec3(-90, 0, 0)}},
                     Hold(3.0f, Vec3(0, 0, -10)),
                     Hold(3.0f, Vec3(0, 0, 10)),
                     {},
                     {}});
}

// From lying: sits up, stretches both arms over the head, swings the legs down and stands.
AnimationClip WakingUp(const char* name) {
    return MakeClip(
        name, 2.0f,
        {{{0.0f, Vec3(0, 0.5f, -0.9f)}, {0.8f, Vec3(0, 0.3f, -0.5f)}, {2.0f, Vec3(0)}},
         {{0.0f, Vec3(-90, 0, 0)}, {0.8f, Vec3(-20, 0, 0)}, {1.4f, Vec3(-5, 0, 0)}, {2.0f, Vec3(0)}},
         {{0.0f, Vec3(0, 0, -10)}, {1.0f, Vec3(170, 0, -10)}, {1.4f, Vec3(170, 0, -10)}, {2.0f, Vec3(0)}},
         {{0.0f, Vec3(0, 0, 10)}, {1.0f, Vec3(170, 0, 10)}, {1.4f, Vec3(170, 0, 10)}, {2.0f, Vec3(0)}},
         {{0.0f, Vec3(0)}, {0.8f, Vec3(-90, 0, 0)}, {1.4f, Vec3(-30, 0, 0)}, {2.0f, Vec3(0)}},
         {{0.0f, Vec3(0)}, {0.8f, Vec3(-90, 0, 0)}, {1.4f, Vec3(-30, 0, 0)}, {2.0f, Vec3(0)}}},
        Wrap::Once);
}

Animation& Clips(SceneObject& object, std::initializer_list<AnimationClip> clips) {
    Animation& animation = *object.Add<Animation>();
    for (const AnimationClip& clip : clips) {
        animation.AddClip(clip);
    }
    // Made outside a scene build the animation was enabled before it had clips: start the default now.
    if (animation.IsRunning() && !animation.IsPlaying()) {
        animation.Play();
    }
    return animation;
}

void Figure(Runtime& runtime, SceneObject& object, const PersonLook& look) {
    object.transform().SetLocalScale(Vec3(look.scale));
    figure::Build(runtime, object, kSkin, look.shirt, look.trousers);
}

// A kinematic body (its agent or the scene moves it), a solid capsule, and a trigger volume around it.
void Body(SceneObject& object, bool kinematic, bool trigger) {
    if (kinematic) {
        object.Add<RigidBody>()->SetKinematic(true);
    }
    CapsuleCollider& solid = *object.Add<CapsuleCollider>();
    solid.SetRadius(figure::kBodyRadius);
    solid.SetHeight(figure::kHeight);
    solid.SetCenter(Vec3(0, figure::kHeight * 0.5f, 0));
    if (trigger) {
        CapsuleCollider& volume = *object.Add<CapsuleCollider>();
        volume.SetSensor(true);
        volume.SetRadius(kTriggerRadius);
        volume.SetHeight(figure::kHeight + 0.2f);
        volume.SetCenter(Vec3(0, figure::kHeight * 0.5f, 0));
    }
}

NavAgent& Agent(SceneObject& object, float speed, float stopDistance) {
    NavAgent& agent = *object.Add<NavAgent>();
    agent.speed = speed;
    agent.stopDistance = stopDistance;
    agent.radius = 0.35f;
    agent.turnSpeed = 360.0f;
    return agent;
}

// A flat ring on the ground round a townsperson's feet, just outside its trigger volume; drawn from both
// sides so that no camera angle loses it.
SceneObject& ReachRing(Runtime& runtime, SceneObject& person) {
    constexpr int kSegments = 40;
    constexpr float kInner = kTriggerRadius + 0.05f;
    constexpr float kOuter = kTriggerRadius + 0.22f;
    constexpr float kLift = 0.04f;
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (int i = 0; i < kSegments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(kSegments);
        const Vec3 along(std::sin(a), 0.0f, std::cos(a));
        vertices.push_back(along * kInner + Vec3(0, kLift, 0));
        vertices.push_back(along * kOuter + Vec3(0, kLift, 0));
    }
    for (int i = 0; i < kSegments; ++i) {
        const auto in0 = static_cast<std::uint32_t>(2 * i);
        const auto out0 = in0 + 1;
        const auto in1 = static_cast<std::uint32_t>(2 * ((i + 1) % kSegments));
        const auto out1 = in1 + 1;
        for (const std::uint32_t index : {in0, out0, out1, in0, out1, in1, in0, out1, out0, in0, in1, out1}) {
            indices.push_back(index);
        }
    }
    SceneObject& ring = runtime.CreateObject("ReachRing", &person);
    MeshDrawer& look = *ring.Add<MeshDrawer>();
    look.SetTriangles(std::move(vertices), std::move(indices));
    look.SetMaterial(Material::Make("ReachRing", kReachColour));
    ring.SetActivated(false);
    return ring;
}

// A small trigger sphere at the far end of a limb, closed until a blow opens it.
SceneObject& Striker(Runtime& runtime, SceneObject& limb, const char* name, float length, float radius) {
    SceneObject& end = runtime.CreateObject(name, &limb);
    end.transform().SetLocalPosition(Vec3(0, -length, 0));
    SphereCollider& sphere = *end.Add<SphereCollider>();
    sphere.SetSensor(true);
    sphere.SetRadius(radius);
    sphere.SetEnabled(false);
    return end;
}

} // namespace

NormalPeople& BuildTownsperson(Runtime& runtime, SceneObject& person, const PersonLook& look, bool fighter) {
    Figure(runtime, person, look);
    Animation& clips = Clips(person, {Walking("Walk_Forward"), Running("Run"), Standing("IdleSimple"),
                                      Jab("Punch1"), Hook("Punch2"), Recoil("HitReaction"), Fall("Death")});
    // Its behaviour asks for the walk on in the very frame it throws a punch or takes a blow, and every
    // frame after: the punch and the reaction play out first.
    clips.finishOnceClips = true;
    // A fighter stops short of the player, within punching reach.
    Agent(person, 1.4f, fighter ? 1.0f : 0.0f);
    Body(person, true, true);
    SceneObject* arm = person.FindChild("Figure/ArmR");
    NormalPeople& people = *person.Add<NormalPeople>();
    people.CanFight = fighter;
    people.RightHand = &Striker(runtime, *arm, "Fist", figure::kArmLength, 0.14f);
    person.Add<AudioSource>();
    BlowFeedback& feedback = *person.Add<BlowFeedback>();
    feedback.ring = &ReachRing(runtime, person);
    feedback.thudSound = GameSounds::Make(GameSounds::kThud);
    SceneObject& burst = runtime.CreateObject("Impact", &person);
    // At the chest, where a fist lands; big enough to read from the follow camera several metres back.
    burst.transform().SetLocalPosition(Vec3(0, figure::kHeight * 0.72f, 0));
    ParticleEmitter& sparks = *burst.Add<ParticleEmitter>();
    sparks.duration = 0.4f;
    sparks.radius = 0.65f;
    sparks.count = 30;
    sparks.size = 0.17f;
    sparks.lifetime = 0.3f;
    sparks.color = Vec4(1.0f, 0.8f, 0.15f, 1.0f);
    feedback.impact = &sparks;
    return people;
}

SceneObject& BuildPatrolPoint(Runtime& runtime, SceneObject* parent, const char* name, const Vec3& at) {
    SceneObject& point = runtime.CreateObject(name, parent);
    point.transform().SetLocalPosition(at);
    BoxCollider& volume = *point.Add<BoxCollider>();
    volume.SetSensor(true);
    volume.SetCenter(Vec3(0, 1.0f, 0));
    volume.SetSize(Vec3(3.0f, 2.0f, 3.0f));
    return point;
}

TeacherCollision& BuildTeacher(Runtime& runtime, SceneObject& teacher, SceneObject& point1,
                               SceneObject& point2) {
    teacher.SetTag("Teacher");
    Figure(runtime, teacher, {Vec4(0.55f, 0.2f, 0.6f, 1), Vec4(0.2f, 0.2f, 0.35f, 1), 1.0f});
    Clips(teacher, {Texting("WalkingTexting"), Standing("Idle")});
    Agent(teacher, 1.1f, 0.0f);
    Body(teacher, true, false);
    // On a body of its own, so that what overlaps it (her route volumes among others) is not reported to
    // her own components.
    SceneObject& touch = runtime.CreateObject("Touch", &teacher);
    touch.SetTag("Teacher");
    touch.Add<RigidBody>()->SetKinematic(true);
    CapsuleCollider& reach = *touch.Add<CapsuleCollider>();
    reach.SetSensor(true);
    reach.SetRadius(figure::kBodyRadius + kTouchMargin);
    reach.SetHeight(figure::kHeight + 2.0f * kTouchMargin);
    reach.SetCenter(Vec3(0, figure::kHeight * 0.5f, 0));
    const auto route = [&runtime](SceneObject& point, const char* tag) {
        SceneObject& volume = runtime.CreateObject(tag, &point);
        volume.SetTag(tag);
        BoxCollider& box = *volume.Add<BoxCollider>();
        box.SetSensor(true);
        box.SetCenter(Vec3(0, 1.0f, 0));
        box.SetSize(Vec3(1.5f, 2.0f, 1.5f));
    };
    route(point1, "Destination");
    route(point2, "Destiantion1");
    TeacherCollision& behaviour = *teacher.Add<TeacherCollision>();
    behaviour.Teacher = &teacher;
    behaviour.pPoint1 = &point1;
    behaviour.pPoint2 = &point2;
    return behaviour;
}

SceneObject& BuildPaperBallTemplate(Runtime& runtime, SceneObject* parent) {
    SceneObject& ball = runtime.CreateObject("PaperBall", parent);
    ball.SetTag("ball");
    MeshDrawer& look = *ball.Add<MeshDrawer>();
    look.shape = MeshDrawer::Shape::Sphere;
    look.size = Vec3(0.16f);
    look.SetMaterial(Material::Make("PaperBall", Vec4(0.95f, 0.95f, 0.9f, 1)));
    RigidBody& body = *ball.Add<RigidBody>();
    body.SetMass(0.05f);
    body.SetDrag(0.1f);
    ball.Add<SphereCollider>()->SetRadius(0.08f);
    ball.Add<PaperBall>();
    ball.SetActivated(false);
    return ball;
}

EnemyThrow& BuildThrower(Runtime& runtime, SceneObject& thrower) {
    Figure(runtime, thrower, {Vec4(0.95f, 0.6f, 0.1f, 1), Vec4(0.2f, 0.3f, 0.6f, 1), 0.75f});
    Clips(thrower, {Standing("Idle"), Throwing("Throw"), Recoil("HitReaction"), Fall("Death")});
    Body(thrower, false, true);
    SceneObject& shootPoint = runtime.CreateObject("ShootPoint", &thrower);
    // Clear of its own trigger volume, so that its balls never count as hits on itself.
    shootPoint.transform().SetLocalPosition(Vec3(0.3f, 1.5f, 1.1f));
    EnemyThrow& behaviour = *thrower.Add<EnemyThrow>();
    behaviour.shootPoint = &shootPoint;
    behaviour.Fruits = &BuildPaperBallTemplate(runtime, &thrower);
    return behaviour;
}

FollowPlayer& BuildPursuer(Runtime& runtime, SceneObject& pursuer, SceneObject& player) {
    Figure(runtime, pursuer, {Vec4(0.3f, 0.75f, 0.35f, 1), Vec4(0.35f, 0.3f, 0.25f, 1), 0.7f});
    Clips(pursuer, {Standing("Idle"), Walking("Walk_Forward")});
    Agent(pursuer, 2.5f, 0.0f);
    Body(pursuer, true, false);
    FollowPlayer& follow = *pursuer.Add<FollowPlayer>();
    follow.Player = &player;
    return follow;
}

void BuildChild(Runtime& runtime, SceneObject& child, const PersonLook& look) {
    Figure(runtime, child, look);
    Clips(child, {Asleep("Sleep"), WakingUp("wakingup"), Standing("Idle")});
}

PlayerStrike& AddPlayerStrike(Runtime& runtime, SceneObject& body) {
    SceneObject* arm = body.FindChild("Figure/ArmR");
    SceneObject* legLimb = body.FindChild("Figure/LegR");
    PlayerStrike& strike = *body.Add<PlayerStrike>();
    if (!arm || !legLimb) {
        return strike;
    }
    SceneObject& fist = Striker(runtime, *arm, "Fist", figure::kArmLength, 0.16f);
    fist.SetTag("hand");
    SceneObject& foot = Striker(runtime, *legLimb, "Foot", figure::kLegLength, 0.18f);
    foot.SetTag("leg");
    strike.hand = &fist;
    strike.leg = &foot;
    // Its own animation, so the walking clips of the body's first animation go on with the other limbs.
    Animation& strikes = *body.Add<Animation>();
    strikes.playOnStart = false;
    // Seen from the follow camera, behind him: a blow straight ahead would hide behind his back, so the
    // whole figure winds up and turns into it (the right shoulder back, then through) and lunges a step,
    // and the limb comes round the side where the camera sees it.
    // Wound up before the limb opens, so that it opens already on its way forward.
    const float wound = PlayerStrike::kWindUp * 0.5f;
    const float hit = PlayerStrike::kWindUp + 0.1f;                 // the limb fully out
    const float held = PlayerStrike::kWindUp + PlayerStrike::kOpen; // and starting back
    const float end = PlayerStrike::kLength;
    AnimationClip punch("Punch");
    punch.Position("Figure", {{0.0f, Vec3(0)},
                              {wound, Vec3(0, 0, -0.05f)},
                              {hit, Vec3(0, -0.04f, 0.22f)},
                              {held, Vec3(0, -0.04f, 0.2f)},
                              {end, Vec3(0)}});
    punch.RotationEuler("Figure", {{0.0f, Vec3(0)},
                                   {wound, Vec3(0, 30, 0)},
                                   {PlayerStrike::kWindUp, Vec3(4, 0, 0)},
                                   {hit, Vec3(8, -40, 0)},
                                   {held, Vec3(6, -32, 0)},
                                   {end, Vec3(0)}});
    punch.RotationEuler("Figure/ArmR", {{0.0f, Vec3(0)},
                                        {wound, Vec3(35, 0, 40)},
                                        {PlayerStrike::kWindUp, Vec3(-40, 0, 30)},
                                        {hit, Vec3(-110, 0, 20)},
                                        {held, Vec3(-100, 0, 12)},
                                        {end, Vec3(0)}});
    strikes.AddClip(std::move(punch));
    AnimationClip kick("Kick");
    kick.Position(
        "Figure",
        {{0.0f, Vec3(0)}, {hit, Vec3(0, 0.05f, 0.15f)}, {held, Vec3(0, 0.05f, 0.12f)}, {end, Vec3(0)}});
    kick.RotationEuler("Figure", {{0.0f, Vec3(0)},
                                  {wound, Vec3(-5, -15, 0)},
                                  {hit, Vec3(-15, -35, 0)},
                                  {held, Vec3(-12, -30, 0)},
                                  {end, Vec3(0)}});
    kick.RotationEuler("Figure/LegR", {{0.0f, Vec3(0)},
                                       {wound, Vec3(30, 0, 0)},
                                       {PlayerStrike::kWindUp, Vec3(-45, 0, 5)},
                                       {hit, Vec3(-95, 0, 10)},
                                       {held, Vec3(-90, 0, 8)},
                                       {end, Vec3(0)}});
    strikes.AddClip(std::move(kick));
    strike.strikes = &strikes;
    if (!body.Get<AudioSource>()) {
        body.Add<AudioSource>();
    }
    strike.swingSound = GameSounds::Make(GameSounds::kSwing);
    return strike;
}

} // namespace scenes
