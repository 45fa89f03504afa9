#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Application.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"

// The primary ad network (banner, interstitial, rewarded and app-open formats), installed in the service
// table. Main thread only. Every answer (the initialisation callback, app-open load callbacks, the events
// of the ad objects) is delivered on the main thread during the network's frame delivery
// (FrameSystem::BeginFrame of the backend), never from inside the call that asked for it, so a caller may
// change its state freely after each call and before the answer.
//
// Objects made here are shared with the network while it has something to deliver to them; the caller
// owns them and ends them with Destroy(). Dropping an object without Destroy() is allowed: it simply
// receives nothing more.
class PrimaryAdNetwork {
public:
    using InitializationCallback = std::function<void(const AdapterStatusMap&)>;
    // Exactly one of the two is set: the loaded ad, or the load error.
    using AppOpenLoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;

    virtual ~PrimaryAdNetwork() = default;

    // Starts the network; `onComplete` is called once with the status of every adapter.
    virtual void Initialize(InitializationCallback onComplete) = 0;

    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                                     BannerPosition position) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;
    virtual void LoadAppOpenAd(const std::string& unitId, DisplayOrientation orientation,
                               const AdRequest& request, AppOpenLoadCallback onLoaded) = 0;

    // The adaptive banner size anchored for `orientation` at `width` pixels.
    virtual BannerSize AnchoredAdaptiveBannerSize(DisplayOrientation orientation, int width) const = 0;

    // One of this network's full-screen ads (interstitial, rewarded, app-open) is over the game now.
    virtual bool FullScreenAdShowing() const = 0;
};
