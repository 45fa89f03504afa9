#include "flow/CompleteManager.h"
#include "platform/Runtime.h"
#include "platform/ui/Canvas.h"
#include "scenes/FlowWidgets.h"
#include "scenes/GameScenes.h"

// The completed screen: next, replay and main-menu buttons under "Canvas".
void BuildLevelCompletedScene(Runtime& runtime) {
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    SceneObject& canvas = runtime.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    scenes::Label(runtime, &canvas, "Title", "Level complete!");
    CompleteManager& manager = *runtime.CreateObject("CompleteManager").AddComponent<CompleteManager>();
    scenes::BindPress<CompleteManager>(scenes::PushButton(runtime, &canvas, "NextButton", "Next"), manager,
                                       [](CompleteManager& m) { m.NextButtonPressed(); });
    scenes::BindPress<CompleteManager>(scenes::PushButton(runtime, &canvas, "ReplayButton", "Replay"),
                                       manager, [](CompleteManager& m) { m.ReplayButtonPressed(); });
    scenes::BindPress<CompleteManager>(scenes::PushButton(runtime, &canvas, "MainMenuButton", "Main menu"),
                                       manager, [](CompleteManager& m) { m.MainMenuButtonPressed(); });
}
