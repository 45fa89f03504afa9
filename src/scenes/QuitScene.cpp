#include "platform/Runtime.h"
#include "scenes/GameScenes.h"

// Placeholder until this scene's components land: a camera root so the scene is not empty.
void BuildQuitScene(Runtime& runtime) {
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
}
