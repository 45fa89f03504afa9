#include "flow/GameLoadingManager.h"
#include "platform/Runtime.h"
#include "platform/ui/Text.h"
#include "scenes/GameScenes.h"

void BuildGameLoadingScene(Runtime& runtime) {
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    SceneObject& canvas = runtime.CreateObject("Canvas");
    runtime.CreateObject("Loading", &canvas).AddComponent<Text>()->text = "Loading...";
    runtime.CreateObject("GameLoadingManager").AddComponent<GameLoadingManager>();
}
