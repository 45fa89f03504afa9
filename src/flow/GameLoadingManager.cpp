#include "flow/GameLoadingManager.h"

#include "flow/SceneNames.h"
#include "outreach/AdsInappManager.h"
#include "platform/Runtime.h"
#include "platform/Time.h"

void GameLoadingManager::OnStart() {
    Time::SetScale(1.0f);
    StartSequence(WaitForLoading());
}

Sequence GameLoadingManager::WaitForLoading() {
    co_await Wait(kBeforeAdSeconds);
    // The manager normally exists from the first scene on; a run without one must still reach the level.
    if (AdsInappManager::instance) {
        AdsInappManager::instance->ShowInterstitial();
    }
    co_await Wait(kAfterAdSeconds);
    Scenes::Load(flow::kGameplayIndex);
}
