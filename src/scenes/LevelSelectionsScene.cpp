#include <string>

#include "flow/LevelKeys.h"
#include "flow/LevelSelectManager.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scenes/FlowWidgets.h"
#include "scenes/GameScenes.h"
#include "scenes/art/UiIcons.h"
#include "scenes/levels/LevelFiles.h"
#include "scenes/screens/ResultTexts.h"

namespace {

// The grid of level buttons: five columns, two rows, in the middle below the title.
constexpr int kColumns = 5;
const Vec2 kCell{180.0f, 172.0f};
const Vec2 kPitch{210.0f, 196.0f};
const Vec2 kStarSize{40.0f, 40.0f};
constexpr float kStarRow = 50.0f;   // the stars' centres, up from the tile's bottom
constexpr float kStarPitch = 46.0f; // between the stars' centres
const Vec4 kLockedTile{0.3f, 0.33f, 0.42f, 1.0f};
const Vec4 kBrokenText{1.0f, 0.55f, 0.45f, 1.0f};
const Vec4 kDimText{0.8f, 0.82f, 0.9f, 1.0f};

} // namespace

// Ten level buttons "Canvas/Levels/LevelButton<N>", each a tile with, as child 0, the big level number
// "Text" (shown when playable) that also carries the three empty star slots "Slots" and, for a played
// level, the best time left "Best"; the padlock "Lock" with the number in small (shown until the lock
// display opens it); and the earned stars "Star1" to "Star3" over the slots (hidden until the star
// refresh shows them: one star is Star3, at the left, two add Star2, three Star1). A back button.
void BuildLevelSelectionsScene(Runtime& runtime) {
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    SceneObject& canvas = runtime.CreateObject("Canvas");
    canvas.Add<Canvas>();
    scenes::Backdrop(canvas, scenes::kScreenColour);
    scenes::LayLabel(scenes::Label(runtime, &canvas, "Title", "Choose a level"), {0.5f, 1.0f}, {0.0f, -70.0f},
                     {1000.0f, 80.0f}, scenes::kTitleFont, Text::Alignment::Center, scenes::kTitleColour);
    SceneObject& manager = runtime.CreateObject("LevelSelectManager");
    LevelSelectManager& select = *manager.Add<LevelSelectManager>();

    SceneObject& levels = runtime.CreateObject("Levels", &canvas);
    scenes::Place(levels, Vec2(0.5f), {0.0f, -30.0f},
                  {kPitch.x * (kColumns - 1) + kCell.x, kPitch.y + kCell.y});
    for (int level = 1; level <= LevelSelectManager::kLevelButtons; ++level) {
        const std::string number = std::to_string(level);
        // Locked tiles are greyer; the lock display does not change a tile's colour, so it is chosen here
        // from the same key.
        const bool playable = Settings::ReadInt(flow::LevelKey(level, "Locked")) == 0;
        Button& button = scenes::PushButton(runtime, &levels, "LevelButton" + number, number);
        SceneObject& object = button.object();
        const int column = (level - 1) % kColumns;
        const int row = (level - 1) / kColumns;
        scenes::LayButton(button, Vec2(0.5f),
                          {kPitch.x * (static_cast<float>(column) - 0.5f * (kColumns - 1)),
                           kPitch.y * (0.5f - static_cast<float>(row))},
                          kCell, playable ? scenes::kPlainColour : kLockedTile);
        // The caption made by PushButton is child 0: the level number, shown only when playable. It
        // covers the tile, so what it carries is laid out on the tile.
        SceneObject& caption = *object.child(0);
        scenes::Fill(caption, Vec4(8.0f, 8.0f, 8.0f, 14.0f));
        scenes::Style(*caption.Get<Text>(), 60, Text::Alignment::Top);
        caption.SetActivated(false);
        SceneObject& slots = runtime.CreateObject("Slots", &caption);
        scenes::Fill(slots);
        for (int star = 1; star <= 3; ++star) {
            scenes::Icon(runtime, slots, "Slot" + std::to_string(star), "star-empty", {0.5f, 0.0f},
                         {kStarPitch * static_cast<float>(star - 2), kStarRow - 8.0f - kStarSize.y * 0.5f},
                         kStarSize);
        }
        const float best = Settings::ReadFloat(flow::LevelKey(level, "MaxCompletedTime"));
        if (best > 0.0f) {
            scenes::LayLabel(scenes::Label(runtime, &caption, "Best", scenes::ClockText(best) + " left"),
                             {0.5f, 0.0f}, {0.0f, -6.0f}, {kCell.x - 16.0f, 26.0f}, 22,
                             Text::Alignment::Center, kDimText);
        }
        SceneObject& lock = runtime.CreateObject("Lock", &object);
        scenes::Place(lock, Vec2(0.5f), {0.0f, 10.0f}, {84.0f, 84.0f});
        Image& padlock = *lock.Add<Image>();
        padlock.SetPicture(UiIcons::Get("padlock"));
        padlock.catchesTaps = false;
        scenes::LayLabel(scenes::Label(runtime, &lock, "Number", number), {0.5f, 0.0f}, {0.0f, -46.0f},
                         {120.0f, 36.0f}, 28, Text::Alignment::Center, kDimText);
        // Star3 is the one star every completed level shows: the leftmost, so stars fill from the left.
        for (int star = 1; star <= 3; ++star) {
            Image& picture = scenes::Icon(
                runtime, object, "Star" + std::to_string(star), "star-filled", {0.5f, 0.0f},
                {kStarPitch * static_cast<float>(2 - star), kStarRow - kStarSize.y * 0.5f}, kStarSize);
            picture.object().SetActivated(false);
        }
        // A level whose file does not read says so on its tile, over the number or the padlock.
        scenes::levels::LevelData data;
        DataError error;
        const bool readable = scenes::levels::LoadLevelData(level, data, error);
        select.Unplayable.push_back(readable ? std::string() : error.Describe());
        if (!readable) {
            scenes::LayLabel(scenes::Label(runtime, &object, "CannotBePlayed", "Cannot be played"),
                             {0.5f, 0.0f}, {0.0f, 20.0f}, {kCell.x - 16.0f, 30.0f}, 22,
                             Text::Alignment::Center, kBrokenText);
        }
        scenes::BindPress<LevelSelectManager>(
            button, select, [level](LevelSelectManager& m) { m.LevelSelectButtonPressed(level); });
        select.LevelButton.emplace_back(object);
    }
    Button& back = scenes::PushButton(runtime, &canvas, "BackButton", "Back");
    scenes::LayButton(back, Vec2(0.0f), Vec2(scenes::kMargin), {200.0f, 72.0f}, scenes::kQuietColour);
    scenes::BindPress<LevelSelectManager>(back, select, [](LevelSelectManager& m) { m.BackButtonPressed(); });
}
