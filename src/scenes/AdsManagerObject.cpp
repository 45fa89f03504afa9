/*
 * Creates the object that carries the ads component and fills in its settings: ids, store, banner
 * choices and the functions that paint its notices. It only assigns fields and starts no ad
 * itself.
 */
#include "scenes/services/AdsManagerObject.h"

#include "outreach/AdsInappManager.h"
#include "platform/Runtime.h"
#include "scenes/art/AdPictures.h"

SceneObject& CreateAdsManager(Runtime& runtime) {
    SceneObject& object = runtime.CreateObject("AdsInappManager");
    AdsInappManager* ads = object.Add<AdsInappManager>();
    // Ids of our offline networks; the --ads configuration addresses units and placements by these.
    ads->primaryAppID = "offline-app-1";
    ads->primaryBannerID = "banner-1";
    ads->primaryBanner2ID = "banner-2";
    ads->primaryRewardedID = "rewarded-1";
    ads->primaryAppOpenAdID = "app-open-1";
    ads->primaryAppOpenAd2ID = "app-open-2";
    ads->primaryInterstitialID1 = "interstitial-1";
    ads->primaryInterstitialID2 = "interstitial-2";
    ads->primaryInterstitialID3 = "interstitial-3";
    ads->secondaryGameId = "offline-game-1";
    // These two ids lack the numbered form of the others, so a configuration must spell them
    // exactly so.
    ads->secondaryInterStitialId = "video";
    ads->secondaryRewardedId = "rewardedVideo";
    ads->selectStore = AdsInappManager::Stores::HarborLane;
    ads->usingRewardedAd = false;
    ads->usingBannerAd = true;
    ads->isUsingAdaptiveBanner = false;
    ads->selectPrimaryAdPosition = BannerPosition::Top;
    // Only the functions' addresses are stored, so no picture is painted while the object is
    // built.
    ads->drawLoadingAd = &AdPictures::LoadingAd;
    ads->drawNoAdAvailable = &AdPictures::NoAdAvailable;
    return object;
}
