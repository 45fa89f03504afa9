/*
 * Starts one timed sequence at scene start that loads the main menu by index.
 */
#include "flow/MenuGoLoading.h"

#include "flow/SceneNames.h"
#include "platform/Runtime.h"

void MenuGoLoading::OnStart() {
    StartSequence(WaitForLoading());
}

Sequence MenuGoLoading::WaitForLoading() {
    co_await Wait(kLoadingSeconds);
    Scenes::Load(flow::kMainMenuIndex);
}
