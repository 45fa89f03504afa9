#include <string>

#include "flow/LevelSelectManager.h"
#include "platform/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scenes/FlowWidgets.h"
#include "scenes/GameScenes.h"

namespace {

const Vec4 kPadlock{0.35f, 0.35f, 0.4f, 1.0f};
const Vec4 kStar{1.0f, 0.82f, 0.1f, 1.0f};

// The grid of level buttons: five columns, two rows, in the middle below the title.
constexpr int kColumns = 5;
const Vec2 kCell{180.0f, 170.0f};
const Vec2 kPitch{210.0f, 190.0f};

} // namespace

// Ten level buttons "Canvas/Levels/LevelButton<N>", each with the level number as child 0 (shown when
// playable), a padlock "Lock" (shown until the lock display opens it) and the stars "Star1" to "Star3"
// (hidden until the star refresh shows them); a back button.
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
        Button& button = scenes::PushButton(runtime, &levels, "LevelButton" + number, "Level " + number);
        SceneObject& object = button.object();
        const int column = (level - 1) % kColumns;
        const int row = (level - 1) / kColumns;
        scenes::LayButton(button, Vec2(0.5f),
                          {kPitch.x * (static_cast<float>(column) - 0.5f * (kColumns - 1)),
                           kPitch.y * (0.5f - static_cast<float>(row))},
                          kCell, scenes::kPlainColour);
        // The caption made by PushButton is child 0: the level number, shown only when playable.
        scenes::Place(*object.child(0), {0.5f, 1.0f}, {0.0f, -14.0f}, {kCell.x - 16.0f, 48.0f});
        object.child(0)->SetActivated(false);
        SceneObject& lock = runtime.CreateObject("Lock", &object);
        lock.Add<Image>()->color = kPadlock;
        scenes::Place(lock, Vec2(0.5f), {0.0f, 8.0f}, {64.0f, 64.0f});
        for (int star = 1; star <= 3; ++star) {
            SceneObject& picture = runtime.CreateObject("Star" + std::to_string(star), &object);
            picture.Add<Image>()->color = kStar;
            scenes::Place(picture, {0.5f, 0.0f}, {48.0f * static_cast<float>(star - 2), 16.0f},
                          {36.0f, 36.0f});
            picture.SetActivated(false);
        }
        scenes::BindPress<LevelSelectManager>(
            button, select, [level](LevelSelectManager& m) { m.LevelSelectButtonPressed(level); });
        select.LevelButton.emplace_back(object);
    }
    Button& back = scenes::PushButton(runtime, &canvas, "BackButton", "Back");
    scenes::LayButton(back, Vec2(0.0f), Vec2(scenes::kMargin), {200.0f, 72.0f}, scenes::kQuietColour);
    scenes::BindPress<LevelSelectManager>(back, select, [](LevelSelectManager& m) { m.BackButtonPressed(); });
}
