#include <string>

#include "flow/LevelSelectManager.h"
#include "platform/Runtime.h"
#include "scenes/FlowWidgets.h"
#include "scenes/GameScenes.h"

// Ten level buttons "Canvas/Levels/LevelButton<N>", each with the level number as child 0 (shown when
// playable), a padlock "Lock" (shown until the lock display opens it) and the stars "Star1" to "Star3"
// (hidden until the star refresh shows them); a back button.
void BuildLevelSelectionsScene(Runtime& runtime) {
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    SceneObject& canvas = runtime.CreateObject("Canvas");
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
        scenes::Label(runtime, &object, "Lock", "locked");
        for (int star = 1; star <= 3; ++star) {
            scenes::Label(runtime, &object, "Star" + std::to_string(star), "*").object().SetActive(false);
        }
        scenes::BindPress<LevelSelectManager>(button, select,
                                              [level](LevelSelectManager& m) { m.LevelSelectButtonPressed(level); });
        select.LevelButton.emplace_back(object);
    }
    Button& back = scenes::PushButton(runtime, &canvas, "BackButton", "Back");
    scenes::BindPress<LevelSelectManager>(back, select, [](LevelSelectManager& m) { m.BackButtonPressed(); });
}
