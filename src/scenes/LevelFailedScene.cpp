#include <string>

#include "flow/FailReason.h"
#include "flow/FailedManager.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/ui/Canvas.h"
#include "scenes/FlowWidgets.h"
#include "scenes/GameScenes.h"

// The failed screen under "Canvas": the title, why the level was lost ("Reason", from the reason the
// level manager stored), and replay, main-menu and more-games buttons. Trying again is the big button in
// the middle; the other two share the row below it.
void BuildLevelFailedScene(Runtime& runtime) {
    using scenes::LayButton;
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    SceneObject& canvas = runtime.CreateObject("Canvas");
    canvas.Add<Canvas>();
    scenes::Backdrop(canvas, scenes::kScreenColour);
    scenes::LayLabel(scenes::Label(runtime, &canvas, "Title", "Level failed"), Vec2(0.5f), {0.0f, 200.0f},
                     {1000.0f, 100.0f}, 72, Text::Alignment::Center, Vec4(1.0f, 0.45f, 0.4f, 1.0f));
    const FailReason reason = flow::FailReasonFrom(Settings::ReadInt(flow::kFailReasonKey));
    scenes::LayLabel(scenes::Label(runtime, &canvas, "Reason", std::string(flow::FailReasonText(reason))),
                     Vec2(0.5f), {0.0f, 105.0f}, {1000.0f, 60.0f}, 40);
    FailedManager& manager = *runtime.CreateObject("FailedManager").Add<FailedManager>();
    scenes::BindPress<FailedManager>(LayButton(scenes::PushButton(runtime, &canvas, "ReplayButton", "Replay"),
                                               Vec2(0.5f), {0.0f, -20.0f}, {360.0f, 100.0f},
                                               scenes::kGoColour, scenes::kHeadingFont),
                                     manager, [](FailedManager& m) { m.ReplayButtonPressed(); });
    scenes::BindPress<FailedManager>(
        LayButton(scenes::PushButton(runtime, &canvas, "MainMenuButton", "Main menu"), Vec2(0.5f),
                  {-190.0f, -160.0f}, {300.0f, 84.0f}, scenes::kQuietColour),
        manager, [](FailedManager& m) { m.MainMenuButtonPressed(); });
    scenes::BindPress<FailedManager>(
        LayButton(scenes::PushButton(runtime, &canvas, "MoreGamesButton", "More games"), Vec2(0.5f),
                  {190.0f, -160.0f}, {300.0f, 84.0f}, scenes::kPlainColour),
        manager, [](FailedManager& m) { m.MoreGamesButtonPressed(); });
}
