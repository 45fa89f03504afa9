#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flow/FailReason.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/render/Material.h"

class Image;
class Text;

// Runs one level of the gameplay scene from its story to its result. Lives on the scene object
// "ScriptManager" and dies with the gameplay scene; every entry into a level rebuilds it from the stored
// keys ("CurrentLevel", "Level<N>Time").
//
// Phases: story (countdown inactive) -> play (AfterStory started the countdown) -> paused (time scale 0,
// 0.5 s after the pause button) -> completing (LevelComplete) or failing (LevelFailed) -> the next scene.
// Nothing stops LevelComplete and LevelFailed from both running; the first scene load wins (completion
// loads after 1.18 s, failure after 2 s).
//
// Fields are scene data filled by the scene builder (the public ones below, named as the level's other
// components know them) or state. Fields holding "a transform" are the scene objects whose transform is
// meant. Objective components and characters find "ScriptManager" by name, read CurrentLevel and Level,
// and start LevelComplete / LevelFailed as sequences on themselves. Main thread only.
class LevelManager : public Component {
public:
    static constexpr int kLevels = 10;

    // The live level manager; a destroyed one reads as null.
    static Ref<LevelManager> instance;

    std::int32_t CurrentLevel = 0;
    Ref<SceneObject> CurrentPlayer; // a transform
    std::array<Ref<SceneObject>, kLevels> Level;
    Ref<SceneObject> CityScene;
    Ref<SceneObject> VillageScene;
    Ref<SceneObject> Fader;
    Ref<SceneObject> Water;
    Ref<SceneObject> CityTerrain;
    Ref<SceneObject> VillageUpperTerrain;
    Ref<SceneObject> VillageLowerTerrain;
    Ref<SceneObject> PlayerHouse;
    std::vector<Ref<SceneObject>> Checkpoints;
    Ref<SceneObject> LevelTrigger;
    Ref<SceneObject> CityTrigger;
    Ref<SceneObject> DadPlayer;      // a transform
    Ref<SceneObject> MomPlayer;      // a transform
    Ref<SceneObject> playerCar;      // a transform
    Ref<SceneObject> carCameraPoint; // a transform
    Ref<SceneObject> carSpawn;       // a transform
    Ref<SceneObject> mainPlayerCar;
    Ref<SceneObject> DialogBox;
    Ref<SceneObject> PauseButton;
    Ref<SceneObject> tcontainer;
    Ref<SceneObject> joystick;
    Ref<SceneObject> PlayerBtn;
    Ref<SceneObject> PlayerCarBtn;
    Ref<SceneObject> carControll;
    Ref<SceneObject> vehicleCamera;
    Ref<SceneObject> PlayerCamera;
    Ref<SceneObject> carspawan5;  // a transform
    Ref<SceneObject> carspawan8;  // a transform
    Ref<SceneObject> carspawan10; // a transform
    // The fade picture played when the player gets into the car; its object carries an Animator.
    Ref<Image> backgroundfade;
    bool HandbuttonPressed = false;
    Ref<SceneObject> BackGroundImg;
    Ref<Text> ObjectiveTxt;
    Ref<SceneObject> Level4CutScene;
    Ref<SceneObject> CutSceneCamera;
    Ref<SceneObject> Level9CutScene;
    Ref<SceneObject> CarGateGlow;
    Ref<SceneObject> AllButtons;
    Ref<SceneObject> GlowCheckPoint;
    Ref<SceneObject> obejctsL2;
    Ref<SceneObject> obejctsL5;
    Ref<SceneObject> obejctsL7;
    Ref<SceneObject> obejctsL10;
    Ref<SceneObject> PausePanel;
    std::shared_ptr<Material> TransparentWall;
    std::shared_ptr<Material> DefaultWall;
    std::shared_ptr<Material> Room3OriginalWall;
    Ref<SceneObject> Wall1;
    Ref<SceneObject> Wall2;
    Ref<SceneObject> Wall3;
    Ref<SceneObject> Room1WallOutside;
    Ref<SceneObject> Room1WallInside;
    Ref<SceneObject> MiniMap;
    Ref<SceneObject> Room2WallOutside;
    Ref<SceneObject> RoomWall3;
    Ref<SceneObject> Level6Wall2;
    Ref<SceneObject> Level6Collider;
    bool IsPlayerTriggerEnter = false;
    Ref<SceneObject> objectiveText; // carries a Text
    Ref<Text> MealText;
    Ref<SceneObject> EndingCutSceneLvl2;
    Ref<SceneObject> vehicleCanvas;
    Ref<SceneObject> objectiveButton;
    Ref<SceneObject> objectivePanelBttn;
    // The object carrying the route guide.
    Ref<SceneObject> PathDraw;
    float MissionTime = 0.0f;
    Ref<Text> TimerText;
    std::int32_t Minutes = 0;
    std::int32_t Seconds = 0;
    bool ActiveTimer = false;
    Ref<SceneObject> TimeContainer;

    // Level roots are element N-1 of Level; the story of level N is DialogBox's child "Typewriter (N)".
    static std::string TypewriterName(int level) { return "Typewriter (" + std::to_string(level) + ")"; }

    // Chooses CurrentPlayer (the mother in levels 1 and 6, the father otherwise) and activates it.
    void PlayerSwitch();

    // Pause button and back key: click, pause panel, music volume 1, an interstitial request, and the
    // time scale 0 half a second of scaled time later, unless resume was pressed in between.
    void PauseButtonPressed();
    void ResumeButtonPressed();
    // The objective button: click, and the objective panel (BackGroundImg) opens with the current step's
    // goal, the objective line's text (the story's goal, or the last checkpoint message's).
    void ObjectiveButtonPressed();
    // The objective panel's close button (objectivePanelBttn): click, and the panel closes.
    void ObjectiveCloseButtonPressed();
    // Reloads the level through the loading scene (build index 4); "CurrentLevel" is unchanged.
    void ReplayButtonPressed();
    // To the main menu through the menu loading scene (build index 1).
    void MainMenuButtonPressed();

    // The sequences below are started by their callers on a component of their own
    // (caller.StartSequence(levelManager->LevelComplete())) and end with that component's object. They
    // never touch this level manager after a wait unless it is still alive.

    // The story's finish: 0.5 s later the story panel closes, the countdown starts, the play controls show.
    Sequence AfterStory();
    // Stores the time left as "Level<N>CompleteTime" at once, fades from 1 s (not in level 2) and loads
    // "levelCompleted" 1.18 s after the start. Only the first start in a level does anything.
    Sequence LevelComplete();
    // Stores why the level was lost (FailReason.h: "FailReason", read by the failed screen) and loads
    // "levelFailed" 2 s after the start. The countdown running out passes TimeUp.
    Sequence LevelFailed(FailReason reason = FailReason::TimeUp);
    // Starts LevelComplete on this level manager (bound to controls in the scene data).
    void LvlComp();
    // Loads "levelCompleted".
    void LevelComp();
    // As if the player had pressed the hand button of the level's interaction point (the level root's
    // child "TriggerPoint").
    void EndLevel();

    // Getting into the car: the fade plays for 2 s, the level's step changes, 1 s later the car camera
    // takes over and DriveInn runs. It cannot be cancelled; the player stays on foot until its end.
    void DriveFade();
    // Into the car: the minimap (not in level 8), the route to the level's checkpoint, the player hidden
    // in the car, the car's controls, its controller running and its body under physics.
    void DriveInn();
    // Out of the car: the player at carSpawn facing 40 degrees, walking controls and camera back, the
    // car's controller off and its body frozen where it stands.
    void DriveOut();
    // The end of the cut scene of level 3 (or, for any other level, of level 9): back to play with the
    // interaction point's food and hand button shown and the hand step done.
    void Lvl4CutSceneEnded();
    // Opens the story panel on its child "checkpointmessage (<number>)" and copies its first string into
    // the objective line.
    void showCheckpointMessage(std::int32_t number);
    // Marks the level's hand step done.
    void Hand();

    // Whether the story panel (DialogBox) is up, with the level's story or a checkpoint message: the
    // player reads and the world's guides stay out of the way.
    bool StoryShowing() const;
    // Whether a cut scene has the view: its camera (CutSceneCamera) is on.
    bool InCutScene() const;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void LevelInitialization();
    void Timer();
    // Minutes and Seconds of MissionTime (truncated toward zero) into TimerText as "MM:SS".
    void ShowTime();
    // Freezes the game after the pause delay if `asked` is still the latest pause or resume.
    Sequence PauseGame(std::uint32_t asked);
    Sequence FadeIn();
    // The water's look and its effect off; its object stays active.
    void HideWater();
    // Arrow `index` of level `level` on or off (a missing arrow is logged).
    void SetArrow(int level, int index, bool on) const;
    // The level read from "CurrentLevel", or level 1 (with a log line) when the stored one is not 1 to 10.
    static std::int32_t ReadCurrentLevel();
    void SwitchOffWorldParts();

    bool m_completing = false;      // LevelComplete has started in this level
    std::uint32_t m_pauseAsked = 0; // counts pause and resume presses
};
