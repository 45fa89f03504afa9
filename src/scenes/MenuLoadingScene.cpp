#include "flow/MenuGoLoading.h"
#include "platform/Runtime.h"
#include "platform/ui/Text.h"
#include "scenes/GameScenes.h"

void BuildMenuLoadingScene(Runtime& runtime) {
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    SceneObject& canvas = runtime.CreateObject("Canvas");
    runtime.CreateObject("Loading", &canvas).AddComponent<Text>()->text = "Loading...";
    runtime.CreateObject("MenuGoLoading").AddComponent<MenuGoLoading>();
}
