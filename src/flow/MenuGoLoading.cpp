#include "flow/MenuGoLoading.h"

#include "platform/Runtime.h"
#include "scenes/SceneNames.h"

namespace {
constexpr float kLoadingSeconds = 2.0f;
}

void MenuGoLoading::OnStart() {
    StartSequence(WaitForLoading());
}

Sequence MenuGoLoading::WaitForLoading() {
    co_await Wait(kLoadingSeconds);
    Scenes::Load(scenes::kMainMenuIndex);
}
