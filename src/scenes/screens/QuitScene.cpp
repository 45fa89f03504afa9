#include "outreach/QuitManager.h"
#include "platform/Runtime.h"
#include "scenes/GameScenes.h"

// The last scene of a run: its one component ends the application at its start.
void BuildQuitScene(Runtime& runtime) {
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    runtime.CreateObject("QuitManager").Add<QuitManager>();
}
