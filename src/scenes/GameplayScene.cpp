#include <cmath>
#include <string>

#include "audio/GameSounds.h"
#include "flow/ArrowPointer.h"
#include "flow/KeptWidgetPlace.h"
#include "flow/LevelManager.h"
#include "flow/TypewriterText.h"
#include "platform/Runtime.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/controls/GamepadButtons.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scenes/FlowWidgets.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneOptions.h"
#include "scenes/gameplay/CarRig.h"
#include "scenes/gameplay/GameplayCharacters.h"
#include "scenes/gameplay/GameplayParts.h"
#include "scenes/gameplay/HudLayout.h"
#include "scenes/gameplay/PlayerRig.h"
#include "scenes/levels/LevelFileReloader.h"
#include "scenes/world/GameWorld.h"
#include "scenes/world/SurfacePictures.h"

namespace {

// The story text's fade: a page that turns by itself stays fully readable for most of the typewriter's
// 0.8 s between pages and fades only at its end.
constexpr float kTextHold = 0.6f;
constexpr float kTextFade = 0.78f;
constexpr float kScreenFade = 1.0f;

using scenes::BindPress;
using scenes::Label;
using scenes::LayButton;
using scenes::LayLabel;
using scenes::Node;
using scenes::Place;
using scenes::PushButton;

const Vec2 kMiddle{0.5f, 0.5f};
const Vec4 kHudBacking{0.0f, 0.0f, 0.0f, 0.55f};

// The story panel's window: along the bottom of the screen, under the scene it tells about.
const Vec2 kStoryWindow{1000.0f, 240.0f};

// A window's rounded face with its rim, drawn for its size and tinted by its image's colour.
std::shared_ptr<const Picture> Face(Vec2 size) {
    return UiIcons::PanelFace(static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)));
}

// One typewriter child of the story panel: an inactive object with the typing sound, its display text
// "StoryText" and its finish button "FinishButton" (the typewriter's NextButton).
TypewriterText& Typewriter(Runtime& runtime, SceneObject& dialogBox, const std::string& name,
                           const std::vector<std::string>& strings, bool story,
                           const std::shared_ptr<const AudioClip>& typingSound) {
    SceneObject& object = runtime.CreateObject(name, &dialogBox);
    // The story comes before play, with the play buttons hidden, and has the bottom's width; a message
    // comes during play, so it keeps to its slot among the buttons.
    const Vec2 window = story ? kStoryWindow : scenes::hud::kMessageWindow.size;
    if (story) {
        Place(object, {0.5f, 0.0f}, {0.0f, 16.0f}, window);
    } else {
        scenes::hud::Put(object, scenes::hud::kMessageWindow);
    }
    scenes::Backdrop(object, scenes::kPanelColour).SetPicture(Face(window));
    object.Add<AudioSource>()->SetClip(typingSound);
    TypewriterText& typewriter = *object.Add<TypewriterText>();
    typewriter.TutorialString = strings;
    Text& display = Label(runtime, &object, "StoryText", "");
    // Above the finish button, wrapped within the window.
    scenes::Fill(display.object(),
                 story ? Vec4(32.0f, 100.0f, 32.0f, 24.0f) : Vec4(24.0f, 84.0f, 24.0f, 20.0f));
    scenes::Style(display, 30, Text::Alignment::TopLeft);
    typewriter.TypewriterDisplayText = &display;
    // The default clip: the text holds, then fades out just before the typewriter clears it.
    Animation& fade = *display.object().Add<Animation>();
    fade.playOnStart = false;
    fade.AddClip(AnimationClip("FadeOut").Alpha("", {{0.0f, 1.0f}, {kTextHold, 1.0f}, {kTextFade, 0.0f}}));
    Button& finish = PushButton(runtime, &object, "FinishButton", story ? "Start" : "OK");
    if (story) {
        LayButton(finish, {1.0f, 0.0f}, {-scenes::kMargin, 20.0f}, {220.0f, 74.0f}, scenes::kGoColour);
    } else {
        scenes::hud::Mark(finish.object());
        LayButton(finish, {1.0f, 0.0f}, {-16.0f, 16.0f}, {140.0f, 60.0f}, scenes::kGoColour);
    }
    typewriter.NextButton = &finish;
    if (story) {
        BindPress<TypewriterText>(finish, typewriter, [](TypewriterText& t) { t.FinishButtonPressed(); });
    } else {
        BindPress<TypewriterText>(finish, typewriter, [](TypewriterText& t) { t.CpFinishButtonPressed(); });
    }
    object.SetActivated(false);
    return typewriter;
}

void BuildWorld(Runtime& runtime, LevelManager& manager) {
    SurfacePictures::RegisterAll();
    SceneObject& world = scenes::BuildGameWorld(runtime, manager);
    SceneObject& checkpoints = Node(runtime, &world, "Checkpoints");
    for (int i = 1; i <= 5; ++i) {
        manager.Checkpoints.emplace_back(Node(runtime, &checkpoints, "Checkpoint" + std::to_string(i)));
    }
    manager.CarGateGlow = &Node(runtime, &world, "CarGateGlow");
    manager.GlowCheckPoint = &Node(runtime, &world, "GlowCheckPoint", false);
    manager.obejctsL2 = &Node(runtime, &world, "obejctsL2");
    manager.obejctsL5 = &Node(runtime, &world, "obejctsL5");
    manager.obejctsL7 = &Node(runtime, &world, "obejctsL7");
    manager.obejctsL10 = &Node(runtime, &world, "obejctsL10");
    manager.carspawan5 = &Node(runtime, &world, "carspawan5");
    manager.carspawan8 = &Node(runtime, &world, "carspawan8");
    manager.carspawan10 = &Node(runtime, &world, "carspawan10");
    manager.carspawan5->transform().SetLocalEuler(Vec3(0.0f, 180.0f, 0.0f));
    manager.carspawan8->transform().SetLocalEuler(Vec3(0.0f, -100.0f, 0.0f));
    manager.carspawan10->transform().SetLocalEuler(Vec3(0.0f, -90.0f, 0.0f));
    manager.carSpawn = &Node(runtime, &world, "carSpawn");
    manager.Level4CutScene = &Node(runtime, &world, "Level4CutScene", false);
    manager.Level9CutScene = &Node(runtime, &world, "Level9CutScene", false);
    manager.CutSceneCamera = &Node(runtime, &world, "CutSceneCamera", false);
    manager.EndingCutSceneLvl2 = &Node(runtime, &world, "EndingCutSceneLvl2", false);
    manager.PathDraw = &Node(runtime, &world, "PathDraw");

    SceneObject& levels = runtime.CreateObject("Levels");
    for (int level = 1; level <= LevelManager::kLevels; ++level) {
        manager.Level[static_cast<std::size_t>(level - 1)] = &scenes::BuildLevelRoot(runtime, levels, level);
    }

    manager.DadPlayer = &Node(runtime, nullptr, "DadPlayer", false);
    manager.MomPlayer = &Node(runtime, nullptr, "MomPlayer", false);
    manager.PlayerCamera = &Node(runtime, nullptr, "PlayerCamera");
    SceneObject& car = Node(runtime, nullptr, "PlayerCar");
    manager.mainPlayerCar = &car;
    SceneObject& body = Node(runtime, &car, "CarBody");
    manager.playerCar = &body;
    Node(runtime, &body, "Chassis");
    Node(runtime, &body, "BodyCollider");
    manager.carCameraPoint = &Node(runtime, &car, "CarCameraPoint");
    manager.vehicleCamera = &Node(runtime, nullptr, "VehicleCamera", false);
}

void BuildInterface(Runtime& runtime, LevelManager& manager) {
    SceneObject& canvas = runtime.CreateObject("Canvas");
    canvas.Add<Canvas>();
    canvas.Add<GamepadButtons>(); // a controller's buttons press what is showing here
    // The promotion icon, kept across scenes, takes the display's slot for it under the time.
    if (SceneObject* promo = runtime.FindAnyObject("cpIcon")) {
        KeptWidgetPlace& place = *canvas.Add<KeptWidgetPlace>();
        place.widget = promo;
        place.anchor = scenes::hud::kPromoIcon.anchor;
        place.position = scenes::hud::kPromoIcon.position;
        place.size = scenes::hud::kPromoIcon.size;
    }
    // The heads-up display, laid out in HudLayout.h: the objective line in the top middle under the
    // banner, the pause and objective buttons in the top-left corner, the time in the top-right one; the
    // middle stays free for the world, the lower half for the joystick and the swipe pad.
    // The hand cursor pointing at the current step's arrow, under the rest of the display.
    Image& arrowHand =
        scenes::Icon(runtime, canvas, "ArrowHand", "hand-cursor", Vec2(0.0f), Vec2(0.0f), Vec2(84.0f));
    arrowHand.object().SetActivated(false);
    canvas.Add<ArrowPointer>()->hand = &arrowHand.object();
    // The joystick and the swipe pad take what the rest of the display leaves: under every window and
    // button, so their faint areas never veil a window and a tap on a button is the button's.
    manager.joystick = &Node(runtime, &canvas, "Joystick");
    manager.tcontainer = &Node(runtime, &canvas, "TouchControls");
    Text& objective = Label(runtime, &canvas, "ObjectiveText", "");
    scenes::hud::Put(objective.object(), scenes::hud::kObjectiveLine);
    scenes::Style(objective, 26);
    scenes::Backdrop(objective.object(), kHudBacking, false)
        .SetPicture(Face(scenes::hud::kObjectiveLine.size));
    manager.objectiveText = &objective.object();
    SceneObject& timeContainer = Node(runtime, &canvas, "TimeContainer", false);
    scenes::hud::Put(timeContainer, scenes::hud::kTime);
    scenes::Backdrop(timeContainer, kHudBacking, false).SetPicture(Face(scenes::hud::kTime.size));
    manager.TimeContainer = &timeContainer;
    manager.TimerText = &Label(runtime, &timeContainer, "TimerText", "");
    scenes::Fill(manager.TimerText->object());
    scenes::Style(*manager.TimerText, 40, Text::Alignment::Center, scenes::kTitleColour);

    // The pause button is its icon alone, a square in the corner; its caption stays, empty.
    Button& pause = PushButton(runtime, &canvas, "PauseButton", "");
    scenes::hud::Lay(pause, scenes::hud::kPause, scenes::kPlainColour);
    scenes::Icon(runtime, pause.object(), "Icon", "pause", Vec2(0.5f), {0.0f, 2.0f}, Vec2(56.0f));
    BindPress<LevelManager>(pause, manager, [](LevelManager& m) { m.PauseButtonPressed(); });
    manager.PauseButton = &pause.object();
    Button& objectiveButton = scenes::hud::Lay(PushButton(runtime, &canvas, "objectiveButton", "Objective"),
                                               scenes::hud::kObjectiveButton, scenes::kQuietColour, 26);
    BindPress<LevelManager>(objectiveButton, manager, [](LevelManager& m) { m.ObjectiveButtonPressed(); });
    manager.objectiveButton = &objectiveButton.object();
    // The objective panel: a window under the objective line, its close button in its lower right
    // corner, so the button shows only with the window it closes (the level's HUD switches show it, the
    // window's own switch decides whether it is seen).
    SceneObject& objectivePanel = Node(runtime, &canvas, "BackGroundImg", false);
    scenes::hud::Put(objectivePanel, scenes::hud::kObjectivePanel);
    scenes::Backdrop(objectivePanel, scenes::kPanelColour)
        .SetPicture(Face(scenes::hud::kObjectivePanel.size));
    manager.BackGroundImg = &objectivePanel;
    manager.ObjectiveTxt = &Label(runtime, &objectivePanel, "ObjectiveTxt", "");
    scenes::Fill(manager.ObjectiveTxt->object(), Vec4(24.0f, 80.0f, 24.0f, 20.0f));
    scenes::Style(*manager.ObjectiveTxt, scenes::kBodyFont);
    Button& objectiveClose =
        LayButton(PushButton(runtime, &objectivePanel, "objectivePanelBttn", "Close"), {1.0f, 0.0f},
                  {-16.0f, 16.0f}, {140.0f, 56.0f}, scenes::kStopColour, 26);
    scenes::hud::Mark(objectiveClose.object());
    BindPress<LevelManager>(objectiveClose, manager,
                            [](LevelManager& m) { m.ObjectiveCloseButtonPressed(); });
    manager.objectivePanelBttn = &objectiveClose.object();
    manager.MealText = &Label(runtime, &canvas, "MealText", "");
    LayLabel(*manager.MealText, {0.5f, 1.0f}, {0.0f, -126.0f}, {600.0f, 48.0f}, 26, Text::Alignment::Center,
             scenes::kTitleColour);
    manager.MealText->object().SetActivated(false);
    SceneObject& allButtons = Node(runtime, &canvas, "AllButtons");
    manager.AllButtons = &allButtons;
    // On the right edge: "Leave car" above the pedals, "Enter car" above the hand button.
    manager.PlayerBtn = &scenes::hud::Lay(PushButton(runtime, &allButtons, "PlayerBtn", "Leave car"),
                                          scenes::hud::kLeaveCar, scenes::kPlainColour)
                             .object();
    manager.PlayerBtn->SetActivated(false);
    manager.PlayerCarBtn = &scenes::hud::Lay(PushButton(runtime, &allButtons, "PlayerCarBtn", "Enter car"),
                                             scenes::hud::kEnterCar, scenes::kGoColour)
                                .object();
    manager.PlayerCarBtn->SetActivated(false);
    manager.carControll = &Node(runtime, &canvas, "carControll", false);
    manager.vehicleCanvas = &Node(runtime, &canvas, "vehicleCanvas", false);
    manager.MiniMap = &Node(runtime, &canvas, "MiniMap", false);
    if (scenes::Options().developer) {
        // Lets a scripted session finish a level before the level's objectives exist. Under the fades, the
        // pause panel and the story panel, which take its taps while they are up.
        SceneObject& panel = Node(runtime, &canvas, "DeveloperPanel");
        panel.Add<LevelFileReloader>();
        BindPress<LevelManager>(
            scenes::hud::Lay(PushButton(runtime, &panel, "CompleteLevelButton", "Complete level"),
                             scenes::hud::kCompleteLevel, scenes::kQuietColour, 26),
            manager, [](LevelManager& m) { m.LvlComp(); });
        BindPress<LevelManager>(scenes::hud::Lay(PushButton(runtime, &panel, "EndLevelButton", "End step"),
                                                 scenes::hud::kEndStep, scenes::kQuietColour, 26),
                                manager, [](LevelManager& m) { m.EndLevel(); });
    }
    // The car fade: a black picture that an enabled animator fades in and out again.
    SceneObject& carFade = Node(runtime, &canvas, "backgroundfade");
    scenes::Fill(carFade);
    Image& carFadeImage = *carFade.Add<Image>();
    carFadeImage.color = Vec4(0.0f, 0.0f, 0.0f, 0.0f);
    carFadeImage.catchesTaps = false;
    Animation& carFadeClips = *carFade.Add<Animation>();
    carFadeClips.playOnStart = false;
    carFadeClips.AddClip(
        AnimationClip("FadeInOut").Alpha("", {{0.0f, 0.0f}, {kScreenFade, 1.0f}, {3.0f, 0.0f}}));
    carFade.Add<Animator>()->SetEnabled(false);
    manager.backgroundfade = &carFadeImage;
    // The completion fade: shown by LevelComplete, it darkens the screen while "levelCompleted" loads.
    SceneObject& fader = Node(runtime, &canvas, "Fader");
    scenes::Fill(fader);
    Image& faderImage = *fader.Add<Image>();
    faderImage.color = Vec4(0.0f, 0.0f, 0.0f, 0.0f);
    fader.Add<Animation>()->AddClip(AnimationClip("FadeOut").Alpha("", {{0.0f, 0.0f}, {kScreenFade, 1.0f}}));
    fader.SetActivated(false);
    manager.Fader = &fader;

    // The story panel lies over the game and takes its taps until the story is closed.
    SceneObject& dialogBox = Node(runtime, &canvas, "DialogBox");
    scenes::Fill(dialogBox);
    scenes::Backdrop(dialogBox, Vec4(0.0f, 0.0f, 0.0f, 0.45f));
    manager.DialogBox = &dialogBox;
    const auto typing = GameSounds::Typing();
    for (int level = 1; level <= LevelManager::kLevels; ++level) {
        Typewriter(runtime, dialogBox, LevelManager::TypewriterName(level), scenes::LevelStory(level), true,
                   typing);
    }
    for (int number = 1; number <= scenes::kCheckpointMessages; ++number) {
        Typewriter(runtime, dialogBox, "checkpointmessage (" + std::to_string(number) + ")",
                   scenes::CheckpointMessage(number), false, typing);
    }

    // The pause panel covers the whole screen and takes its taps: nothing of the game can be pressed
    // while it is paused. Over the story panel, so that a pause during the story can be left again.
    SceneObject& pausePanel = Node(runtime, &canvas, "PausePanel");
    scenes::Fill(pausePanel);
    scenes::Backdrop(pausePanel, scenes::kDimColour);
    manager.PausePanel = &pausePanel;
    LayLabel(Label(runtime, &pausePanel, "Title", "Paused"), kMiddle, {0.0f, 180.0f}, {800.0f, 90.0f},
             scenes::kTitleFont, Text::Alignment::Center, scenes::kTitleColour);
    const Vec2 kPanelButton{340.0f, 84.0f};
    BindPress<LevelManager>(LayButton(PushButton(runtime, &pausePanel, "ResumeButton", "Resume"), kMiddle,
                                      {0.0f, 60.0f}, kPanelButton, scenes::kGoColour),
                            manager, [](LevelManager& m) { m.ResumeButtonPressed(); });
    BindPress<LevelManager>(LayButton(PushButton(runtime, &pausePanel, "ReplayButton", "Replay"), kMiddle,
                                      {0.0f, -44.0f}, kPanelButton, scenes::kPlainColour),
                            manager, [](LevelManager& m) { m.ReplayButtonPressed(); });
    BindPress<LevelManager>(LayButton(PushButton(runtime, &pausePanel, "MainMenuButton", "Main menu"),
                                      kMiddle, {0.0f, -148.0f}, kPanelButton, scenes::kQuietColour),
                            manager, [](LevelManager& m) { m.MainMenuButtonPressed(); });
    pausePanel.SetActivated(false);
}

} // namespace

// The gameplay scene (build index 5): "ScriptManager" with the level manager, the world's parts and the
// ten level roots, the player characters and the car, and the on-screen interface with the story panel.
void BuildGameplayScene(Runtime& runtime) {
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    LevelManager& manager = *runtime.CreateObject("ScriptManager").Add<LevelManager>();
    BuildWorld(runtime, manager);
    BuildInterface(runtime, manager);
    scenes::BuildPlayerRig(runtime, manager);
    scenes::BuildGameplayCharacters(runtime, manager);
    scenes::BuildCarRig(runtime, manager);
    scenes::BuildRouteAndMap(runtime, manager);
    scenes::BuildLevelObjectives(runtime, manager);
}
