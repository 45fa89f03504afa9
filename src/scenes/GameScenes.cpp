/*
 * Ties each scene's name and build index to the function that builds it. The short overload only
 * picks this build's splash screen and hands over to the full one, which does the registering.
 */
#include "scenes/GameScenes.h"

#include "flow/SceneNames.h"
#include "platform/Runtime.h"

void RegisterGameScenes(Runtime& runtime) {
    RegisterGameScenes(runtime, SplashScreenOfThisBuild());
}

void RegisterGameScenes(Runtime& runtime, SplashScreen splash) {
    // The splash builder needs a second argument, so a lambda supplies it. It captures `splash` by
    // value, because it can run after this function has returned.
    runtime.RegisterScene(flow::kSplash, flow::kSplashIndex,
                          [splash](Runtime& r) { BuildSplashScene(r, splash); });
    runtime.RegisterScene(flow::kMenuLoading, flow::kMenuLoadingIndex, BuildMenuLoadingScene);
    runtime.RegisterScene(flow::kMainMenu, flow::kMainMenuIndex, BuildMainMenuScene);
    runtime.RegisterScene(flow::kLevelSelections, flow::kLevelSelectionsIndex, BuildLevelSelectionsScene);
    runtime.RegisterScene(flow::kGameLoading, flow::kGameLoadingIndex, BuildGameLoadingScene);
    runtime.RegisterScene(flow::kGameplay, flow::kGameplayIndex, BuildGameplayScene);
    runtime.RegisterScene(flow::kLevelCompleted, flow::kLevelCompletedIndex, BuildLevelCompletedScene);
    runtime.RegisterScene(flow::kLevelFailed, flow::kLevelFailedIndex, BuildLevelFailedScene);
    runtime.RegisterScene(flow::kQuitScene, flow::kQuitSceneIndex, BuildQuitScene);
}
