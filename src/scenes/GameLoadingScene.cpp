#include "flow/GameLoadingManager.h"
#include "platform/Runtime.h"
#include "platform/ui/Text.h"
#include "scenes/FlowWidgets.h"
#include "scenes/GameScenes.h"

void BuildGameLoadingScene(Runtime& runtime) {
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    SceneObject& canvas = runtime.CreateObject("Canvas");
    scenes::ScreenCanvas(canvas);
    scenes::Backdrop(canvas, scenes::kScreenColour);
    Text& loading = *runtime.CreateObject("Loading", &canvas).Add<Text>();
    loading.text = "Loading...";
    scenes::LayLabel(loading, Vec2(0.5f), Vec2(0.0f), {800.0f, 100.0f}, scenes::kHeadingFont);
    runtime.CreateObject("GameLoadingManager").Add<GameLoadingManager>();
}
