#include "scenes/GameScenes.h"

#include "platform/Runtime.h"
#include "scenes/SceneNames.h"

void RegisterGameScenes(Runtime& runtime) {
    RegisterGameScenes(runtime, SplashScreenOfThisBuild());
}

void RegisterGameScenes(Runtime& runtime, SplashScreen splash) {
    runtime.RegisterScene(scenes::kSplash, scenes::kSplashIndex,
                          [splash](Runtime& r) { BuildSplashScene(r, splash); });
    runtime.RegisterScene(scenes::kMenuLoading, scenes::kMenuLoadingIndex, BuildMenuLoadingScene);
    runtime.RegisterScene(scenes::kMainMenu, scenes::kMainMenuIndex, BuildMainMenuScene);
    runtime.RegisterScene(scenes::kLevelSelections, scenes::kLevelSelectionsIndex, BuildLevelSelectionsScene);
    runtime.RegisterScene(scenes::kGameLoading, scenes::kGameLoadingIndex, BuildGameLoadingScene);
    runtime.RegisterScene(scenes::kGameplay, scenes::kGameplayIndex, BuildGameplayScene);
    runtime.RegisterScene(scenes::kLevelCompleted, scenes::kLevelCompletedIndex, BuildLevelCompletedScene);
    runtime.RegisterScene(scenes::kLevelFailed, scenes::kLevelFailedIndex, BuildLevelFailedScene);
    runtime.RegisterScene(scenes::kQuitScene, scenes::kQuitSceneIndex, BuildQuitScene);
}
