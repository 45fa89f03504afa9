#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/FrameSystem.h"
#include "platform/ads/AdAnswerQueue.h"
#include "platform/ads/PrimaryAdNetwork.h"

// A primary ad network whose answers the test gives: each control below queues one answer, delivered in
// the next frame's BeginFrame (add the network as a frame system). Every call the game makes is written
// to `calls` ("load interstitial i1", "show banner b1", ...), and every call is checked against the
// objects' contract (no load twice, no show of an ad that is not loaded, nothing on a destroyed object):
// a breach is a test failure. The network keeps every object it made, so tests can look at dropped ones.
class ScriptedPrimaryAdNetwork : public PrimaryAdNetwork, public FrameSystem {
public:
    enum class AdState { Created, Loading, Loaded, Failed, Shown, Closed };

    // What every kind of ad object shares: its unit, its state, and the contract checks on loading, showing
    // and destroying, each call written to the network's `calls` as "<verb> <kind> <unit>".
    template <class Interface> class ScriptedAd : public Interface {
    public:
        ScriptedAd(ScriptedPrimaryAdNetwork& network, const char* kind, std::string unit, AdState initial)
            : state(initial), m_network(network), m_kind(kind), m_unit(std::move(unit)) {}
        const std::string& unitId() const override { return m_unit; }
        void Destroy() override {
            Note("destroy");
            if (destroyed) {
                ADD_FAILURE() << m_kind << " " << m_unit << " destroyed twice";
            }
            destroyed = true;
        }

        AdState state;
        bool destroyed = false;

    protected:
        void Note(const char* verb) { m_network.Note(std::string(verb) + " " + m_kind + " " + m_unit); }
        // A load is allowed once, on a fresh object.
        void Load() {
            Note("load");
            if (destroyed || state != AdState::Created) {
                ADD_FAILURE() << m_kind << " " << m_unit << " loaded twice or after Destroy";
                return;
            }
            state = AdState::Loading;
        }
        // A full-screen ad is shown only while it is loaded (`fault` says how a breach is reported).
        void ShowLoaded(bool loaded, const char* fault) {
            Note("show");
            if (!loaded) {
                ADD_FAILURE() << m_kind << " " << m_unit << " " << fault;
                return;
            }
            state = AdState::Shown;
        }

    private:
        ScriptedPrimaryAdNetwork& m_network;
        const char* m_kind;
        std::string m_unit;
    };

    class Interstitial : public ScriptedAd<InterstitialAd> {
    public:
        Interstitial(ScriptedPrimaryAdNetwork& network, std::string unit)
            : ScriptedAd(network, "interstitial", std::move(unit), AdState::Created) {}
        void LoadAd(const AdRequest&) override { Load(); }
        bool IsLoaded() const override { return state == AdState::Loaded && !destroyed; }
        void Show() override { ShowLoaded(IsLoaded(), "shown while not loaded"); }
    };

    class Rewarded : public ScriptedAd<RewardedAd> {
    public:
        Rewarded(ScriptedPrimaryAdNetwork& network, std::string unit)
            : ScriptedAd(network, "rewarded", std::move(unit), AdState::Created) {}
        void LoadAd(const AdRequest&) override { Load(); }
        bool IsLoaded() const override { return state == AdState::Loaded && !destroyed; }
        void Show() override { ShowLoaded(IsLoaded(), "shown while not loaded"); }
    };

    class Banner : public ScriptedAd<BannerView> {
    public:
        Banner(ScriptedPrimaryAdNetwork& network, std::string unit, BannerSize size, BannerPosition position)
            : ScriptedAd(network, "banner", std::move(unit), AdState::Created), m_size(size),
              m_position(position) {}
        BannerSize size() const override { return m_size; }
        BannerPosition position() const override { return m_position; }
        void LoadAd(const AdRequest&) override { Load(); }
        void Show() override { SetHidden("show", "shown", false); }
        void Hide() override { SetHidden("hide", "hidden", true); }
        // On screen: loaded, not hidden, not destroyed.
        bool visible() const { return state == AdState::Loaded && !hidden && !destroyed; }

        bool hidden = false;

    private:
        void SetHidden(const char* verb, const char* done, bool value);

        BannerSize m_size;
        BannerPosition m_position;
    };

    // Made loaded: the network hands it over only when its load succeeded.
    class AppOpen : public ScriptedAd<AppOpenAd> {
    public:
        AppOpen(ScriptedPrimaryAdNetwork& network, std::string unit)
            : ScriptedAd(network, "app-open", std::move(unit), AdState::Loaded) {}
        void Show() override {
            ShowLoaded(!destroyed && state == AdState::Loaded, "shown twice or after Destroy");
        }
    };

    // --- what the game calls ---
    void Initialize(InitializationCallback onComplete) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                             BannerPosition position) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;
    void LoadAppOpenAd(const std::string& unitId, DisplayOrientation orientation, const AdRequest& request,
                       AppOpenLoadCallback onLoaded) override;
    BannerSize AnchoredAdaptiveBannerSize(DisplayOrientation orientation, int width) const override;
    // An interstitial, rewarded or app-open ad shown and not yet closed.
    bool FullScreenAdShowing() const override;

    void BeginFrame(double realTime) override { m_answers.Deliver(realTime); }

    // --- the test's answers, each delivered in the next frame ---
    void FinishInitialize(AdapterStatusMap statuses);
    // `ready` adapters in the ready state.
    void FinishInitializeReady(int ready = 1);
    // The newest interstitial, rewarded or banner object of `unit` whose load is under way.
    void AnswerLoad(const std::string& unit, bool filled);
    // The oldest unanswered app-open load of `unit`.
    void AnswerAppOpenLoad(const std::string& unit, bool filled);
    // The newest shown interstitial or rewarded ad of `unit` closes (a rewarded one with its reward first
    // when `rewarded`).
    void Close(const std::string& unit, bool rewarded = false);
    // The newest shown app-open ad of `unit`.
    void Present(const std::string& unit);
    void Dismiss(const std::string& unit);
    void FailToPresent(const std::string& unit);

    // --- what the test looks at ---
    std::vector<std::string> calls;
    std::size_t Count(const std::string& call) const;
    bool initializeAsked() const { return static_cast<bool>(m_initialize); }
    Banner* NewestBanner(const std::string& unit) const;
    std::vector<Banner*> VisibleBanners() const;
    std::size_t pendingAppOpenLoads(const std::string& unit) const;
    DisplayOrientation lastAppOpenOrientation = DisplayOrientation::Landscape;

private:
    struct AppOpenLoad {
        std::string unit;
        AppOpenLoadCallback callback;
        bool answered = false;
    };
    void Note(std::string call) { calls.push_back(std::move(call)); }
    // Queues `answer(ad)` for the newest object of `unit` in `objects` that `pick` accepts; false if none.
    template <class T, class Pick, class Answer>
    bool AnswerNewest(const std::vector<std::shared_ptr<T>>& objects, const std::string& unit, Pick pick,
                      Answer answer);

    AdAnswerQueue m_answers;
    InitializationCallback m_initialize;
    std::vector<std::shared_ptr<Interstitial>> m_interstitials;
    std::vector<std::shared_ptr<Rewarded>> m_rewarded;
    std::vector<std::shared_ptr<Banner>> m_banners;
    std::vector<std::shared_ptr<AppOpen>> m_appOpens;
    std::vector<AppOpenLoad> m_appOpenLoads;
};
