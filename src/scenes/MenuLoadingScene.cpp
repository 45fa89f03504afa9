/*
 * Builds the loading scene, with the bar's duration taken from MenuGoLoading's own constant so
 * that the two share one number.
 */
#include "flow/MenuGoLoading.h"
#include "platform/Runtime.h"
#include "scenes/GameScenes.h"
#include "scenes/screens/LoadingScreen.h"

void BuildMenuLoadingScene(Runtime& runtime) {
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    SceneObject& canvas = runtime.CreateObject("Canvas");
    scenes::BuildLoadingScreen(runtime, canvas, "", MenuGoLoading::kLoadingSeconds);
    runtime.CreateObject("MenuGoLoading").Add<MenuGoLoading>();
}
