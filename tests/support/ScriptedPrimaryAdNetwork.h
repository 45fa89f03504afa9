#pragma once

#include <memory>
#include <string>
#include <vector>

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

    class Interstitial : public InterstitialAd {
    public:
        Interstitial(ScriptedPrimaryAdNetwork& network, std::string unit)
            : m_network(network), m_unit(std::move(unit)) {}
        const std::string& unitId() const override { return m_unit; }
        void LoadAd(const AdRequest& request) override;
        bool IsLoaded() const override { return state == AdState::Loaded && !destroyed; }
        void Show() override;
        void Destroy() override;

        AdState state = AdState::Created;
        bool destroyed = false;

    private:
        ScriptedPrimaryAdNetwork& m_network;
        std::string m_unit;
    };

    class Rewarded : public RewardedAd {
    public:
        Rewarded(ScriptedPrimaryAdNetwork& network, std::string unit)
            : m_network(network), m_unit(std::move(unit)) {}
        const std::string& unitId() const override { return m_unit; }
        void LoadAd(const AdRequest& request) override;
        bool IsLoaded() const override { return state == AdState::Loaded && !destroyed; }
        void Show() override;
        void Destroy() override;

        AdState state = AdState::Created;
        bool destroyed = false;

    private:
        ScriptedPrimaryAdNetwork& m_network;
        std::string m_unit;
    };

    class Banner : public BannerView {
    public:
        Banner(ScriptedPrimaryAdNetwork& network, std::string unit, BannerSize size, BannerPosition position)
            : m_network(network), m_unit(std::move(unit)), m_size(size), m_position(position) {}
        const std::string& unitId() const override { return m_unit; }
        BannerSize size() const override { return m_size; }
        BannerPosition position() const override { return m_position; }
        void LoadAd(const AdRequest& request) override;
        void Show() override;
        void Hide() override;
        void Destroy() override;
        // On screen: loaded, not hidden, not destroyed.
        bool visible() const { return state == AdState::Loaded && !hidden && !destroyed; }

        AdState state = AdState::Created;
        bool hidden = false;
        bool destroyed = false;

    private:
        ScriptedPrimaryAdNetwork& m_network;
        std::string m_unit;
        BannerSize m_size;
        BannerPosition m_position;
    };

    class AppOpen : public AppOpenAd {
    public:
        AppOpen(ScriptedPrimaryAdNetwork& network, std::string unit)
            : m_network(network), m_unit(std::move(unit)) {}
        const std::string& unitId() const override { return m_unit; }
        void Show() override;
        void Destroy() override;

        AdState state = AdState::Loaded;
        bool destroyed = false;

    private:
        ScriptedPrimaryAdNetwork& m_network;
        std::string m_unit;
    };

    // --- what the game calls ---
    void Initialize(InitializationCallback onComplete) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                             BannerPosition position) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;
    void LoadAppOpenAd(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                       AppOpenLoadCallback onLoaded) override;
    BannerSize AnchoredAdaptiveBannerSize(ScreenOrientation orientation, int width) const override;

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
    ScreenOrientation lastAppOpenOrientation = ScreenOrientation::LandscapeLeft;

private:
    struct AppOpenLoad {
        std::string unit;
        AppOpenLoadCallback callback;
        bool answered = false;
    };
    void Note(std::string call) { calls.push_back(std::move(call)); }

    AdAnswerQueue m_answers;
    InitializationCallback m_initialize;
    std::vector<std::shared_ptr<Interstitial>> m_interstitials;
    std::vector<std::shared_ptr<Rewarded>> m_rewarded;
    std::vector<std::shared_ptr<Banner>> m_banners;
    std::vector<std::shared_ptr<AppOpen>> m_appOpens;
    std::vector<AppOpenLoad> m_appOpenLoads;
};
