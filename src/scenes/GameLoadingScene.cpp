#include <string>

#include "flow/GameLoadingManager.h"
#include "flow/LevelKeys.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "scenes/GameScenes.h"
#include "scenes/screens/LoadingScreen.h"

void BuildGameLoadingScene(Runtime& runtime) {
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    SceneObject& canvas = runtime.CreateObject("Canvas");
    // The level about to be played, as the level manager will read it; a damaged number names none.
    const int level = Settings::ReadInt("CurrentLevel");
    const std::string heading =
        level >= 1 && level <= flow::kLevelCount ? "Level " + std::to_string(level) : "";
    scenes::BuildLoadingScreen(runtime, canvas, heading, GameLoadingManager::kLoadingSeconds);
    runtime.CreateObject("GameLoadingManager").Add<GameLoadingManager>();
}
