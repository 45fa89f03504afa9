#include "flow/CompleteManager.h"
#include "platform/Runtime.h"
#include "platform/ui/Canvas.h"
#include "scenes/FlowWidgets.h"
#include "scenes/GameScenes.h"

// The completed screen: next, replay and main-menu buttons under "Canvas". The way on is the big button
// in the middle; the other two share the row below it.
void BuildLevelCompletedScene(Runtime& runtime) {
    using scenes::LayButton;
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    SceneObject& canvas = runtime.CreateObject("Canvas");
    canvas.Add<Canvas>();
    scenes::Backdrop(canvas, scenes::kScreenColour);
    scenes::LayLabel(scenes::Label(runtime, &canvas, "Title", "Level complete!"), Vec2(0.5f), {0.0f, 170.0f},
                     {1000.0f, 100.0f}, 72, Text::Alignment::Center, scenes::kTitleColour);
    CompleteManager& manager = *runtime.CreateObject("CompleteManager").Add<CompleteManager>();
    scenes::BindPress<CompleteManager>(LayButton(scenes::PushButton(runtime, &canvas, "NextButton", "Next"),
                                                 Vec2(0.5f), {0.0f, 10.0f}, {360.0f, 100.0f},
                                                 scenes::kGoColour, scenes::kHeadingFont),
                                       manager, [](CompleteManager& m) { m.NextButtonPressed(); });
    scenes::BindPress<CompleteManager>(
        LayButton(scenes::PushButton(runtime, &canvas, "ReplayButton", "Replay"), Vec2(0.5f),
                  {-190.0f, -130.0f}, {300.0f, 84.0f}, scenes::kPlainColour),
        manager, [](CompleteManager& m) { m.ReplayButtonPressed(); });
    scenes::BindPress<CompleteManager>(
        LayButton(scenes::PushButton(runtime, &canvas, "MainMenuButton", "Main menu"), Vec2(0.5f),
                  {190.0f, -130.0f}, {300.0f, 84.0f}, scenes::kQuietColour),
        manager, [](CompleteManager& m) { m.MainMenuButtonPressed(); });
}
