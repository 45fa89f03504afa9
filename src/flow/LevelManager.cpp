#include "flow/LevelManager.h"

#include <climits>
#include <cmath>
#include <string>

#include "audio/AudioCalls.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "flow/LevelKeys.h"
#include "flow/ScreenCalls.h"
#include "flow/TypewriterText.h"
#include "outreach/AdsInappManager.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Drawer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

Ref<LevelManager> LevelManager::instance;

namespace {

constexpr float kStoryCloseDelay = 0.5f;
constexpr float kPauseDelay = 0.5f;
constexpr float kCompleteFadeDelay = 1.0f;
constexpr float kCompleteLoadDelay = 0.18f;
constexpr float kFailLoadDelay = 2.0f;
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
    CurrentLevel = ReadCurrentLevel();
    LevelInitialization();
    MissionTime = Settings::GetFloat(flow::LevelKey(CurrentLevel, "Time"));
    // The display is hidden until the countdown runs; prepared now, it reads the full allowance ("04:00")
    // from the moment the story closes until the first tick.
    ShowTime();
    Show(PauseButton, false);
    Show(objectiveButton, false);
    Show(joystick, false);
    Show(tcontainer, false);
    // TODO(vehicle): switch the car's engine off once the vehicle controller exists.

    const int n = CurrentLevel;
    const Ref<SceneObject>* carStart = n == 5    ? &carspawan5
                                       : n == 8  ? &carspawan8
                                       : n == 10 ? &carspawan10
                                                 : nullptr;
    if (carStart && *carStart && mainPlayerCar) {
        const float heading = n == 5 ? 180.0f : n == 8 ? -100.0f : -90.0f;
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
    for (const Ref<SceneObject>* wall : {&Wall2, &Wall3}) {
        if (Drawer* renderer = *wall ? (*wall)->Get<Drawer>() : nullptr) {
            renderer->SetMaterial(DefaultWall);
        }
    }
}

std::int32_t LevelManager::ReadCurrentLevel() {
    const std::int32_t stored = Settings::GetInt("CurrentLevel");
    if (stored >= 1 && stored <= kLevels) {
        return stored;
    }
    // Only the level selection, the result screens and the pause panel lead here, and they all leave a
    // valid number; a damaged store must still give the player a level rather than an empty scene.
    Log::Warning("LevelManager: \"CurrentLevel\" is " +
                 (Settings::HasKey("CurrentLevel") ? std::to_string(stored) : std::string("absent")) +
                 ", not a level from 1 to 10; playing level 1");
    return 1;
}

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
    const auto water = [this] {
        if (Drawer* renderer = Water ? Water->Get<Drawer>() : nullptr) {
            renderer->SetEnabled(false);
        }
        // TODO(objectives): disable the water-effect component too, once it exists.
    };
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
    const std::int32_t whole = TruncateSeconds(MissionTime);
    Minutes = whole / 60;
    Seconds = whole % 60;
    if (TimerText) {
        TimerText->text = TwoDigits(Minutes) + ":" + TwoDigits(Seconds);
    }
}

void LevelManager::Timer() {
    if (!ActiveTimer) {
        Show(TimeContainer, false);
        return;
    }
    MissionTime -= Time::FrameStep();
    ShowTime();
    Show(TimeContainer, true);
    if (MissionTime < kCountdownEnd) {
        ActiveTimer = false;
        StartSequence(LevelFailed(FailReason::TimeUp));
    }
}

Sequence LevelManager::AfterStory() {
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
    StartSequence(PauseGame());
}

Sequence LevelManager::PauseGame() {
    co_await Wait(kPauseDelay);
    Time::SetScale(0.0f);
}

void LevelManager::ResumeButtonPressed() {
    audio::ButtonClick();
    Time::SetScale(1.0f);
    Show(PausePanel, false);
    audio::MusicFullVolume();
}

void LevelManager::ReplayButtonPressed() {
    audio::ButtonClick();
    Scenes::Load(4);
    audio::MusicFullVolume();
}

void LevelManager::MainMenuButtonPressed() {
    audio::ButtonClick();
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
    Settings::SetFloat(flow::LevelKey(CurrentLevel, "CompleteTime"), MissionTime);
    Settings::Save();
    co_await Wait(kCompleteFadeDelay);
    LevelManager* manager = FindOnScriptManager();
    if (!manager) {
        co_return;
    }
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
    Settings::SetInt(flow::kFailReasonKey, static_cast<int>(reason));
    audio::MusicFullVolume();
    co_await Wait(kFailLoadDelay);
    Scenes::Load("levelFailed");
}
