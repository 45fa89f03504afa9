#include "flow/FailedManager.h"
#include "platform/Runtime.h"
#include "platform/ui/Canvas.h"
#include "scenes/FlowWidgets.h"
#include "scenes/GameScenes.h"

// The failed screen: replay, main-menu and more-games buttons under "Canvas".
void BuildLevelFailedScene(Runtime& runtime) {
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    SceneObject& canvas = runtime.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    scenes::Label(runtime, &canvas, "Title", "Level failed");
    FailedManager& manager = *runtime.CreateObject("FailedManager").AddComponent<FailedManager>();
    scenes::BindPress<FailedManager>(scenes::PushButton(runtime, &canvas, "ReplayButton", "Replay"), manager,
                                     [](FailedManager& m) { m.ReplayButtonPressed(); });
    scenes::BindPress<FailedManager>(scenes::PushButton(runtime, &canvas, "MainMenuButton", "Main menu"),
                                     manager, [](FailedManager& m) { m.MainMenuButtonPressed(); });
    scenes::BindPress<FailedManager>(scenes::PushButton(runtime, &canvas, "MoreGamesButton", "More games"),
                                     manager, [](FailedManager& m) { m.MoreGamesButtonPressed(); });
}
