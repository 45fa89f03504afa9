#pragma once

#include <memory>

#include "engine/ads/OfflineAdConfig.h"
#include "engine/ads/OfflineAdDisplay.h"
#include "platform/FrameSystem.h"
#include "platform/ads/PrimaryAdNetwork.h"

// The primary ad network offline: every load answers after its unit's latency (real time), filled or not
// by the unit's fill share; shown ads are cards on the shared OfflineAdDisplay. Add it as a frame system
// after the display: its BeginFrame delivers every due answer. Ad objects may outlive the network; they
// then receive nothing more.
class OfflinePrimaryAdNetwork : public PrimaryAdNetwork, public FrameSystem {
public:
    OfflinePrimaryAdNetwork(OfflineAdConfig config, std::shared_ptr<OfflineAdDisplay> display);
    ~OfflinePrimaryAdNetwork() override;

    void Initialize(InitializationCallback onComplete) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                             BannerPosition position) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;
    void LoadAppOpenAd(const std::string& unitId, DisplayOrientation orientation, const AdRequest& request,
                       AppOpenLoadCallback onLoaded) override;
    BannerSize AnchoredAdaptiveBannerSize(DisplayOrientation orientation, int width) const override;
    bool FullScreenAdShowing() const override;

    void BeginFrame(double realTime) override;

    const std::shared_ptr<OfflineAdDisplay>& display() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};
