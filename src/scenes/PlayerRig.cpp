#include "scenes/gameplay/PlayerRig.h"

#include "scenes/FlowWidgets.h"
#include "scenes/art/FigureParts.h"

#include <string>
#include <utility>
#include <vector>

#include "flow/LevelManager.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/controls/Joystick.h"
#include "platform/controls/SwipePad.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/CameraShake.h"
#include "player/CarryPose.h"
#include "player/FrameRateSetter.h"
#include "player/JoystickView.h"
#include "player/MoveHint.h"
#include "player/OrbitActor.h"
#include "player/OrbitView.h"
#include "player/OrbitViewSwitch.h"
#include "player/PlayerController.h"
#include "player/SmoothFollowCamera.h"
#include "player/SwipeAreaView.h"
#include "player/TouchControlFeed.h"
#include "player/WaterTrigger.h"
#include "scenes/FlowWidgets.h"
#include "scenes/art/UiIcons.h"
#include "scenes/gameplay/HudLayout.h"

namespace scenes {

namespace {

using figure::Hold;
using figure::Keys;
using figure::MakeClip;
using figure::Swing;

void AddPlayerClips(Animation& animation) {
    // Standing: a slow breath and a little sway of the arms.
    animation.AddClip(MakeClip("Idle", 2.0f,
                               {{{0.0f, Vec3(0)}, {1.0f, Vec3(0, 0.015f, 0)}, {2.0f, Vec3(0)}},
                                {},
                                Swing(2.0f, Vec3(0, 0, 3), 1.0f, Vec3(0, 0, -4)),
                                Swing(2.0f, Vec3(0, 0, 3), -1.0f, Vec3(0, 0, 4)),
                                {},
                                {}}));
    // Running: leaning in, legs and arms swinging wide in opposition, a bob every stride.
    const float run = 0.6f;
    animation.AddClip(MakeClip("Runing", run,
                               {{{0.0f, Vec3(0)},
                                 {run * 0.25f, Vec3(0, 0.06f, 0)},
                                 {run * 0.5f, Vec3(0)},
                                 {run * 0.75f, Vec3(0, 0.06f, 0)},
                                 {run, Vec3(0)}},
                                Hold(run, Vec3(10, 0, 0)),
                                Swing(run, Vec3(35, 0, 0), -1.0f),
                                Swing(run, Vec3(35, 0, 0), 1.0f),
                                Swing(run, Vec3(40, 0, 0), 1.0f),
                                Swing(run, Vec3(40, 0, 0), -1.0f)}));
    // Walking while holding: arms held out in front, a shorter stride.
    animation.AddClip(MakeClip("WalkingHolding", 1.0f,
                               {{},
                                {},
                                Hold(1.0f, Vec3(-70, 0, 0)),
                                Hold(1.0f, Vec3(-70, 0, 0)),
                                Swing(1.0f, Vec3(25, 0, 0), 1.0f),
                                Swing(1.0f, Vec3(25, 0, 0), -1.0f)}));
    // Swimming: lying forward in the water, arms pulling in turn, legs kicking.
    const float swim = 1.2f;
    animation.AddClip(
        MakeClip("Swim", swim,
                 {Hold(swim, Vec3(0, -0.9f, 0)),
                  Hold(swim, Vec3(75, 0, 0)),
                  {{0.0f, Vec3(-150, 0, 0)}, {swim * 0.5f, Vec3(10, 0, 0)}, {swim, Vec3(-150, 0, 0)}},
                  {{0.0f, Vec3(10, 0, 0)}, {swim * 0.5f, Vec3(-150, 0, 0)}, {swim, Vec3(10, 0, 0)}},
                  Swing(swim * 0.5f, Vec3(15, 0, 0), 1.0f),
                  Swing(swim * 0.5f, Vec3(15, 0, 0), -1.0f)}));
    // Treading water: upright, shoulders at the surface, arms sweeping sideways.
    animation.AddClip(MakeClip("SwimIdle", 1.6f,
                               {Hold(1.6f, Vec3(0, -0.9f, 0)),
                                {},
                                Swing(1.6f, Vec3(0, 0, 15), 1.0f, Vec3(0, 0, -45)),
                                Swing(1.6f, Vec3(0, 0, 15), 1.0f, Vec3(0, 0, 45)),
                                Swing(1.6f, Vec3(10, 0, 0), 1.0f),
                                Swing(1.6f, Vec3(10, 0, 0), -1.0f)}));
    // Stepping back: a short stride, arms a little out.
    animation.AddClip(MakeClip("Walk_Backward", 1.0f,
                               {{},
                                Hold(1.0f, Vec3(-4, 0, 0)),
                                Swing(1.0f, Vec3(15, 0, 0), 1.0f, Vec3(0, 0, -8)),
                                Swing(1.0f, Vec3(15, 0, 0), -1.0f, Vec3(0, 0, 8)),
                                Swing(1.0f, Vec3(20, 0, 0), -1.0f),
                                Swing(1.0f, Vec3(20, 0, 0), 1.0f)}));
    animation.SetDefaultClip("Idle");
}

// The joystick's look ("Base" and "Knob", placed by its view while it is shown) and, on level 1 until the
// player first moved, the hint "MoveHint" over the joystick's half of the screen.
void BuildJoystickLook(Runtime& runtime, SceneObject& object, Joystick& joystick, int level) {
    Fill(object);
    const float range = joystick.handleRange;
    Image& base = Icon(runtime, object, "Base", "joystick-base", Vec2(0.0f), Vec2(0.0f), Vec2(range * 2.4f));
    Image& knob = Icon(runtime, object, "Knob", "joystick-knob", Vec2(0.0f), Vec2(0.0f), Vec2(range * 1.1f));
    base.object().SetActivated(false);
    knob.object().SetActivated(false);
    JoystickView& view = *object.Add<JoystickView>();
    view.base = base.object();
    view.knob = knob.object();

    if (level != 1 || Settings::ReadInt(MoveHint::kShownKey) != 0) {
        return;
    }
    SceneObject& hint = runtime.CreateObject("MoveHint", &object);
    hud::Put(hint, hud::kMoveHint);
    MoveHint& moveHint = *hint.Add<MoveHint>();
    moveHint.joystick = &joystick;
    Image& backing = *hint.Add<Image>();
    backing.SetPicture(
        UiIcons::PanelFace(static_cast<int>(hud::kMoveHint.size.x), static_cast<int>(hud::kMoveHint.size.y)));
    backing.color = Vec4(0.0f, 0.0f, 0.0f, 0.45f);
    backing.catchesTaps = false;
    Image& hand = Icon(runtime, hint, "Hand", "hand-cursor", {0.5f, 1.0f}, {0.0f, -12.0f}, Vec2(110.0f));
    Animation& nudge = *hand.object().Add<Animation>();
    nudge.useRealTime = true;
    AnimationClip drag("Drag", AnimationClip::WrapMode::Loop);
    drag.Scale("", {{0.0f, Vec3(1.0f)}, {0.5f, Vec3(0.88f)}, {1.0f, Vec3(1.0f)}});
    nudge.AddClip(std::move(drag));
    LayLabel(Label(runtime, &hint, "Text", "Drag to move"), {0.5f, 0.0f}, {0.0f, 14.0f},
             {hud::kMoveHint.size.x - 20.0f, 50.0f}, 34);
}

// The swipe pad's hint: a faint left-right arrow near the bottom of the pad's area, shown while the player
// walks. It takes no taps, so the pad keeps every finger; nothing veils the area itself, which would box
// in half the picture.
void BuildSwipeArea(Runtime& runtime, SceneObject& controls, const SwipePad& pad, SceneObject* joystick,
                    SceneObject* messages) {
    SceneObject& area = runtime.CreateObject("SwipeArea", &controls);
    UiPlacement& rect = RectOf(area);
    rect.anchorMin = Vec2(pad.area.x, pad.area.y);
    rect.anchorMax = Vec2(pad.area.x + pad.area.z, pad.area.y + pad.area.w);
    rect.pivot = Vec2(0.5f);
    rect.anchorOffset = Vec2(0.0f);
    // Clear of the top edge, where the time and the objective buttons sit.
    rect.size = Vec2(-24.0f, -200.0f);
    rect.anchorOffset = Vec2(0.0f, -88.0f);
    SwipeAreaView& view = *area.Add<SwipeAreaView>();
    view.joystick = joystick;
    view.messages = messages;
    // Left of the pad's middle, clear of the action buttons down the right edge and of the hand cursor
    // pointing at them from their left.
    Image& arrows = Icon(runtime, area, "SwipeHint", "swipe", {0.3f, 0.0f}, {0.0f, 24.0f}, Vec2(120.0f));
    arrows.color = Vec4(1.0f, 1.0f, 1.0f, 0.35f);
    arrows.catchesTaps = false;
    // A shown hint the hand cursor keeps off, like the buttons.
    hud::Mark(arrows.object());
}

} // namespace

void BuildPlayerFigure(Runtime& runtime, SceneObject& body, const Vec4& shirt, const Vec4& trousers,
                       float scale) {
    body.SetTag("Player");
    body.transform().SetLocalScale(Vec3(scale));
    figure::Build(runtime, body, Vec4(0.93f, 0.76f, 0.62f, 1.0f), shirt, trousers);

    Animation& animation = *body.Add<Animation>();
    AddPlayerClips(animation);

    RigidBody& rigid = *body.Add<RigidBody>();
    rigid.SetMass(60.0f);
    rigid.SetConstraints(BodyConstraints::kLockTurn);
    CapsuleCollider& capsule = *body.Add<CapsuleCollider>();
    capsule.SetRadius(figure::kBodyRadius);
    capsule.SetHeight(figure::kHeight);
    capsule.SetCenter(Vec3(0, figure::kHeight * 0.5f, 0));
    body.Add<OrbitActor>()->nameTag = body.name();
}

namespace {

// The orbit view on foot: its camera (inactive until used), the switch on the script manager, and the
// camera button with the other buttons of the level (hidden with them in cut scenes).
void BuildOrbitView(Runtime& runtime, LevelManager& manager, PlayerController& walking, Camera& follow) {
    SceneObject& orbitCamera = runtime.CreateObject("OrbitCamera");
    orbitCamera.SetTag("MainCamera");
    orbitCamera.Add<Camera>();
    orbitCamera.Add<OrbitView>();
    orbitCamera.SetActivated(false);
    OrbitViewSwitch& views = *walking.object().Add<OrbitViewSwitch>();
    views.walking = &walking;
    views.followCamera = &follow;
    views.orbitCamera = &orbitCamera;
    if (SceneObject* buttons = manager.AllButtons.get()) {
        Button& button = scenes::hud::Lay(scenes::PushButton(runtime, buttons, "CameraButton", "Camera"),
                                          scenes::hud::kCameraButton, scenes::kQuietColour, 26);
        scenes::BindPress<OrbitViewSwitch>(button, views,
                                           [](OrbitViewSwitch& s) { s.CameraButtonPressed(); });
        button.object().SetActivated(false);
        views.cameraButton = &button.object();
    }
}

} // namespace

void BuildPlayerRig(Runtime& runtime, LevelManager& manager) {
    SceneObject* scriptManager = runtime.FindAnyObject("ScriptManager");
    if (!scriptManager || !manager.DadPlayer || !manager.MomPlayer) {
        return;
    }
    BuildPlayerFigure(runtime, *manager.DadPlayer, Vec4(0.2f, 0.4f, 0.85f, 1), Vec4(0.25f, 0.25f, 0.3f, 1),
                      1.0f);
    BuildPlayerFigure(runtime, *manager.MomPlayer, Vec4(0.85f, 0.25f, 0.35f, 1), Vec4(0.45f, 0.2f, 0.5f, 1),
                      0.95f);

    PlayerController& controller = *scriptManager->Add<PlayerController>();
    controller.Dad = manager.DadPlayer;
    controller.Mom = manager.MomPlayer;
    // After the controller, so that its after-frame step (which starts the clips, and a clip starting
    // poses the limbs at once) comes first and the arms are left on the load.
    for (SceneObject* figure : {manager.DadPlayer.get(), manager.MomPlayer.get()}) {
        figure->Add<CarryPose>()->walking = &controller;
    }
    // The level is known when the scene is built; the controller re-chooses every frame anyway.
    // The same reading as the level manager's: a stored level outside 1 to 10 plays level 1.
    int level = Settings::ReadInt("CurrentLevel");
    if (level < 1 || level > LevelManager::kLevels) {
        level = 1;
    }
    const Ref<SceneObject>& body = level == 1 || level == 6 ? manager.MomPlayer : manager.DadPlayer;
    controller.PlayerBody = body;

    if (SceneObject* cameraObject = manager.PlayerCamera.get()) {
        cameraObject->SetTag("MainCamera");
        cameraObject->Add<Camera>();
        auto& follow = *cameraObject->Add<SmoothFollowCamera>();
        follow.target = body;
        follow.distance = 4.5f;
        follow.height = 2.4f;
        follow.rotationDamping = 4.0f;
        follow.heightDamping = 3.0f;
        follow.sightHeight = 1.3f; // her chest
        // Just under her chest: the figure in the middle of the picture, the way ahead and its step arrows
        // below the banner and the objective line.
        follow.lookHeight = 1.2f;
        cameraObject->transform().SetPosition(body->transform().position() + Vec3(0, 2.4f, -4.5f));
        cameraObject->Add<CameraShake>()->camTransform = cameraObject;
        cameraObject->Add<FrameRateSetter>();
        BuildOrbitView(runtime, manager, controller, *cameraObject->Get<Camera>());
    }

    if (SceneObject* joystickObject = manager.joystick.get()) {
        Joystick& joystick = *joystickObject->Add<Joystick>();
        joystick.mode = Joystick::Mode::Floating;
        // A finger or key to the right turns right: the controller turns left for a positive AxisX.
        joystick.invertHorizontal = true;
        TouchControlFeed::Connect(joystick);
        BuildJoystickLook(runtime, *joystickObject, joystick, level);
    }
    if (SceneObject* controls = manager.tcontainer.get()) {
        SwipePad& pad = *runtime.CreateObject("SwipePad", controls).Add<SwipePad>();
        pad.verticalAxis = false;
        TouchControlFeed::Connect(pad);
        BuildSwipeArea(runtime, *controls, pad, manager.joystick.get(), manager.DialogBox.get());
    }

    if (SceneObject* water = manager.Water.get()) {
        water->Add<WaterTrigger>();
        // The pond under its surface: a volume deep enough that a body standing in it is inside, and
        // reaching a little above the surface, where a swimmer's body is.
        BoxCollider& volume = *water->Add<BoxCollider>();
        volume.SetSensor(true);
        volume.SetCenter(Vec3(0.0f, -0.9f, 0.0f));
        volume.SetSize(Vec3(40.0f, 2.4f, 40.0f));
    }
}

} // namespace scenes
