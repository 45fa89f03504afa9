#pragma once

#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

// A full-screen ad of the primary network, made by PrimaryAdNetwork::CreateInterstitial for one unit id.
// Its owner loads it once, shows it at most once, and destroys it through Destroy() when done with it.
// Events are raised on the main thread during the network's frame delivery, never inside LoadAd or Show:
//   OnAdLoaded          the load succeeded; IsLoaded() is true from now until it is shown or destroyed
//   OnAdFailedToLoad    the load failed; the object stays not loaded for good
//   OnAdClosed          the shown ad was closed by the player
// After Destroy() nothing more is raised and the ad is off the screen.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    virtual const std::string& unitId() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    AdEvent<> OnAdClosed;
};
