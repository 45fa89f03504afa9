/*
 * Runs the game's adverts from two networks: start-up initialises both, their answers set loaded
 * and loading flags, and the show calls pick whatever is ready. Interstitials fall through three
 * primary slots beside one secondary placement, banners and app-open ads have a second unit to
 * fall back on, and a rewarded request may wait for a load. Primary callbacks hold the manager
 * weakly, so late answers are dropped. Shared flags tie the kinds together: isDisplayingAd drives
 * the loading notice, showAppOpenAd holds app-open ads back around other ads, and
 * userGrantedReward lasts until the next late frame.
 */
#include "outreach/AdsInappManager.h"

#include <array>

#include "outreach/PublisherLinks.h"
#include "platform/Log.h"
#include "platform/Overlay.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/ads/PrimaryAdNetwork.h"

// Filled by the first manager's OnCreate, which also uses it to recognise a duplicate.
Ref<AdsInappManager> AdsInappManager::instance;

// The manager as the secondary network's listener. Owned by the manager, so it never outlives it; the
// network holds it weakly and drops answers once the manager has gone.
class SecondaryListenerBridge : public SecondaryInitializationListener,
                                public SecondaryLoadListener,
                                public SecondaryShowListener {
public:
    explicit SecondaryListenerBridge(AdsInappManager& manager) : m_manager(manager) {}

    void OnInitializationComplete() override { m_manager.OnInitializationComplete(); }
    void OnInitializationFailed(SecondaryInitializationError error, const std::string& message) override {
        m_manager.OnInitializationFailed(error, message);
    }
    void OnSecondaryAdLoaded(const std::string& placementId) override {
        m_manager.OnSecondaryAdLoaded(placementId);
    }
    void OnSecondaryAdFailedToLoad(const std::string& placementId, SecondaryLoadError error,
                                   const std::string& message) override {
        m_manager.OnSecondaryAdFailedToLoad(placementId, error, message);
    }
    void OnSecondaryAdShowFailure(const std::string& placementId, SecondaryShowError error,
                                  const std::string& message) override {
        m_manager.OnSecondaryAdShowFailure(placementId, error, message);
    }
    void OnSecondaryAdShowStart(const std::string& placementId) override {
        m_manager.OnSecondaryAdShowStart(placementId);
    }
    void OnSecondaryAdShowClick(const std::string& placementId) override {
        m_manager.OnSecondaryAdShowClick(placementId);
    }
    void OnSecondaryAdShowComplete(const std::string& placementId,
                                   SecondaryShowCompletionState state) override {
        m_manager.OnSecondaryAdShowComplete(placementId, state);
    }

private:
    AdsInappManager& m_manager;
};

namespace {

// Looked up at each use and null when no such network is installed, so callers test the result
// before using it.
PrimaryAdNetwork* Primary() {
    return Services::Get<PrimaryAdNetwork>();
}
SecondaryAdNetwork* Secondary() {
    return Services::Get<SecondaryAdNetwork>();
}

// An empty slot counts as not loaded, so callers need no null test of their own.
bool Loaded(const std::shared_ptr<InterstitialAd>& ad) {
    return ad && ad->IsLoaded();
}

// Destroy takes the ad down and reset then drops our reference. An empty slot is left alone, so
// calling this twice on one slot does nothing more.
void DestroyAndEmpty(auto& slot) {
    if (slot) {
        slot->Destroy();
        slot.reset();
    }
}

} // namespace

// The bridge merely stores the reference, so it can be made while the manager is still being
// constructed.
AdsInappManager::AdsInappManager() : m_secondaryListener(std::make_shared<SecondaryListenerBridge>(*this)) {}

AdsInappManager::~AdsInappManager() = default;

// Wraps a member function as a callback for the primary network. The Ref is tested when the event
// arrives, so an event that comes after the manager is destroyed does nothing instead of calling
// into a dead object.
template <class... Args>
std::function<void(Args...)> AdsInappManager::Bind(void (AdsInappManager::*method)(Args...)) {
    Ref<AdsInappManager> self(this);
    return [self, method](Args... args) {
        if (AdsInappManager* manager = self.get()) {
            (manager->*method)(args...);
        }
    };
}

// ---------------------------------------------------------------- lifecycle

void AdsInappManager::OnCreate() {
    if (instance && instance.get() != this) {
        // A second manager, for instance from a reloaded scene, removes its own object and leaves
        // instance pointing at the first. Nothing of this object may be touched afterwards, hence
        // the immediate return.
        DestroyNow(object());
        return;
    }
    instance = this;
    object().KeepAcrossScenes();
}

void AdsInappManager::OnStart() {
    // Taken once at start; both app-open requests pass this orientation, even if the device has
    // been turned since.
    appOpenAdOrientation = Application::orientation();
    if (usingBannerAd) {
        // Set before a banner exists: PrimaryBannerLoaded hides a banner that arrives while this
        // flag is false.
        isBannerShowing = true;
    }
    InitializePrimaryAds();
    InitializeSecondaryAds();
}

// A reward stays visible to polling code only until the late step that follows it, so a reader has
// to check the flag every frame and before this step.
void AdsInappManager::OnLateFrame() {
    userGrantedReward = false;
}

// Coming back to the foreground is the moment for an app-open ad; ShowAdIfAvailable decides
// whether one is allowed.
void AdsInappManager::OnAppPause(bool paused) {
    if (!paused) {
        ShowAdIfAvailable();
    }
}

void AdsInappManager::OnDestroy() {
    // Only at the end of a run (or of a duplicate, which holds nothing): take our ads off the screen.
    DestroyAndEmpty(bannerView);
    DestroyAndEmpty(bannerView2);
    DestroyAndEmpty(interstitial);
    DestroyAndEmpty(interstitial2);
    DestroyAndEmpty(interstitial3);
    DestroyAndEmpty(appOpenAd);
    DestroyAndEmpty(appOpenAd2);
    DestroyAndEmpty(rewardedAd);
}

// ---------------------------------------------------------------- start-up

void AdsInappManager::InitializePrimaryAds() {
    PrimaryAdNetwork* network = Primary();
    if (!network) {
        Log::Warning("ads: no primary ad network is installed; no primary ads this run");
        return;
    }
    network->Initialize(Bind(&AdsInappManager::OnPrimaryAdsInitialized));
}

void AdsInappManager::InitializeSecondaryAds() {
    SecondaryAdNetwork* network = Secondary();
    if (!network) {
        Log::Warning("ads: no secondary ad network is installed; no secondary ads this run");
        return;
    }
    network->Initialize(secondaryGameId, false, m_secondaryListener);
}

// Runs its requests once for each adapter that is Ready. If none is, isPrimaryInitialized is not
// set and nothing is requested. With two ready adapters, the second interstitial request finds
// slot 1 still loading and passes on to slot 2.
void AdsInappManager::OnPrimaryAdsInitialized(const AdapterStatusMap& statuses) {
    for (const auto& [name, status] : statuses) {
        if (status.initializationState != AdapterState::Ready) {
            continue;
        }
        isPrimaryInitialized = true;
        RequestPrimaryInterstitial();
        if (usingBannerAd) {
            // The requests are spread out: interstitial at once, banner after 1 s, app-open ad
            // after 2 s.
            CallLater(&AdsInappManager::RequestPrimaryBanner, 1.0f);
        }
        CallLater(&AdsInappManager::RequestAppOpenAd, 2.0f);
    }
}

// ---------------------------------------------------------------- secondary network

void AdsInappManager::OnInitializationComplete() {
    // Must come before the two loads, which return early while this flag is false.
    isSecondaryInitialized = true;
    loadSecondaryInterstitialAd();
    if (usingRewardedAd) {
        loadSecondaryRewardedAd();
    }
}

void AdsInappManager::OnInitializationFailed(SecondaryInitializationError error, const std::string& message) {
    isSecondaryInitialized = false;
    Log::Error("SECONDARY ADS INITIALIZATION FAILED...");
    Log::Info("ads: secondary network error " + std::to_string(static_cast<int>(error)) + ": " + message);
}

// Does nothing before initialisation, without a network, or while a request is pending. The
// loading flag is lowered by the loaded and failed answers, so repeated calls in between do not
// send a second request.
void AdsInappManager::loadSecondaryInterstitialAd() {
    SecondaryAdNetwork* network = Secondary();
    if (!isSecondaryInitialized || isSecondaryInterstitialLoading || !network) {
        return;
    }
    network->Load(secondaryInterStitialId, m_secondaryListener);
    isSecondaryInterstitialLoading = true;
}

void AdsInappManager::loadSecondaryRewardedAd() {
    SecondaryAdNetwork* network = Secondary();
    if (!isSecondaryInitialized || isSecondaryRewardedLoading || !network) {
        return;
    }
    network->Load(secondaryRewardedId, m_secondaryListener);
    isSecondaryRewardedLoading = true;
}

// One listener serves both placements, so the id tells which pair of flags the answer belongs to.
void AdsInappManager::OnSecondaryAdLoaded(const std::string& placementId) {
    if (placementId == secondaryInterStitialId) {
        isSecondaryInterstitialLoaded = true;
        isSecondaryInterstitialLoading = false;
    }
    if (placementId == secondaryRewardedId) {
        isSecondaryRewardedLoaded = true;
        isSecondaryRewardedLoading = false;
    }
}

// Lowering the loading flag is what allows another attempt. No retry starts here; for the
// interstitial, ShowInterstitial asks again when it finds nothing ready.
void AdsInappManager::OnSecondaryAdFailedToLoad(const std::string& placementId, SecondaryLoadError /*error*/,
                                                const std::string& /*message*/) {
    if (placementId == secondaryInterStitialId) {
        isSecondaryInterstitialLoaded = false;
        isSecondaryInterstitialLoading = false;
    }
    if (placementId == secondaryRewardedId) {
        isSecondaryRewardedLoaded = false;
        isSecondaryRewardedLoading = false;
    }
}

void AdsInappManager::OnSecondaryAdShowComplete(const std::string& placementId,
                                                SecondaryShowCompletionState state) {
    if (placementId == secondaryInterStitialId) {
        // The shown ad is used up, so readiness drops until the reload reports success.
        isSecondaryInterstitialLoaded = false;
        loadSecondaryInterstitialAd();
    }
    // The reward depends on the Completed state: closing the ad early grants nothing.
    if (placementId == secondaryRewardedId && state == SecondaryShowCompletionState::Completed) {
        isSecondaryRewardedLoaded = false;
        userGrantedReward = true;
        loadSecondaryRewardedAd();
    }
    // Lowered before CoverWithNotice, which copies this flag to the runtime; the other way round
    // the game would stay covered.
    isDisplayingAd = false;
    CoverWithNotice();
    StartSequence(PermitAppOpenAdShow());
}

void AdsInappManager::OnSecondaryAdShowFailure(const std::string& placementId, SecondaryShowError /*error*/,
                                               const std::string& /*message*/) {
    if (placementId == secondaryInterStitialId) {
        loadSecondaryInterstitialAd();
    }
    if (placementId == secondaryRewardedId) {
        loadSecondaryRewardedAd();
    }
    // A failed show ends like a finished one: the notice is lifted and app-open ads are permitted
    // again after the delay.
    isDisplayingAd = false;
    CoverWithNotice();
    StartSequence(PermitAppOpenAdShow());
}

// The show listener interface calls for these two events, but no state here depends on them.
void AdsInappManager::OnSecondaryAdShowStart(const std::string& /*placementId*/) {}
void AdsInappManager::OnSecondaryAdShowClick(const std::string& /*placementId*/) {}

// ---------------------------------------------------------------- primary interstitials

namespace {

// The three primary interstitial slots, from 1 to 3: the fall-through chain walks this table.
struct InterstitialSlot {
    // Pointers to members, applied with this->*, let one set of functions serve all three slots.
    std::shared_ptr<InterstitialAd> AdsInappManager::*ad;
    bool AdsInappManager::*loading;
    std::string AdsInappManager::*unitId;
};
// Index 0 is slot 1, and the numbered wrappers further down pass these indexes. The row order is
// also the order in which slots are tried, so moving a row changes both.
constexpr std::array<InterstitialSlot, 3> kInterstitialSlots{{
    {&AdsInappManager::interstitial, &AdsInappManager::isInterstitial1Loading,
     &AdsInappManager::primaryInterstitialID1},
    {&AdsInappManager::interstitial2, &AdsInappManager::isInterstitial2Loading,
     &AdsInappManager::primaryInterstitialID2},
    {&AdsInappManager::interstitial3, &AdsInappManager::isInterstitial3Loading,
     &AdsInappManager::primaryInterstitialID3},
}};

} // namespace

// Starts a load in the first usable slot from the given index on, which must be below 3. A loaded
// slot ends the search, since one ready ad is enough. For example, with slot 1 loading and slot 2
// empty, index 0 passes on to index 1 and the new ad goes into slot 2.
void AdsInappManager::RequestInterstitialSlot(std::size_t slot) {
    const InterstitialSlot& fields = kInterstitialSlots[slot];
    // A reference to the member itself, so the assignment further down fills the slot.
    std::shared_ptr<InterstitialAd>& ad = this->*fields.ad;
    if (Loaded(ad)) {
        return;
    }
    // A slot already loading passes the request on; the last slot ends the chain.
    if (this->*fields.loading) {
        if (slot + 1 < kInterstitialSlots.size()) {
            RequestInterstitialSlot(slot + 1);
        }
        return;
    }
    PrimaryAdNetwork* network = Primary();
    if (!network) {
        return;
    }
    // Stays raised until the loaded or failed handler of this slot lowers it; meanwhile new
    // requests move on to the next slot.
    this->*fields.loading = true;
    // Replaces the reference: an object that failed to load is dropped without being destroyed.
    ad = network->CreateInterstitial(this->*fields.unitId);
    if (!ad) {
        return;
    }
    Ref<AdsInappManager> self(this);
    // Builds a callback that remembers the slot index and holds the manager weakly, as Bind does
    // for handlers without an index.
    auto forSlot = [self, slot](void (AdsInappManager::*handler)(std::size_t)) {
        return [self, slot, handler] {
            if (AdsInappManager* manager = self.get()) {
                (manager->*handler)(slot);
            }
        };
    };
    // The handlers are attached before LoadAd, so an answer that comes at once is not missed. The
    // extra lambda drops the AdError, as the slot handlers take just an index.
    ad->OnAdFailedToLoad.Subscribe(
        [failed = forSlot(&AdsInappManager::InterstitialSlotFailedToLoad)](const AdError&) { failed(); });
    ad->OnAdLoaded.Subscribe(forSlot(&AdsInappManager::InterstitialSlotLoaded));
    ad->OnAdClosed.Subscribe(forSlot(&AdsInappManager::InterstitialSlotClosed));
    ad->LoadAd(AdRequest{});
}

void AdsInappManager::InterstitialSlotLoaded(std::size_t slot) {
    this->*kInterstitialSlots[slot].loading = false;
}

// Hands the request down the chain: a failure at index 0 tries index 1, then index 2, and a
// failure there ends it until the next request. Lowering the flag first lets a later request use
// this slot again.
void AdsInappManager::InterstitialSlotFailedToLoad(std::size_t slot) {
    this->*kInterstitialSlots[slot].loading = false;
    if (slot + 1 < kInterstitialSlots.size()) {
        RequestInterstitialSlot(slot + 1);
    }
}

void AdsInappManager::InterstitialSlotClosed(std::size_t slot) {
    // Emptied before the refill: with slot 1 closed, it is then neither loaded nor loading, so the
    // new request loads into it again.
    DestroyAndEmpty(this->*kInterstitialSlots[slot].ad);
    isDisplayingAd = false;
    CoverWithNotice();
    RequestPrimaryInterstitial(); // the refill always starts at slot 1
    StartSequence(PermitAppOpenAdShow());
}

void AdsInappManager::RequestPrimaryInterstitial() {
    RequestInterstitialSlot(0);
}
void AdsInappManager::RequestPrimaryInterstitial2() {
    RequestInterstitialSlot(1);
}
void AdsInappManager::RequestPrimaryInterstitial3() {
    RequestInterstitialSlot(2);
}

void AdsInappManager::Interstitial1Loaded() {
    InterstitialSlotLoaded(0);
}
void AdsInappManager::Interstitial2Loaded() {
    InterstitialSlotLoaded(1);
}
void AdsInappManager::Interstitial3Loaded() {
    InterstitialSlotLoaded(2);
}
void AdsInappManager::Interstitial1FailedToLoad(const AdError& /*error*/) {
    InterstitialSlotFailedToLoad(0);
}
void AdsInappManager::Interstitial2FailedToLoad(const AdError& /*error*/) {
    InterstitialSlotFailedToLoad(1);
}
void AdsInappManager::Interstitial3FailedToLoad(const AdError& /*error*/) {
    InterstitialSlotFailedToLoad(2);
}
void AdsInappManager::HandleOnAdClosed() {
    InterstitialSlotClosed(0);
}
void AdsInappManager::HandleOnAdClosed2() {
    InterstitialSlotClosed(1);
}
void AdsInappManager::HandleOnAdClosed3() {
    InterstitialSlotClosed(2);
}

// True when at least one of the four sources can show. ShowingInterstitial has to cover the same
// four, or the notice would appear with no ad to follow.
bool AdsInappManager::IsInterstitialReady() const {
    return Loaded(interstitial) || isSecondaryInterstitialLoaded || Loaded(interstitial2) ||
           Loaded(interstitial3);
}

// With an ad ready, raises the notice and lets ShowingInterstitial show the ad a second later.
// Otherwise it shows nothing and just starts loads on the initialised networks, so that a later
// call may find one.
void AdsInappManager::ShowInterstitial() {
    if (IsInterstitialReady()) {
        isDisplayingAd = true;
        CoverWithNotice();
        StartSequence(ShowingInterstitial());
        return;
    }
    if (isPrimaryInitialized) {
        RequestPrimaryInterstitial();
    }
    if (isSecondaryInitialized) {
        loadSecondaryInterstitialAd();
    }
}

Sequence AdsInappManager::ShowingInterstitial() {
    // Counts real time because the notice stops the scaled clock; a scaled wait would not end
    // here.
    co_await WaitReal(1.0f);
    // Keeps the resume that may follow a full-screen ad from bringing up an app-open ad on top.
    // The closing handlers start PermitAppOpenAdShow, which raises the flag again.
    showAppOpenAd = false;
    // OnOverlay stops drawing the picture from here on, while the runtime stays covered until the
    // CoverWithNotice call at the end.
    isDisplayingAd = false;
    // The show order puts slot 2 before the secondary placement, unlike the readiness order.
    if (Loaded(interstitial)) {
        interstitial->Show();
    } else if (Loaded(interstitial2)) {
        interstitial2->Show();
    } else if (isSecondaryInterstitialLoaded) {
        if (SecondaryAdNetwork* network = Secondary()) {
            network->Show(secondaryInterStitialId, m_secondaryListener);
        }
    } else if (Loaded(interstitial3)) {
        interstitial3->Show();
    }
    // Lifted only now, so the game goes from under the notice to under the ad without a resume between.
    CoverWithNotice();
}

// ---------------------------------------------------------------- banners

std::shared_ptr<BannerView> AdsInappManager::MakeBanner(const std::string& unitId,
                                                        void (AdsInappManager::*failed)(const AdError&),
                                                        void (AdsInappManager::*loaded)()) {
    // Callers must have checked Primary() first, as the pointer is used without a test. An empty
    // result means the network made no banner.
    PrimaryAdNetwork* network = Primary();
    // The adaptive size follows the orientation and screen width at the moment of the request; a
    // later turn of the screen does not resize this banner.
    const BannerSize size =
        isUsingAdaptiveBanner
            ? network->AnchoredAdaptiveBannerSize(Application::orientation(), Application::screenWidth())
            : BannerSize::Standard();
    std::shared_ptr<BannerView> banner = network->CreateBanner(unitId, size, selectPrimaryAdPosition);
    if (banner) {
        banner->OnBannerAdLoadFailed.Subscribe(Bind(failed));
        banner->OnBannerAdLoaded.Subscribe(Bind(loaded));
        banner->LoadAd(AdRequest{});
    }
    return banner;
}

// The old banner is destroyed first, so a repeated request does not leave two views of this unit
// on screen.
void AdsInappManager::RequestPrimaryBanner() {
    DestroyAndEmpty(bannerView);
    if (!Primary()) {
        return;
    }
    bannerView = MakeBanner(primaryBannerID, &AdsInappManager::PrimaryBannerFailedToLoad,
                            &AdsInappManager::PrimaryBannerLoaded);
}

void AdsInappManager::RequestPrimaryBanner2() {
    DestroyAndEmpty(bannerView2);
    if (!Primary()) {
        return;
    }
    bannerView2 = MakeBanner(primaryBanner2ID, &AdsInappManager::PrimaryBanner2FailedToLoad,
                             &AdsInappManager::PrimaryBanner2Loaded);
}

void AdsInappManager::PrimaryBannerLoaded() {
    // A banner can arrive after HideBanner was called; hiding it again here makes the late arrival
    // respect that choice.
    if (!isBannerShowing && bannerView) {
        HideBanner();
    }
}

void AdsInappManager::PrimaryBanner2Loaded() {
    if (!isBannerShowing && bannerView2) {
        HideBanner();
    }
}

// Falls back to the second unit, whose own failure schedules another round beginning with the
// first.
void AdsInappManager::PrimaryBannerFailedToLoad(const AdError& /*error*/) {
    DestroyAndEmpty(bannerView);
    RequestPrimaryBanner2();
}

void AdsInappManager::PrimaryBanner2FailedToLoad(const AdError& /*error*/) {
    DestroyAndEmpty(bannerView2);
    // Limits the retries and lengthens the pause. A multiplier of 1 becomes 2 and waits 50 s, then
    // 3 and waits 75 s; at 3 the next failure schedules nothing.
    if (primaryBannerRefreshMultiplier <= 2) {
        ++primaryBannerRefreshMultiplier;
        CallLater(&AdsInappManager::RequestPrimaryBanner,
                  static_cast<float>(primaryBannerRefreshMultiplier) * 25.0f);
    }
}

// Shows at most one banner, the first unit if it exists. The flag is set even with no banner yet,
// so one that loads later stays visible.
void AdsInappManager::ShowBanner() {
    isBannerShowing = true;
    if (bannerView) {
        bannerView->Show();
        if (bannerView2) {
            bannerView2->Hide();
        }
    } else if (bannerView2) {
        bannerView2->Show();
    }
}

void AdsInappManager::HideBanner() {
    isBannerShowing = false;
    if (bannerView) {
        bannerView->Hide();
    }
    if (bannerView2) {
        bannerView2->Hide();
    }
}

// ---------------------------------------------------------------- app-open

void AdsInappManager::RequestAppOpenAd() {
    // Asks for the first app-open unit; an error or an empty ad leads to RequestAppOpenAd2.
    PrimaryAdNetwork* network = Primary();
    if (!network) {
        return;
    }
    Ref<AdsInappManager> self(this);
    network->LoadAppOpenAd(primaryAppOpenAdID, appOpenAdOrientation, AdRequest{},
                           [self](std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& error) {
                               AdsInappManager* manager = self.get();
                               if (!manager) {
                                   return;
                               }
                               if (error || !ad) {
                                   manager->RequestAppOpenAd2();
                                   return;
                               }
                               manager->appOpenAd = std::move(ad); // replaces without destroying
                           });
}

void AdsInappManager::RequestAppOpenAd2() {
    PrimaryAdNetwork* network = Primary();
    if (!network) {
        return;
    }
    Ref<AdsInappManager> self(this);
    network->LoadAppOpenAd(primaryAppOpenAd2ID, appOpenAdOrientation, AdRequest{},
                           [self](std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& error) {
                               AdsInappManager* manager = self.get();
                               // The fallback has no further fallback: on failure appOpenAd2 keeps
                               // what it held.
                               if (manager && !error && ad) {
                                   manager->appOpenAd2 = std::move(ad);
                               }
                           });
}

void AdsInappManager::ShowAdIfAvailable() {
    // Leaves when another ad has put app-open ads on hold or when one of the two is already on
    // screen.
    if (!showAppOpenAd || isShowingAd || isShowingAd2) {
        return;
    }
    // This copy of the shared pointer keeps the ad alive through Show, even if a handler called
    // from inside it empties the slot.
    std::shared_ptr<AppOpenAd> ad;
    if (appOpenAd) {
        ad = appOpenAd;
        // Handlers are attached just before showing, not at load time. Each unit has its own set,
        // so that the right slot and showing flag are changed.
        ad->OnAdDidDismissFullScreenContent.Subscribe(
            Bind(&AdsInappManager::HandleAdDidDismissFullScreenContent));
        ad->OnAdFullScreenContentFailed.Subscribe(
            Bind(&AdsInappManager::HandleAdFailedToPresentFullScreenContent));
        ad->OnAdDidPresentFullScreenContent.Subscribe(
            Bind(&AdsInappManager::HandleAdDidPresentFullScreenContent));
        ad->OnAdPaid.Subscribe(Bind(&AdsInappManager::HandlePaidEvent));
    } else if (appOpenAd2) {
        ad = appOpenAd2;
        ad->OnAdDidDismissFullScreenContent.Subscribe(
            Bind(&AdsInappManager::HandleAdDidDismissFullScreenContent2));
        ad->OnAdFullScreenContentFailed.Subscribe(
            Bind(&AdsInappManager::HandleAdFailedToPresentFullScreenContent2));
        ad->OnAdDidPresentFullScreenContent.Subscribe(
            Bind(&AdsInappManager::HandleAdDidPresentFullScreenContent2));
        ad->OnAdPaid.Subscribe(Bind(&AdsInappManager::HandlePaidEvent2));
    } else {
        return;
    }
    // Lowered before Show, so another resume cannot start a second ad; the dismissal handlers have
    // it raised again after 3 s.
    showAppOpenAd = false;
    ad->Show();
}

void AdsInappManager::HandleAdDidPresentFullScreenContent() {
    isShowingAd = true;
}
void AdsInappManager::HandleAdDidPresentFullScreenContent2() {
    isShowingAd2 = true;
}

void AdsInappManager::HandleAdDidDismissFullScreenContent() {
    DestroyAndEmpty(appOpenAd);
    isShowingAd = false;
    RequestAppOpenAd();
    StartSequence(PermitAppOpenAdShow());
}

// The reload starts from the first unit even though the second was shown; the second is asked
// again only if the first fails.
void AdsInappManager::HandleAdDidDismissFullScreenContent2() {
    DestroyAndEmpty(appOpenAd2);
    isShowingAd2 = false;
    RequestAppOpenAd();
    StartSequence(PermitAppOpenAdShow());
}

void AdsInappManager::HandleAdFailedToPresentFullScreenContent(const AdError& /*error*/) {
    DestroyAndEmpty(appOpenAd);
}

void AdsInappManager::HandleAdFailedToPresentFullScreenContent2(const AdError& /*error*/) {
    DestroyAndEmpty(appOpenAd2);
}

void AdsInappManager::HandlePaidEvent(const AdValue& /*value*/) {}
void AdsInappManager::HandlePaidEvent2(const AdValue& /*value*/) {}

// Reopens the way for app-open ads 3 s after another ad has ended, so the resume that comes with
// closing that ad finds the flag still down.
Sequence AdsInappManager::PermitAppOpenAdShow() {
    co_await Wait(3.0f);
    showAppOpenAd = true;
}

// ---------------------------------------------------------------- rewarded

bool AdsInappManager::isPrimaryRewardedAdAvailable() const {
    return rewardedAd && rewardedAd->IsLoaded();
}

bool AdsInappManager::IsRewardedAvailable() const {
    return isPrimaryRewardedAdAvailable() || isSecondaryRewardedLoaded;
}

// Tests for a loaded ad but not for one still loading; CheckPrimaryRewarded makes that test, so a
// request through it does not replace an ad on its way.
void AdsInappManager::RequestPrimaryRewardedAd() {
    if (isPrimaryRewardedAdAvailable()) {
        return;
    }
    PrimaryAdNetwork* network = Primary();
    if (!network) {
        return;
    }
    isLoadingRewarded = true;
    rewardedAd = network->CreateRewarded(primaryRewardedID);
    if (!rewardedAd) {
        // Without an ad no handler will ever lower the flag, so it is lowered here; otherwise
        // CheckPrimaryRewarded would refuse all later requests.
        isLoadingRewarded = false;
        return;
    }
    rewardedAd->OnUserEarnedReward.Subscribe(Bind(&AdsInappManager::HandleUserEarnedReward));
    rewardedAd->OnAdClosed.Subscribe(Bind(&AdsInappManager::HandleRewardedAdClosed));
    rewardedAd->OnAdFailedToLoad.Subscribe(Bind(&AdsInappManager::RewardedAd1FailedToLoad));
    rewardedAd->OnAdLoaded.Subscribe(Bind(&AdsInappManager::RewardedAdLoaded));
    rewardedAd->LoadAd(AdRequest{});
}

// OnPrimaryAdsInitialized loads no rewarded ad, so the first load may well start from a player's
// request through here.
void AdsInappManager::CheckPrimaryRewarded() {
    if (isPrimaryInitialized && !isLoadingRewarded) {
        RequestPrimaryRewardedAd();
    }
}

void AdsInappManager::RewardedAdLoaded() {
    isLoadingRewarded = false;
}
void AdsInappManager::RewardedAd1FailedToLoad(const AdError& /*error*/) {
    isLoadingRewarded = false;
}

void AdsInappManager::HandleRewardedAdClosed() {
    // Once the slot is empty the availability test fails, which lets the next line load a
    // replacement.
    DestroyAndEmpty(rewardedAd);
    RequestPrimaryRewardedAd();
}

void AdsInappManager::HandleUserEarnedReward(const RewardItem& /*reward*/) {
    userGrantedReward = true;
}

// Shows a loaded primary ad at once. Otherwise it starts a primary load and goes on to the
// secondary ad, which is shown if loaded; failing that, the wait gives the new load time to
// arrive.
void AdsInappManager::FetchAndCheckRewardedAd(const std::string& rewardID) {
    if (isPrimaryRewardedAdAvailable()) {
        ShowRewardedAd(rewardID);
        return;
    }
    CheckPrimaryRewarded();
    ChecSecondaryRewardedORWait(rewardID);
}

void AdsInappManager::ChecSecondaryRewardedORWait(const std::string& rewardID) {
    if (isSecondaryRewardedLoaded) {
        ShowRewardedAd(rewardID);
    } else if (!isWaitingForRewarded) {
        StartSequence(Wait5SecondsForRewardedAd(rewardID));
    }
}

// The string is taken by value because the sequence outlives the call: a reference to the caller's
// string could dangle after the first wait.
Sequence AdsInappManager::Wait5SecondsForRewardedAd(std::string s) {
    isWaitingForRewarded = true;
    co_await Wait(5.0f);
    isWaitingForRewarded = false;
    if (isPrimaryRewardedAdAvailable()) {
        ShowRewardedAd(s);
        co_return;
    }
    // After five seconds without a primary ad, the other picture is shown for 1.5 s to tell the
    // player there is none.
    isWaitingForNoAdAvailable = true;
    co_await Wait(1.5f);
    isWaitingForNoAdAvailable = false;
}

// Prefers the primary ad over the secondary. With neither, it returns before the last line, so
// app-open ads are not put on hold for an ad that did not show.
void AdsInappManager::ShowRewardedAd(const std::string& s) {
    sName = s;
    if (isPrimaryRewardedAdAvailable()) {
        rewardedAd->Show();
    } else if (isSecondaryRewardedLoaded && Secondary()) {
        Secondary()->Show(secondaryRewardedId, m_secondaryListener);
    } else {
        StartSequence(PermitAppOpenAdShow());
        return;
    }
    showAppOpenAd = false;
}

void AdsInappManager::GetReward() {}

// ---------------------------------------------------------------- overlay and links

void AdsInappManager::DrawFullScreen(Picture& picture, std::function<Picture()>& draw) {
    // The picture is made on first use and kept. Clearing draw makes this happen at most once,
    // even if the result were empty.
    if (picture.empty() && draw) {
        picture = draw();
        draw = nullptr;
    }
    // White leaves the picture's own colours unchanged, whatever tint earlier overlay drawing had
    // set.
    Overlay::SetTint(Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    Overlay::DrawFullScreen(picture);
    Overlay::SetTint(Vec4(1.0f, 1.0f, 1.0f, 1.0f));
}

void AdsInappManager::CoverWithNotice() {
    // The loading picture lies over the whole game like the ad it announces: the level's clock and
    // everything else on scaled time stand still under it (it counts real time itself).
    Runtime& rt = object().runtime();
    // Tells the runtime only about a change, so closing handlers can call this even when no notice
    // is up.
    if (rt.noticeCovering() != isDisplayingAd) {
        rt.SetNoticeCovering(isDisplayingAd);
    }
}

void AdsInappManager::OnOverlay() {
    if (isDisplayingAd) {
        DrawFullScreen(LoadingAd, drawLoadingAd);
    }
    // CoverWithNotice follows isDisplayingAd alone, so the rewarded wait and its closing message
    // cover the screen without stopping the game's clock.
    if (isWaitingForRewarded) {
        DrawFullScreen(LoadingAd, drawLoadingAd);
    }
    if (isWaitingForNoAdAvailable) {
        DrawFullScreen(NoAdAvailable, drawNoAdAvailable);
    }
}

// The store is passed on as a plain number, so renumbering that enum would change which page opens
// here and in MoreGames.
void AdsInappManager::PrivacyPolicy() {
    Application::OpenLink(PublisherLinks::PrivacyPolicy(static_cast<int>(selectStore)));
}

void AdsInappManager::MoreGames() {
    Application::OpenLink(PublisherLinks::DeveloperPage(static_cast<int>(selectStore)));
}

// Does nothing off Android. The app's identifier completes the address: com.example.game gives
// details?id=com.example.game after the base.
void AdsInappManager::RateUs() {
    if (Application::platform() != HostPlatform::Android) {
        return;
    }
    Application::OpenLink(std::string(PublisherLinks::AppDetailsAddress()) +
                          "details?id=" + Application::identifier());
}
