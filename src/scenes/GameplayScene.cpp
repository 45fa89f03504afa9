#include <string>

#include "flow/LevelManager.h"
#include "flow/TypewriterText.h"
#include "platform/Runtime.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scenes/FlowWidgets.h"
#include "scenes/GameScenes.h"
#include "scenes/GameplayParts.h"
#include "scenes/PlayerRig.h"
#include "scenes/SceneOptions.h"

namespace {

constexpr float kTextFade = 0.5f;
constexpr float kScreenFade = 1.0f;

using scenes::BindPress;
using scenes::Label;
using scenes::Node;
using scenes::PushButton;

// One typewriter child of the story panel: an inactive object with the typing sound, its display text
// "StoryText" and its finish button "FinishButton" (the typewriter's NextButton).
TypewriterText& Typewriter(Runtime& runtime, SceneObject& dialogBox, const std::string& name,
                           const std::vector<std::string>& strings, bool story,
                           const std::shared_ptr<const AudioClip>& typingSound) {
    SceneObject& object = runtime.CreateObject(name, &dialogBox);
    object.AddComponent<AudioSource>()->SetClip(typingSound);
    TypewriterText& typewriter = *object.AddComponent<TypewriterText>();
    typewriter.TutorialString = strings;
    Text& display = Label(runtime, &object, "StoryText", "");
    typewriter.TypewriterDisplayText = &display;
    // The default clip: the text fades out, well within the typewriter's 0.8 s pause between strings.
    Animation& fade = *display.object().AddComponent<Animation>();
    fade.playAutomatically = false;
    fade.AddClip(AnimationClip("FadeOut").Alpha("", {{0.0f, 1.0f}, {kTextFade, 0.0f}}));
    Button& finish = PushButton(runtime, &object, "FinishButton", story ? "Start" : "OK");
    typewriter.NextButton = &finish;
    if (story) {
        BindPress<TypewriterText>(finish, typewriter, [](TypewriterText& t) { t.FinishButtonPressed(); });
    } else {
        BindPress<TypewriterText>(finish, typewriter, [](TypewriterText& t) { t.CpFinishButtonPressed(); });
    }
    object.SetActive(false);
    return typewriter;
}

void BuildWorld(Runtime& runtime, LevelManager& manager) {
    SceneObject& world = runtime.CreateObject("World");
    manager.CityScene = &Node(runtime, &world, "CityScene");
    manager.VillageScene = &Node(runtime, &world, "VillageScene");
    // Water keeps its object active when a level does not use it; only its look and effect are switched.
    manager.Water = &Node(runtime, &world, "WaterProDaytime");
    MeshRenderer& water = *manager.Water->AddComponent<MeshRenderer>();
    water.shape = MeshRenderer::Shape::Plane;
    water.size = Vec3(200.0f, 0.0f, 200.0f);
    water.SetMaterial(Material::Make("Water", Vec4(0.2f, 0.45f, 0.8f, 0.8f)));
    manager.CityTerrain = &Node(runtime, &world, "CityTerrain");
    manager.VillageUpperTerrain = &Node(runtime, &world, "VillageUpperTerrain");
    manager.VillageLowerTerrain = &Node(runtime, &world, "VillageLowerTerrain");
    SceneObject& house = Node(runtime, &world, "PlayerHouse");
    manager.PlayerHouse = &house;
    const auto plaster = Material::Make("HouseWall", Vec4(0.92f, 0.88f, 0.8f, 1.0f));
    const auto room3 = Material::Make("Room3Wall", Vec4(0.75f, 0.85f, 0.95f, 1.0f));
    manager.TransparentWall = Material::Make("TransparentWall", Vec4(0.92f, 0.88f, 0.8f, 0.3f));
    const auto wall = [&](const char* name, const std::shared_ptr<Material>& look) {
        SceneObject& object = Node(runtime, &house, name);
        MeshRenderer& renderer = *object.AddComponent<MeshRenderer>();
        renderer.size = Vec3(6.0f, 3.0f, 0.2f);
        renderer.SetMaterial(look);
        return &object;
    };
    manager.Wall1 = wall("Wall1", plaster);
    manager.Wall2 = wall("Wall2", plaster);
    manager.Wall3 = wall("Wall3", plaster);
    manager.Room1WallOutside = wall("Room1WallOutside", plaster);
    manager.Room1WallInside = wall("Room1WallInside", plaster);
    manager.Room2WallOutside = wall("Room2WallOutside", plaster);
    manager.RoomWall3 = wall("RoomWall3", room3);
    manager.Level6Wall2 = wall("Level6Wall2", plaster);
    manager.Level6Collider = &Node(runtime, &house, "Level6Collider");
    manager.LevelTrigger = &Node(runtime, &world, "LevelTrigger");
    manager.CityTrigger = &Node(runtime, &world, "CityTrigger");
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
    manager.carspawan5->transform().SetPosition(Vec3(20.0f, 0.0f, 10.0f));
    manager.carspawan8 = &Node(runtime, &world, "carspawan8");
    manager.carspawan8->transform().SetPosition(Vec3(-60.0f, 0.0f, 40.0f));
    manager.carspawan10 = &Node(runtime, &world, "carspawan10");
    manager.carspawan10->transform().SetPosition(Vec3(-80.0f, 0.0f, -20.0f));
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
    canvas.AddComponent<Canvas>();
    manager.objectiveText = &Label(runtime, &canvas, "ObjectiveText", "").object();
    SceneObject& timeContainer = Node(runtime, &canvas, "TimeContainer", false);
    manager.TimeContainer = &timeContainer;
    manager.TimerText = &Label(runtime, &timeContainer, "TimerText", "");

    Button& pause = PushButton(runtime, &canvas, "PauseButton", "Pause");
    BindPress<LevelManager>(pause, manager, [](LevelManager& m) { m.PauseButtonPressed(); });
    manager.PauseButton = &pause.object();
    manager.objectiveButton = &PushButton(runtime, &canvas, "objectiveButton", "Objective").object();
    manager.objectivePanelBttn = &PushButton(runtime, &canvas, "objectivePanelBttn", "Close").object();
    SceneObject& objectivePanel = Node(runtime, &canvas, "BackGroundImg", false);
    manager.BackGroundImg = &objectivePanel;
    manager.ObjectiveTxt = &Label(runtime, &objectivePanel, "ObjectiveTxt", "");
    manager.MealText = &Label(runtime, &canvas, "MealText", "");
    manager.MealText->object().SetActive(false);
    manager.joystick = &Node(runtime, &canvas, "Joystick");
    manager.tcontainer = &Node(runtime, &canvas, "TouchControls");
    SceneObject& allButtons = Node(runtime, &canvas, "AllButtons");
    manager.AllButtons = &allButtons;
    manager.PlayerBtn = &PushButton(runtime, &allButtons, "PlayerBtn", "Leave car").object();
    manager.PlayerBtn->SetActive(false);
    manager.PlayerCarBtn = &PushButton(runtime, &allButtons, "PlayerCarBtn", "Enter car").object();
    manager.PlayerCarBtn->SetActive(false);
    manager.carControll = &Node(runtime, &canvas, "carControll", false);
    manager.vehicleCanvas = &Node(runtime, &canvas, "vehicleCanvas", false);
    manager.MiniMap = &Node(runtime, &canvas, "MiniMap", false);
    // The car fade: a black picture that an enabled animator fades in and out again.
    SceneObject& carFade = Node(runtime, &canvas, "backgroundfade");
    Image& carFadeImage = *carFade.AddComponent<Image>();
    carFadeImage.color = Vec4(0.0f, 0.0f, 0.0f, 0.0f);
    carFadeImage.raycastTarget = false;
    Animation& carFadeClips = *carFade.AddComponent<Animation>();
    carFadeClips.playAutomatically = false;
    carFadeClips.AddClip(
        AnimationClip("FadeInOut").Alpha("", {{0.0f, 0.0f}, {kScreenFade, 1.0f}, {3.0f, 0.0f}}));
    carFade.AddComponent<Animator>()->SetEnabled(false);
    manager.backgroundfade = &carFadeImage;
    // The completion fade: shown by LevelComplete, it darkens the screen while "levelCompleted" loads.
    SceneObject& fader = Node(runtime, &canvas, "Fader");
    Image& faderImage = *fader.AddComponent<Image>();
    faderImage.color = Vec4(0.0f, 0.0f, 0.0f, 0.0f);
    fader.AddComponent<Animation>()->AddClip(
        AnimationClip("FadeOut").Alpha("", {{0.0f, 0.0f}, {kScreenFade, 1.0f}}));
    fader.SetActive(false);
    manager.Fader = &fader;

    SceneObject& pausePanel = Node(runtime, &canvas, "PausePanel");
    manager.PausePanel = &pausePanel;
    Label(runtime, &pausePanel, "Title", "Paused");
    BindPress<LevelManager>(PushButton(runtime, &pausePanel, "ResumeButton", "Resume"), manager,
                            [](LevelManager& m) { m.ResumeButtonPressed(); });
    BindPress<LevelManager>(PushButton(runtime, &pausePanel, "ReplayButton", "Replay"), manager,
                            [](LevelManager& m) { m.ReplayButtonPressed(); });
    BindPress<LevelManager>(PushButton(runtime, &pausePanel, "MainMenuButton", "Main menu"), manager,
                            [](LevelManager& m) { m.MainMenuButtonPressed(); });
    pausePanel.SetActive(false);

    SceneObject& dialogBox = Node(runtime, &canvas, "DialogBox");
    manager.DialogBox = &dialogBox;
    const auto typing = ClipSynth::Typing();
    for (int level = 1; level <= LevelManager::kLevels; ++level) {
        Typewriter(runtime, dialogBox, LevelManager::TypewriterName(level), scenes::LevelStory(level), true,
                   typing);
    }
    for (int number = 1; number <= scenes::kCheckpointMessages; ++number) {
        Typewriter(runtime, dialogBox, "checkpointmessage (" + std::to_string(number) + ")",
                   scenes::CheckpointMessage(number), false, typing);
    }

    if (scenes::Options().developer) {
        // Lets a scripted session finish a level before the level's objectives exist.
        SceneObject& panel = Node(runtime, &canvas, "DeveloperPanel");
        BindPress<LevelManager>(PushButton(runtime, &panel, "CompleteLevelButton", "Complete level"), manager,
                                [](LevelManager& m) { m.LvlComp(); });
    }
}

} // namespace

// The gameplay scene (build index 5): "ScriptManager" with the level manager, the world's parts and the
// ten level roots, the player characters and the car, and the on-screen interface with the story panel.
void BuildGameplayScene(Runtime& runtime) {
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    LevelManager& manager = *runtime.CreateObject("ScriptManager").AddComponent<LevelManager>();
    BuildWorld(runtime, manager);
    BuildInterface(runtime, manager);
    scenes::BuildPlayerRig(runtime, manager);
}
