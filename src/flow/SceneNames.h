#pragma once

// The scenes of the build and their fixed build order. Loads by index rely on 0, 1, 2, 4 and 5; the
// others are only ever loaded by name, so their indices are free.
namespace flow {

inline constexpr const char* kSplash = "Splash";
inline constexpr const char* kMenuLoading = "MenuLoading";
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kLevelSelections = "LevelSelections";
inline constexpr const char* kGameLoading = "GameLoading";
inline constexpr const char* kGameplay = "Gameplay";
inline constexpr const char* kLevelCompleted = "levelCompleted";
inline constexpr const char* kLevelFailed = "levelFailed";
inline constexpr const char* kQuitScene = "QuitScene";

inline constexpr int kSplashIndex = 0;
inline constexpr int kMenuLoadingIndex = 1;
inline constexpr int kMainMenuIndex = 2;
inline constexpr int kLevelSelectionsIndex = 3;
inline constexpr int kGameLoadingIndex = 4;
inline constexpr int kGameplayIndex = 5;
inline constexpr int kLevelCompletedIndex = 6;
inline constexpr int kLevelFailedIndex = 7;
inline constexpr int kQuitSceneIndex = 8;

} // namespace flow
