#pragma once

#include "outreach/AdsInappManager.h"

// The calls every screen of the flow makes into the advertising manager. Each does nothing when the
// manager is missing (a scene opened on its own in a test or a tool), so no screen depends on the order in
// which the managers were made. The audio calls are in audio/AudioCalls.h.
namespace flow {

inline void RequestInterstitial() {
    if (AdsInappManager::instance) {
        AdsInappManager::instance->ShowInterstitial();
    }
}

inline void RequestBanner() {
    if (AdsInappManager::instance) {
        AdsInappManager::instance->ShowBanner();
    }
}

} // namespace flow
