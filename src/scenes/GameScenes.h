#pragma once

#include "scenes/screens/SplashScreen.h"

class Runtime;

// Registers every scene of the game with its name and build index. The first frame after
// runtime.OpenScene(flow::kSplashIndex) starts the game.
// The splash scene carries the first screen of this build (SplashScreenOfThisBuild) unless told otherwise.
void RegisterGameScenes(Runtime& runtime);
void RegisterGameScenes(Runtime& runtime, SplashScreen splash);

// One builder per scene, each in a file of its own.
void BuildSplashScene(Runtime& runtime);
void BuildSplashScene(Runtime& runtime, SplashScreen screen);
void BuildMenuLoadingScene(Runtime& runtime);
void BuildMainMenuScene(Runtime& runtime);
void BuildLevelSelectionsScene(Runtime& runtime);
void BuildGameLoadingScene(Runtime& runtime);
void BuildGameplayScene(Runtime& runtime);
void BuildLevelCompletedScene(Runtime& runtime);
void BuildLevelFailedScene(Runtime& runtime);
void BuildQuitScene(Runtime& runtime);
