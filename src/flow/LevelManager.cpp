/*
 * Runs one level of the gameplay scene from its set-up to the load of a result screen. OnStart
 * reads the level number and the time allowance and arranges player, car and scenery for them; the
 * countdown then waits until AfterStory sets ActiveTimer. From there OnFrame drives Timer, which
 * ends in LevelFailed when the time runs out, while LevelComplete is the other way out. DriveFade
 * and DriveOut switch control between the walking player and the car. Steps with a delay run as
 * sequences, during which the level goes on and the scene may end.
 */
#include "flow/LevelManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "audio/AudioCalls.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "flow/InteractionPoint.h"
#include "flow/LevelKeys.h"
#include "flow/LevelLinks.h"
#include "flow/RouteGuide.h"
#include "flow/ScreenCalls.h"
#include "flow/SurfaceEffect.h"
#include "flow/TypewriterText.h"
#include "flow/Walker.h"
#include "outreach/AdsInappManager.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Drawer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

Ref<LevelManager> LevelManager::instance;

namespace {

constexpr float kStoryCloseDelay = 0.5f;
constexpr float kPauseDelay = 0.5f;
constexpr float kCompleteFadeDelay = 1.0f;
constexpr float kCompleteLoadDelay = 0.18f;
constexpr float kFailLoadDelay = 2.0f;
constexpr float kFadeFirstPart = 2.0f;
constexpr float kFadeSecondPart = 1.0f;
constexpr float kLeftCarHeading = 40.0f;
constexpr const char* kWho = "LevelManager";
// The clock shows seconds with the fraction cut off, so 0.9 s left already reads "00:00"; ending
// the countdown below 1 makes the failure fall on that reading instead of a second later.
constexpr float kCountdownEnd = 1.0f;
constexpr int kNeverSleep = -1;
// Car levels, as a bit mask over the level number: 2, 5, 7, 8 and 10.
constexpr unsigned kCarLevels = 0x5a4u;

void Show(const Ref<SceneObject>& object, bool active) {
    if (object) {
        object->SetActivated(active);
    }
}

// Truncation toward zero that stays defined for any float (a stored allowance may be anything).
std::int32_t TruncateSeconds(float seconds) {
    if (std::isnan(seconds)) {
        return 0;
    }
    // INT_MAX as a float rounds up to 2147483648, one past the largest int, so the comparison has
    // to be >= to keep the cast below in range.
    if (seconds >= static_cast<float>(INT_MAX)) {
        return INT_MAX;
    }
    if (seconds <= static_cast<float>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<std::int32_t>(seconds);
}

// At least two digits, as "00" formats them: 7 -> "07", -3 -> "-03".
std::string TwoDigits(std::int32_t value) {
    const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) {
        digits.insert(0, 2 - digits.size(), '0');
    }
    return value < 0 ? "-" + digits : digits;
}

LevelManager* FindOnScriptManager() {
    SceneObject* holder = FindObject("ScriptManager");
    return holder ? holder->Get<LevelManager>() : nullptr;
}

} // namespace

void LevelManager::OnCreate() {
    if (!instance) {
        instance = this;
    }
    Application::SetSleepTimeout(kNeverSleep);
}

void LevelManager::OnStart() {
    if (MusicManager::instance) {
        MusicManager::instance->MainGameSound();
    }
    flow::RequestBanner();
    if (backgroundfade) {
        backgroundfade->object().SetActivated(false);
    }
    // The order matters from here: ReadCurrentLevel gives a number from 1 to 10, which
    // LevelInitialization uses to index Level and the read after it uses to build its key, for
    // example "Level3Time", 200 s by default.
    CurrentLevel = ReadCurrentLevel();
    LevelInitialization();
    MissionTime = Settings::ReadFloat(flow::LevelKey(CurrentLevel, "Time"));
    // The display is hidden until the countdown runs; prepared now, it reads the full allowance ("04:00")
    // from the moment the story closes until the first tick.
    ShowTime();
    Show(PauseButton, false);
    Show(objectiveButton, false);
    Show(joystick, false);
    Show(tcontainer, false);
    if (VehicleController* vehicle = mainPlayerCar ? mainPlayerCar->Get<VehicleController>() : nullptr) {
        vehicle->engineRunning = false;
    }

    const int n = CurrentLevel;
    // Only levels 5, 8 and 10 move the car to a start place; in levels 2 and 7, which are driven
    // too, it stays where the scene put it.
    const Ref<SceneObject>* carStart = n == 5    ? &carspawan5
                                       : n == 8  ? &carspawan8
                                       : n == 10 ? &carspawan10
                                                 : nullptr;
    if (carStart && *carStart && mainPlayerCar) {
        // The start place's own heading: 180, -100 and -90 degrees as the scene makes them, unless the
        // level's data turns the car towards where its route leaves.
        const float heading = math::ToEuler((*carStart)->transform().rotation()).y;
        const Quat tilt = playerCar ? playerCar->transform().rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
        mainPlayerCar->transform().SetPose((*carStart)->transform().position(),
                                           math::FromEuler(Vec3(tilt.x, heading, tilt.z)));
    }
    const bool carLevel = ((kCarLevels >> n) & 1u) != 0;
    Show(CarGateGlow, carLevel);
    Show(carCameraPoint, carLevel);

    PlayerSwitch();
    if (const Ref<SceneObject>& root = Level[static_cast<std::size_t>(n - 1)]; root && CurrentPlayer) {
        if (const SceneObject* spawn = root->FindChild("SpawnPoint")) {
            CurrentPlayer->transform().SetPose(spawn->transform().position(), spawn->transform().rotation());
        }
    }
    SwitchOffWorldParts();
    // The see-through walls (objectives) swap these back and forth; remember the looks the scene has.
    if (const Drawer* renderer = RoomWall3 ? RoomWall3->Get<Drawer>() : nullptr) {
        Room3OriginalWall = renderer->material();
    }
    if (const Drawer* renderer = Wall1 ? Wall1->Get<Drawer>() : nullptr) {
        DefaultWall = renderer->material();
    }
    // Wall2 and Wall3 take Wall1's material, so the one look kept in DefaultWall stands for all
    // three walls.
    for (const Ref<SceneObject>* wall : {&Wall2, &Wall3}) {
        if (Drawer* renderer = *wall ? (*wall)->Get<Drawer>() : nullptr) {
            renderer->SetMaterial(DefaultWall);
        }
    }
}

std::int32_t LevelManager::ReadCurrentLevel() {
    const std::int32_t stored = Settings::ReadInt("CurrentLevel");
    if (stored >= 1 && stored <= kLevels) {
        return stored;
    }
    // Only the level selection, the result screens and the pause panel lead here, and they all leave a
    // valid number; a damaged store must still give the player a level rather than an empty scene.
    Log::Warning("LevelManager: \"CurrentLevel\" is " +
                 (Settings::Stored("CurrentLevel") ? std::to_string(stored) : std::string("absent")) +
                 ", not a level from 1 to 10; playing level 1");
    return 1;
}

// Switches on the level's root and its story, and copies the story's first string into the
// objective line, where ObjectiveButtonPressed picks it up later. Without a DialogBox the level
// root still comes on, but no story is shown and the objective line keeps its text.
void LevelManager::LevelInitialization() {
    const std::size_t index = static_cast<std::size_t>(CurrentLevel - 1);
    Show(Level[index], true);
    if (!DialogBox) {
        return;
    }
    SceneObject* story = DialogBox->FindChild(TypewriterName(CurrentLevel));
    if (!story) {
        Log::Warning("LevelManager: the story panel has no \"" + TypewriterName(CurrentLevel) + "\"");
        return;
    }
    story->SetActivated(true);
    const TypewriterText* typewriter = story->Get<TypewriterText>();
    Text* line = objectiveText ? objectiveText->Get<Text>() : nullptr;
    if (typewriter && line && !typewriter->TutorialString.empty()) {
        line->text = typewriter->TutorialString.front();
    }
}

void LevelManager::PlayerSwitch() {
    CurrentPlayer = CurrentLevel == 1 || CurrentLevel == 6 ? MomPlayer : DadPlayer;
    Show(CurrentPlayer, true);
}

void LevelManager::SwitchOffWorldParts() {
    // The water's object stays active (things below it still run); only its look is switched off.
    const auto water = [this] { HideWater(); };
    // Parts are only switched off here, never on, so one not named in a case keeps the state the
    // scene gave it. Levels 2 to 5 keep their water; for level 5 FadeIn hides it when the player
    // takes the car.
    switch (CurrentLevel) {
    case 1:
    case 6:
        Show(VillageScene, false);
        water();
        Show(VillageUpperTerrain, false);
        Show(VillageLowerTerrain, false);
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        Show(VillageScene, false);
        Show(VillageUpperTerrain, false);
        Show(VillageLowerTerrain, false);
        break;
    case 7:
        Show(CityTrigger, false);
        Show(VillageLowerTerrain, false);
        water();
        break;
    case 8:
    case 9:
        Show(PlayerHouse, false);
        water();
        Show(CityTerrain, false);
        Show(CityScene, false);
        break;
    case 10:
        Show(LevelTrigger, false);
        water();
        Show(PlayerHouse, false);
        Show(CityScene, false);
        break;
    default:
        break;
    }
}

void LevelManager::OnFrame() {
    Timer();
    if (Input::BackPressed()) {
        PauseButtonPressed();
    }
}

void LevelManager::ShowTime() {
    // The fraction is cut off before the split: 200.7 s gives 200, so Minutes is 3 and Seconds 20,
    // shown as "03:20". Both fields are written even without a TimerText.
    const std::int32_t whole = TruncateSeconds(MissionTime);
    Minutes = whole / 60;
    Seconds = whole % 60;
    if (TimerText) {
        TimerText->text = TwoDigits(Minutes) + ":" + TwoDigits(Seconds);
    }
}

void LevelManager::Timer() {
    // Taken on each frame while the countdown is off, before AfterStory and again once the time is
    // up, so the time display cannot stay on the screen then.
    if (!ActiveTimer) {
        Show(TimeContainer, false);
        return;
    }
    // The pause panel covers the level from the press on, so the clock stands still from then too, not
    // only once the time scale drops half a second later: a player never pays for pausing.
    if (!PausePanel || !PausePanel->IsActivatedSelf()) {
        MissionTime -= Time::FrameStep();
    }
    ShowTime();
    Show(TimeContainer, true);
    if (MissionTime < kCountdownEnd) {
        // Makes the next frame leave at the check above; otherwise each frame of the two-second
        // wait in LevelFailed would start another one.
        ActiveTimer = false;
        StartSequence(LevelFailed(FailReason::TimeUp));
    }
}

Sequence LevelManager::AfterStory() {
    // The scene may be left during the wait, and this manager with it; the Ref is then null and is
    // tested before any member is touched.
    const Ref<LevelManager> self(this);
    co_await Wait(kStoryCloseDelay);
    if (!self) {
        co_return;
    }
    Show(DialogBox, false);
    ActiveTimer = true;
    Show(PauseButton, true);
    Show(objectiveButton, true);
    Show(joystick, true);
    Show(tcontainer, true);
}

void LevelManager::PauseButtonPressed() {
    audio::ButtonClick();
    Show(PausePanel, true);
    audio::MusicFullVolume();
    flow::RequestInterstitial();
    // Each press takes a new number and hands it to its own PauseGame. For example, a press takes
    // 1, a resume within half a second makes the counter 2, and when the wait ends 1 no longer
    // matches, so time keeps running.
    StartSequence(PauseGame(++m_pauseAsked));
}

Sequence LevelManager::PauseGame(std::uint32_t asked) {
    co_await Wait(kPauseDelay);
    // A resume (or a newer pause) since this press: the player's last word stands.
    if (asked == m_pauseAsked) {
        Time::SetScale(0.0f);
    }
}

void LevelManager::ResumeButtonPressed() {
    audio::ButtonClick();
    // Cancels a pause whose wait is not over yet; without it the game would freeze behind a closed
    // panel.
    ++m_pauseAsked;
    Time::SetScale(1.0f);
    Show(PausePanel, false);
    audio::MusicFullVolume();
}

void LevelManager::ObjectiveButtonPressed() {
    audio::ButtonClick();
    const Text* line = objectiveText ? objectiveText->Get<Text>() : nullptr;
    // The text is copied when the panel opens, so it shows the latest line set by
    // LevelInitialization or showCheckpointMessage. The countdown goes on meanwhile, since Timer
    // stands still only for PausePanel.
    if (ObjectiveTxt && line) {
        ObjectiveTxt->text = line->text;
    }
    Show(BackGroundImg, true);
}

void LevelManager::ObjectiveCloseButtonPressed() {
    audio::ButtonClick();
    Show(BackGroundImg, false);
}

void LevelManager::ReplayButtonPressed() {
    audio::ButtonClick();
    // The time scale may still be 0 here; it is left to GameLoadingManager::OnStart, which sets it
    // back to 1.
    Scenes::Load(4);
    audio::MusicFullVolume();
}

void LevelManager::MainMenuButtonPressed() {
    audio::ButtonClick();
    // The time scale outlives the scene, so leaving from the pause panel without this would carry
    // a scale of 0 into the menu.
    Time::SetScale(1.0f);
    audio::MusicFullVolume();
    Scenes::Load(1);
}

Sequence LevelManager::LevelComplete() {
    // Several steps may finish a level (each arrival by car starts this again): the first one decides,
    // so the result is stored once and the result screen opens once.
    if (m_completing) {
        co_return;
    }
    m_completing = true;
    audio::MusicFullVolume();
    // MissionTime is the time left, not the time used: level 2 with its default 320 s, finished
    // after 100 s on the clock, stores 220.
    Settings::WriteFloat(flow::LevelKey(CurrentLevel, "CompleteTime"), MissionTime);
    Settings::Save();
    co_await Wait(kCompleteFadeDelay);
    // The manager is looked up afresh after the wait, as the scene may have ended meanwhile;
    // without one nothing is loaded.
    LevelManager* manager = FindOnScriptManager();
    if (!manager) {
        co_return;
    }
    // Level 2 ends without the fader. LevelComp follows 0.18 s later, so the result scene is
    // loaded about 1.18 s after the level was finished.
    Show(manager->Fader, manager->CurrentLevel != 2);
    manager->CallLater(&LevelManager::LevelComp, kCompleteLoadDelay);
}

void LevelManager::LvlComp() {
    StartSequence(LevelComplete());
}

void LevelManager::LevelComp() {
    Scenes::Load("levelCompleted");
}

Sequence LevelManager::LevelFailed(FailReason reason) {
    Settings::WriteInt(flow::kFailReasonKey, static_cast<int>(reason));
    audio::MusicFullVolume();
    co_await Wait(kFailLoadDelay);
    Scenes::Load("levelFailed");
}

void LevelManager::HideWater() {
    if (!Water) {
        return;
    }
    if (Drawer* renderer = Water->Get<Drawer>()) {
        renderer->SetEnabled(false);
    }
    // The water's effect is its scrolling surface.
    for (SurfaceEffect* effect : Water->GetAll<SurfaceEffect>()) {
        effect->SetEnabled(false);
    }
}

void LevelManager::SetArrow(int level, int index, bool on) const {
    LevelLinks::SetArrow(*this, level, index, on, kWho);
}

void LevelManager::EndLevel() {
    const Ref<SceneObject>& root = Level[static_cast<std::size_t>(std::clamp(CurrentLevel, 1, kLevels) - 1)];
    SceneObject* point = root ? root->FindChild("TriggerPoint") : nullptr;
    InteractionPoint* glow = point ? point->Get<InteractionPoint>() : nullptr;
    if (!glow) {
        Log::Warning("LevelManager: level " + std::to_string(CurrentLevel) +
                     " has no \"TriggerPoint\" with an interaction point");
        return;
    }
    glow->HandBtnPressed();
}

void LevelManager::Hand() {
    HandbuttonPressed = true;
}

void LevelManager::DriveFade() {
    StartSequence(FadeIn());
}

// Takes the player into the car in three steps: the glow goes off and the fade comes on at once,
// arrows or water change after 2 s, and 1 s later the cameras swap, DriveInn runs and the fade is
// put away.
Sequence LevelManager::FadeIn() {
    const Ref<LevelManager> self(this);
    Show(CarGateGlow, false);
    audio::ButtonClick();
    // Reaching the car is a step of its own: its glow goes out with the chime every step ends with.
    audio::StepDone();
    if (backgroundfade) {
        SceneObject& fade = backgroundfade->object();
        fade.SetActivated(true);
        if (Animator* animator = fade.Get<Animator>()) {
            animator->SetEnabled(true);
        }
        if (Animation* clips = fade.Get<Animation>()) {
            clips->Play();
        }
    }
    co_await Wait(kFadeFirstPart);
    if (!self) {
        co_return;
    }
    if (LevelManager* manager = FindOnScriptManager()) {
        switch (manager->CurrentLevel) {
        case 2:
        case 7:
        case 10:
            manager->SetArrow(manager->CurrentLevel, 0, false);
            break;
        case 5:
            manager->HideWater();
            break;
        // Level 8 moves along its arrows in order: 0 goes off and 1 comes on here, then DriveOut
        // turns 1 off and 2 on.
        case 8:
            manager->SetArrow(8, 0, false);
            manager->SetArrow(8, 1, true);
            break;
        default:
            break;
        }
    }
    co_await Wait(kFadeSecondPart);
    if (!self) {
        co_return;
    }
    Show(vehicleCamera, true);
    Show(PlayerCamera, false);
    DriveInn();
    if (backgroundfade) {
        backgroundfade->object().SetActivated(false);
    }
}

void LevelManager::DriveInn() {
    if (Canvas* map = MiniMap ? MiniMap->Get<Canvas>() : nullptr) {
        map->SetEnabled(CurrentLevel != 8);
    }
    // Index into Checkpoints for the route guide: level 2 takes 0, level 5 takes 1, level 7 takes
    // 2 and level 10 takes 3. Level 8, driven without the minimap, gets -1 and skips both the
    // route and the object groups.
    const int checkpoint = CurrentLevel == 2    ? 0
                           : CurrentLevel == 5  ? 1
                           : CurrentLevel == 7  ? 2
                           : CurrentLevel == 10 ? 3
                                                : -1;
    if (checkpoint >= 0) {
        const std::size_t index = static_cast<std::size_t>(checkpoint);
        RouteGuide* route = PathDraw ? PathDraw->Get<RouteGuide>() : nullptr;
        if (!route) {
            Log::Warning("LevelManager: no route guide on PathDraw to show the way");
        } else if (index >= Checkpoints.size() || !Checkpoints[index]) {
            Log::Warning("LevelManager: no checkpoint " + std::to_string(checkpoint) + " for level " +
                         std::to_string(CurrentLevel) + "'s route");
        } else {
            route->destination = Checkpoints[index];
        }
        // obejctsL10 can be the fallback only because the checkpoint test lets through no levels
        // but 2, 5, 7 and 10; another level with a route needs its own branch here too.
        const Ref<SceneObject>& group = CurrentLevel == 2   ? obejctsL2
                                        : CurrentLevel == 5 ? obejctsL5
                                        : CurrentLevel == 7 ? obejctsL7
                                                            : obejctsL10;
        Show(group, false);
    }
    Show(CurrentPlayer, false);
    Show(joystick, false);
    Show(carControll, true);
    Show(PlayerCarBtn, false);
    if (VehicleController* vehicle = LevelLinks::Vehicle(*this, kWho)) {
        vehicle->SetEnabled(true);
        vehicle->engineRunning = true;
        vehicle->canControl = true;
    }
    // Forces do not move a kinematic body, so the car can drive only once this is off; DriveOut
    // sets it again, which holds the parked car in place.
    if (RigidBody* body = mainPlayerCar ? mainPlayerCar->Get<RigidBody>() : nullptr) {
        body->SetKinematic(false);
    }
}

void LevelManager::DriveOut() {
    Show(PlayerBtn, false);
    audio::ButtonClick();
    if (CurrentLevel == 10) {
        SetArrow(10, 0, false);
    } else if (CurrentLevel == 8) {
        Show(GlowCheckPoint, false);
        SetArrow(8, 1, false);
        SetArrow(8, 2, true);
    }
    Show(CurrentPlayer, true);
    if (Canvas* map = MiniMap ? MiniMap->Get<Canvas>() : nullptr) {
        map->SetEnabled(false);
    }
    VehicleController* vehicle = LevelLinks::Vehicle(*this, kWho);
    if (vehicle) {
        vehicle->SetEnabled(false);
    }
    Show(joystick, true);
    Show(vehicleCamera, false);
    Show(PlayerCamera, true);
    Show(carControll, false);
    if (vehicle) {
        vehicle->engineRunning = false;
    }
    if (CurrentPlayer && carSpawn) {
        const Quat tilt = playerCar ? playerCar->transform().rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
        CurrentPlayer->transform().SetPose(carSpawn->transform().position(),
                                           math::FromEuler(Vec3(tilt.x, kLeftCarHeading, tilt.z)));
    }
    // The part is found by its position among the car body's children, so a change of their order
    // would switch off another collider or none.
    SceneObject* part = playerCar ? playerCar->child(1) : nullptr;
    if (Collider* collider = part ? part->Get<Collider>() : nullptr) {
        collider->SetEnabled(false);
    } else {
        Log::Warning("LevelManager: the car body has no collider on its child 1");
    }
    if (RigidBody* body = mainPlayerCar ? mainPlayerCar->Get<RigidBody>() : nullptr) {
        body->SetKinematic(true);
    }
}

// Serves the cut scenes of both level 3 and level 9; DadPlayer is the player PlayerSwitch picks in
// each. The shared steps come first, then the arrows and the next point of the level.
void LevelManager::Lvl4CutSceneEnded() {
    Show(CutSceneCamera, false);
    Show(AllButtons, true);
    Show(joystick, true);
    Show(PlayerCamera, true);
    Show(DadPlayer, true);
    if (Walker* controller = LevelLinks::OnScriptManager<Walker>(kWho, "a player controller")) {
        controller->Trigger = true;
    }
    InteractionPoint* point = FindComponent<InteractionPoint>();
    if (!point) {
        Log::Warning("LevelManager: no active interaction point to go on from the cut scene");
    } else {
        Show(point->Food, true);
        if (!point->HandBtn.empty()) {
            Show(point->HandBtn.front(), true);
        }
    }
    HandbuttonPressed = true;
    const LevelManager* manager = FindOnScriptManager();
    // Anything other than a manager on level 3, even no manager at all, takes the level 9 path.
    if (manager && manager->CurrentLevel == 3) {
        Show(Level4CutScene, false);
        if (point) {
            Show(point->L3nextPoint2, true);
        }
        SetArrow(3, 0, false);
        SetArrow(3, 1, true);
    } else {
        SetArrow(9, 0, false);
        SetArrow(9, 1, true);
        Show(Level9CutScene, false);
        if (point) {
            Show(point->L9nextPoint2, true);
        }
    }
}

// True for the opening story and for checkpoint messages alike, since both use DialogBox.
bool LevelManager::StoryShowing() const {
    return DialogBox && DialogBox->IsActive();
}

bool LevelManager::InCutScene() const {
    return CutSceneCamera && CutSceneCamera->IsActive();
}

// Opens the story panel on one message, for example number 2 on the child "checkpointmessage (2)",
// and makes that message's first string the objective line. ActiveTimer is not touched, so a
// running countdown goes on.
void LevelManager::showCheckpointMessage(std::int32_t number) {
    Show(DialogBox, true);
    const std::string name = "checkpointmessage (" + std::to_string(number) + ")";
    SceneObject* message = DialogBox ? DialogBox->FindChild(name) : nullptr;
    if (!message) {
        Log::Warning("LevelManager: the story panel has no \"" + name + "\"");
        return;
    }
    message->SetActivated(true);
    const TypewriterText* typewriter = message->Get<TypewriterText>();
    Text* line = objectiveText ? objectiveText->Get<Text>() : nullptr;
    if (typewriter && line && !typewriter->TutorialString.empty()) {
        line->text = typewriter->TutorialString.front();
    }
}
