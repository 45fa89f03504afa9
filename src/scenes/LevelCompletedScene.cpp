#include <string>

#include "flow/CompleteManager.h"
#include "flow/LevelKeys.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scenes/FlowWidgets.h"
#include "scenes/GameScenes.h"
#include "scenes/art/UiIcons.h"
#include "scenes/screens/ResultTexts.h"

namespace {

const Vec2 kStarSize{110.0f, 110.0f};
constexpr float kStarPitch = 130.0f;
const Vec4 kBestColour{0.45f, 0.95f, 0.55f, 1.0f};

} // namespace

// The completed screen under "Canvas": the title, the stars this run earned ("Stars/Star1" to "Star3",
// filled from the left over empty slots "Stars/Slot1" to "Slot3"), the time left ("TimeLeft") and, when
// it beats the level's stored best, "NewBest"; then next, replay and main-menu buttons. The way on is the
// big button in the middle; the other two share the row below it.
//
// Built before the completed screen's manager starts, so the stored best it compares against is still
// the one from before this run.
void BuildLevelCompletedScene(Runtime& runtime) {
    using scenes::LayButton;
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    SceneObject& canvas = runtime.CreateObject("Canvas");
    canvas.Add<Canvas>();
    scenes::Backdrop(canvas, scenes::kScreenColour);
    scenes::LayLabel(scenes::Label(runtime, &canvas, "Title", "Level complete!"), Vec2(0.5f), {0.0f, 220.0f},
                     {1000.0f, 90.0f}, 68, Text::Alignment::Center, scenes::kTitleColour);

    const int level = Settings::ReadInt("CurrentLevel");
    const float timeLeft = Settings::ReadFloat(flow::LevelKey(level, "CompleteTime"));
    const float best = Settings::ReadFloat(flow::LevelKey(level, "MaxCompletedTime"));
    const int earned = scenes::StarsEarned(timeLeft, Settings::ReadFloat(flow::LevelKey(level, "Time")));
    SceneObject& stars = scenes::Node(runtime, &canvas, "Stars");
    scenes::Place(stars, Vec2(0.5f), {0.0f, 110.0f}, {kStarPitch * 2.0f + kStarSize.x, kStarSize.y});
    for (int star = 1; star <= 3; ++star) {
        const Vec2 at{kStarPitch * static_cast<float>(star - 2), 0.0f};
        for (const bool filled : {false, true}) {
            SceneObject& object =
                scenes::Node(runtime, &stars, (filled ? "Star" : "Slot") + std::to_string(star),
                             !filled || star <= earned);
            scenes::Place(object, Vec2(0.5f), at, kStarSize);
            Image& image = *object.Add<Image>();
            image.SetPicture(UiIcons::Get(filled ? "star-filled" : "star-empty"));
            image.catchesTaps = false;
        }
    }
    scenes::LayLabel(scenes::Label(runtime, &canvas, "TimeLeft", "Time left " + scenes::ClockText(timeLeft)),
                     Vec2(0.5f), {0.0f, 38.0f}, {600.0f, 56.0f}, 40);
    Text& newBest =
        scenes::LayLabel(scenes::Label(runtime, &canvas, "NewBest", "New best!"), Vec2(0.5f), {0.0f, -14.0f},
                         {400.0f, 44.0f}, 32, Text::Alignment::Center, kBestColour);
    newBest.object().SetActivated(timeLeft > best);

    CompleteManager& manager = *runtime.CreateObject("CompleteManager").Add<CompleteManager>();
    scenes::BindPress<CompleteManager>(LayButton(scenes::PushButton(runtime, &canvas, "NextButton", "Next"),
                                                 Vec2(0.5f), {0.0f, -100.0f}, {360.0f, 100.0f},
                                                 scenes::kGoColour, scenes::kHeadingFont),
                                       manager, [](CompleteManager& m) { m.NextButtonPressed(); });
    scenes::BindPress<CompleteManager>(
        LayButton(scenes::PushButton(runtime, &canvas, "ReplayButton", "Replay"), Vec2(0.5f),
                  {-190.0f, -222.0f}, {300.0f, 84.0f}, scenes::kPlainColour),
        manager, [](CompleteManager& m) { m.ReplayButtonPressed(); });
    scenes::BindPress<CompleteManager>(
        LayButton(scenes::PushButton(runtime, &canvas, "MainMenuButton", "Main menu"), Vec2(0.5f),
                  {190.0f, -222.0f}, {300.0f, 84.0f}, scenes::kQuietColour),
        manager, [](CompleteManager& m) { m.MainMenuButtonPressed(); });
}
