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

} // namespace

// Ten level buttons "Canvas/Levels/LevelButton<N>", each with the level number as child 0 (shown when
// playable), a padlock "Lock" (shown until the lock display opens it) and the stars "Star1" to "Star3"
// (hidden until the star refresh shows them); a back button.
void BuildLevelSelectionsScene(Runtime& runtime) {
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    SceneObject& canvas = runtime.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    scenes::Label(runtime, &canvas, "Title", "Choose a level");
    SceneObject& manager = runtime.CreateObject("LevelSelectManager");
    LevelSelectManager& select = *manager.AddComponent<LevelSelectManager>();

    SceneObject& levels = runtime.CreateObject("Levels", &canvas);
    for (int level = 1; level <= LevelSelectManager::kLevelButtons; ++level) {
        const std::string number = std::to_string(level);
        Button& button = scenes::PushButton(runtime, &levels, "LevelButton" + number, "Level " + number);
        SceneObject& object = button.object();
        // The caption made by PushButton is child 0: the level number, shown only when playable.
        object.child(0)->SetActive(false);
        runtime.CreateObject("Lock", &object).AddComponent<Image>()->color = kPadlock;
        for (int star = 1; star <= 3; ++star) {
            SceneObject& picture = runtime.CreateObject("Star" + std::to_string(star), &object);
            picture.AddComponent<Image>()->color = kStar;
            picture.SetActive(false);
        }
        scenes::BindPress<LevelSelectManager>(
            button, select, [level](LevelSelectManager& m) { m.LevelSelectButtonPressed(level); });
        select.LevelButton.emplace_back(object);
    }
    Button& back = scenes::PushButton(runtime, &canvas, "BackButton", "Back");
    scenes::BindPress<LevelSelectManager>(back, select, [](LevelSelectManager& m) { m.BackButtonPressed(); });
}
