#pragma once

#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

// A rewarded full-screen ad of the primary network, made by PrimaryAdNetwork::CreateRewarded. The same
// life as an InterstitialAd: load once, show at most once, Destroy() when done. Events, main thread,
// raised during the network's frame delivery:
//   OnAdLoaded / OnAdFailedToLoad   the load's answer
//   OnUserEarnedReward              the player watched long enough; raised before OnAdClosed
//   OnAdClosed                      the shown ad was closed (with or without a reward before it)
class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    virtual const std::string& unitId() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    AdEvent<const RewardItem&> OnUserEarnedReward;
    AdEvent<> OnAdClosed;
};
