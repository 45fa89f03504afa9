#pragma once

#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

// An app-open ad of the primary network: it exists only once loaded (PrimaryAdNetwork::LoadAppOpenAd
// hands it over), has no expiry, and is shown at most once. Events, main thread, raised during the
// network's frame delivery after Show():
//   OnAdDidPresentFullScreenContent        the ad is on screen
//   OnAdFullScreenContentFailed            it could not be shown; nothing more follows
//   OnAdDidDismissFullScreenContent        the player closed it
//   OnAdPaid                               the network valued the impression
// After Destroy() nothing more is raised and the ad is off the screen.
class AppOpenAd {
public:
    virtual ~AppOpenAd() = default;

    virtual const std::string& unitId() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    AdEvent<> OnAdDidPresentFullScreenContent;
    AdEvent<const AdError&> OnAdFullScreenContentFailed;
    AdEvent<> OnAdDidDismissFullScreenContent;
    AdEvent<const AdValue&> OnAdPaid;
};
