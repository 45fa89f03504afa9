#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/Picture.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/ads/SecondaryAdNetwork.h"

class SecondaryListenerBridge;

// The one advertising manager of a run. It starts both ad networks (found in the service table at scene
// start: PrimaryAdNetwork and SecondaryAdNetwork; a missing one is logged and never used), keeps
// interstitials, banners, app-open and rewarded ads of both loaded, and shows them when the screens ask.
//
// Callers reach it through `instance`, which is null until the manager's object is first active; callers
// must check it. Every public operation is fire-and-forget: it never fails to its caller and never waits.
// The manager's object is kept across scene loads, so its timed sequences (the one-second interstitial
// wait, the app-open permission, the rewarded wait) run on through scene changes. Network answers
// arrive on the main thread during the frame loop's delivery. Not copyable: it owns live ad objects.
class AdsInappManager : public Component {
public:
    // The publisher account whose links PrivacyPolicy and MoreGames open (values 0 to 9).
    enum class Stores {
        HarborLane = 0,
        MapleGrove = 1,
        CedarPoint = 2,
        BrightKite = 3,
        SilverFern = 4,
        OakHollow = 5,
        RiverStone = 6,
        NorthGate = 7,
        BlueHeron = 8,
        SunnyRidge = 9,
    };
    using RewardMethod = std::function<void()>;

    AdsInappManager();
    AdsInappManager(const AdsInappManager&) = delete;
    AdsInappManager& operator=(const AdsInappManager&) = delete;
    ~AdsInappManager() override;

    static Ref<AdsInappManager> instance;

    // Scene data and run-time state, in declaration order.
    std::string primaryAppID;
    std::string primaryBannerID;
    std::string primaryBanner2ID;
    std::string primaryRewardedID;
    std::string primaryAppOpenAdID;
    std::string primaryAppOpenAd2ID;
    std::string primaryInterstitialID1;
    std::string primaryInterstitialID2;
    std::string primaryInterstitialID3;
    bool isInterstitial1Loading = false;
    bool isInterstitial2Loading = false;
    bool isInterstitial3Loading = false;
    bool isLoadingRewarded = false;
    bool isWaitingForRewarded = false;
    bool isWaitingForNoAdAvailable = false;
    std::string secondaryGameId;
    std::string secondaryInterStitialId;
    std::string secondaryRewardedId;
    bool isSecondaryInterstitialLoaded = false;
    bool isSecondaryInterstitialLoading = false;
    bool isSecondaryRewardedLoaded = false;
    bool isSecondaryRewardedLoading = false;
    bool isSecondaryBannerLoaded = false; // declared only: nothing sets or reads it
    Stores selectStore = Stores::HarborLane;
    bool usingRewardedAd = false;
    bool usingBannerAd = true;
    bool isUsingAdaptiveBanner = false;
    BannerPosition selectPrimaryAdPosition = BannerPosition::Top;
    std::int32_t primaryBannerRefreshMultiplier = 0;
    DisplayOrientation appOpenAdOrientation = DisplayOrientation::Landscape;
    std::string sName;
    bool isShowingAd = false;
    bool isShowingAd2 = false;
    bool isBannerShowing = false;
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<BannerView> bannerView2;
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<InterstitialAd> interstitial2;
    std::shared_ptr<InterstitialAd> interstitial3;
    std::shared_ptr<AppOpenAd> appOpenAd;
    std::shared_ptr<AppOpenAd> appOpenAd2;
    std::shared_ptr<RewardedAd> rewardedAd;
    bool showAppOpenAd = true;
    bool isPrimaryInitialized = false;
    bool isSecondaryInitialized = false;
    bool userGrantedReward = false; // raised by a reward; lowered after the same frame's updates
    RewardMethod rewardMethod;      // nothing sets or calls it
    bool isDisplayingAd = false;
    Picture LoadingAd;
    Picture NoAdAvailable;
    // Where set, what draws the picture above when it is first shown and still empty: a start need not
    // pay for full-screen notices it may never show.
    std::function<Picture()> drawLoadingAd;
    std::function<Picture()> drawNoAdAvailable;

    // --- what the screens call ---
    void ShowBanner();
    void HideBanner();
    // Shows an interstitial one second (real time) from now if one is ready, else asks for new loads.
    void ShowInterstitial();
    bool IsInterstitialReady() const;
    void PrivacyPolicy();
    void MoreGames();
    void RateUs();
    void FetchAndCheckRewardedAd(const std::string& rewardID);
    void GetReward();

    // --- queries ---
    bool IsAdAvailableAppOpen() const { return appOpenAd != nullptr; }
    bool IsAdAvailableAppOpen2() const { return appOpenAd2 != nullptr; }
    bool IsRewardedAvailable() const;
    bool isPrimaryRewardedAdAvailable() const;

    // --- network answers (the networks call these on the main thread) ---
    void OnPrimaryAdsInitialized(const AdapterStatusMap& statuses);
    void OnInitializationComplete();
    void OnInitializationFailed(SecondaryInitializationError error, const std::string& message);
    void OnSecondaryAdLoaded(const std::string& placementId);
    void OnSecondaryAdFailedToLoad(const std::string& placementId, SecondaryLoadError error,
                                   const std::string& message);
    void OnSecondaryAdShowFailure(const std::string& placementId, SecondaryShowError error,
                                  const std::string& message);
    void OnSecondaryAdShowStart(const std::string& placementId);
    void OnSecondaryAdShowClick(const std::string& placementId);
    void OnSecondaryAdShowComplete(const std::string& placementId, SecondaryShowCompletionState state);

    void Interstitial1Loaded();
    void Interstitial1FailedToLoad(const AdError& error);
    void HandleOnAdClosed();
    void Interstitial2Loaded();
    void Interstitial2FailedToLoad(const AdError& error);
    void HandleOnAdClosed2();
    void Interstitial3Loaded();
    void Interstitial3FailedToLoad(const AdError& error);
    void HandleOnAdClosed3();
    void PrimaryBannerLoaded();
    void PrimaryBannerFailedToLoad(const AdError& error);
    void PrimaryBanner2Loaded();
    void PrimaryBanner2FailedToLoad(const AdError& error);

    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const AdError& error);
    void HandlePaidEvent(const AdValue& value);
    void HandleAdDidPresentFullScreenContent2();
    void HandleAdDidDismissFullScreenContent2();
    void HandleAdFailedToPresentFullScreenContent2(const AdError& error);
    void HandlePaidEvent2(const AdValue& value);

    void RewardedAdLoaded();
    void RewardedAd1FailedToLoad(const AdError& error);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward(const RewardItem& reward);

    // --- component hooks ---
    void OnCreate() override;
    void OnStart() override;
    void OnLateFrame() override;
    void OnOverlay() override;
    void OnAppPause(bool paused) override;
    // Tells the runtime whether the loading picture covers the game (isDisplayingAd).
    void CoverWithNotice();
    void OnDestroy() override;

private:
    void InitializePrimaryAds();
    void InitializeSecondaryAds();
    void loadSecondaryInterstitialAd();
    void loadSecondaryRewardedAd();
    void RequestPrimaryInterstitial();
    void RequestPrimaryInterstitial2();
    void RequestPrimaryInterstitial3();
    void RequestPrimaryBanner();
    void RequestPrimaryBanner2();
    void RequestAppOpenAd();
    void RequestAppOpenAd2();
    void ShowAdIfAvailable();
    void CheckPrimaryRewarded();
    void RequestPrimaryRewardedAd();
    void ChecSecondaryRewardedORWait(const std::string& rewardID);
    void ShowRewardedAd(const std::string& s);

    Sequence ShowingInterstitial();
    Sequence PermitAppOpenAdShow();
    Sequence Wait5SecondsForRewardedAd(std::string s);

    // A handler that reaches this manager only while it lives.
    template <class... Args> std::function<void(Args...)> Bind(void (AdsInappManager::*method)(Args...));
    // The three primary interstitial slots (0 to 2 for slots 1 to 3) share one path; the named requests
    // and handlers above pass their slot on.
    void RequestInterstitialSlot(std::size_t slot);
    void InterstitialSlotLoaded(std::size_t slot);
    void InterstitialSlotFailedToLoad(std::size_t slot);
    void InterstitialSlotClosed(std::size_t slot);
    std::shared_ptr<BannerView> MakeBanner(const std::string& unitId,
                                           void (AdsInappManager::*failed)(const AdError&),
                                           void (AdsInappManager::*loaded)());
    void DrawFullScreen(Picture& picture, std::function<Picture()>& draw);

    std::shared_ptr<SecondaryListenerBridge> m_secondaryListener;
};
