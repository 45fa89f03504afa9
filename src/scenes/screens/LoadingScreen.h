#pragma once

#include <string>

class Runtime;
class SceneObject;

namespace scenes {

// What the two loading scenes show on `canvas` while they wait: the game's title, `heading` (the level
// about to be played, or nothing), "Loading...", the progress bar "Canvas/Progress" (its picture
// "Progress/Fill") and the share done under it ("Canvas/Percent"), driven by a LoadingBar that fills over
// `seconds`, the scene's wait.
void BuildLoadingScreen(Runtime& runtime, SceneObject& canvas, const std::string& heading, float seconds);

} // namespace scenes
