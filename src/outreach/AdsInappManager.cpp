#include "outreach/AdsInappManager.h"

#include "platform/Log.h"

Ref<AdsInappManager> AdsInappManager::instance;

void AdsInappManager::ShowInterstitial() {
    Log::Info("ShowInterstitial: no ad networks are set up yet");
}
