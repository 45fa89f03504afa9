#pragma once

#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

// A banner of the primary network at a fixed size and position, made by PrimaryAdNetwork::CreateBanner.
// A banner is visible as soon as it has loaded, unless Hide() was called (before or after the load) and
// no Show() since. Events are raised on the main thread during the network's frame delivery:
//   OnBannerAdLoaded          the load succeeded (the banner is now on screen unless hidden)
//   OnBannerAdLoadFailed      the load failed; nothing is shown
// After Destroy() nothing more is raised and the banner is off the screen for good.
class BannerView {
public:
    virtual ~BannerView() = default;

    virtual const std::string& unitId() const = 0;
    virtual BannerSize size() const = 0;
    virtual BannerPosition position() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;

    AdEvent<> OnBannerAdLoaded;
    AdEvent<const AdError&> OnBannerAdLoadFailed;
};
