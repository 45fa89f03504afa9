#include "engine/ads/OfflinePrimaryAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/Log.h"
#include "platform/ads/AdAnswerQueue.h"

struct OfflinePrimaryAdNetwork::State {
    OfflineAdConfig config;
    std::shared_ptr<OfflineAdDisplay> display;
    AdAnswerQueue queue;
    double now = 0.0;
    std::map<std::string, std::uint64_t, std::less<>> loadsPerUnit;

    OfflineAdConfig::Unit Unit(const std::string& id) const {
        return config.ForUnit(OfflineAdConfig::Network::Primary, id);
    }
    // Fills are spread evenly over a unit's loads, with no randomness: with a share f, load n (from 0)
    // is filled when ceil((n + 1) f) > ceil(n f), so the first load of any unit with f > 0 is filled.
    bool NextLoadFills(const std::string& id) {
        const double fill = Unit(id).fill;
        const std::uint64_t n = loadsPerUnit[id]++;
        auto steps = [fill](std::uint64_t k) { return std::ceil(static_cast<double>(k) * fill - 1e-9); };
        return steps(n + 1) > steps(n);
    }
    double DueAfterLatency(const std::string& id) const { return now + Unit(id).latency; }
};

namespace {

using State = OfflinePrimaryAdNetwork::State;

AdError NoFill(const State& state, const std::string& unit) {
    return {state.Unit(unit).error, "offline network: no fill for \"" + unit + "\""};
}

class OfflineInterstitial : public InterstitialAd, public std::enable_shared_from_this<OfflineInterstitial> {
public:
    OfflineInterstitial(std::shared_ptr<State> state, std::string unit, OfflineAdDisplay::CardKind kind)
        : m_state(std::move(state)), m_unit(std::move(unit)), m_kind(kind) {}

    const std::string& unitId() const override { return m_unit; }
    void LoadAd(const AdRequest&) override {
        if (m_destroyed || m_loadAsked) {
            Log::Warning("offline ads: a load of \"" + m_unit + "\" was refused (destroyed or asked before)");
            return;
        }
        m_loadAsked = true;
        const bool fills = m_state->NextLoadFills(m_unit);
        auto self = shared_from_this();
        m_state->queue.PostAt(m_state->DueAfterLatency(m_unit), [self, fills] {
            if (self->m_destroyed) {
                return;
            }
            if (fills) {
                self->m_loaded = true;
                self->OnAdLoaded.Raise();
            } else {
                self->OnAdFailedToLoad.Raise(NoFill(*self->m_state, self->m_unit));
            }
        });
    }
    // An ad let go of while it is on screen is taken off with it: nothing could close it any more.
    ~OfflineInterstitial() override { RemoveCard(); }

    bool IsLoaded() const override { return m_loaded && !m_destroyed; }
    void Show() override {
        if (!IsLoaded() || !m_state->display) {
            Log::Warning("offline ads: \"" + m_unit + "\" cannot be shown (not loaded)");
            return;
        }
        if (m_state->display->CardShowing()) {
            Log::Warning("offline ads: \"" + m_unit + "\" is not shown: another ad is on screen");
            return;
        }
        m_loaded = false;
        // The card belongs to the display, which the network's state holds: the callback must not hold
        // that state, or the three would keep one another alive.
        std::weak_ptr<OfflineInterstitial> weak = shared_from_this();
        std::weak_ptr<State> weakState = m_state;
        m_card = m_state->display->ShowCard(
            m_kind, m_unit, m_state->Unit(m_unit).close, [weak, weakState](bool completed) {
                auto self = weak.lock();
                auto state = weakState.lock();
                if (!self || !state) {
                    return;
                }
                self->m_card = 0;
                state->queue.Post([self, completed] { self->Closed(completed); });
            });
    }
    void Destroy() override {
        m_destroyed = true;
        RemoveCard();
    }

protected:
    virtual void Closed(bool /*completed*/) {
        if (!m_destroyed) {
            OnAdClosed.Raise();
        }
    }
    bool destroyed() const { return m_destroyed; }

private:
    void RemoveCard() {
        if (m_card != 0 && m_state->display) {
            m_state->display->RemoveCard(m_card);
        }
        m_card = 0;
    }

    std::shared_ptr<State> m_state;
    std::string m_unit;
    OfflineAdDisplay::CardKind m_kind;
    bool m_loadAsked = false;
    bool m_loaded = false;
    bool m_destroyed = false;
    std::uint64_t m_card = 0;
};

// A rewarded ad works as an interstitial whose close may come with a reward first.
class OfflineRewarded : public RewardedAd {
public:
    OfflineRewarded(std::shared_ptr<State> state, std::string unit)
        : m_inner(std::make_shared<Inner>(std::move(state), std::move(unit), *this)) {}
    ~OfflineRewarded() override { m_inner->owner = nullptr; }

    const std::string& unitId() const override { return m_inner->unitId(); }
    void LoadAd(const AdRequest& request) override { m_inner->LoadAd(request); }
    bool IsLoaded() const override { return m_inner->IsLoaded(); }
    void Show() override { m_inner->Show(); }
    void Destroy() override { m_inner->Destroy(); }

private:
    struct Inner : OfflineInterstitial {
        Inner(std::shared_ptr<State> state, std::string unit, OfflineRewarded& rewarded)
            : OfflineInterstitial(std::move(state), std::move(unit), OfflineAdDisplay::CardKind::Rewarded),
              owner(&rewarded) {
            OnAdLoaded.Subscribe([this] {
                if (owner) {
                    owner->OnAdLoaded.Raise();
                }
            });
            OnAdFailedToLoad.Subscribe([this](const AdError& error) {
                if (owner) {
                    owner->OnAdFailedToLoad.Raise(error);
                }
            });
        }
        void Closed(bool completed) override {
            // The owner may be dropped by a handler of the reward; hold on to nothing of it afterwards.
            if (destroyed() || !owner) {
                return;
            }
            if (completed) {
                owner->OnUserEarnedReward.Raise(RewardItem{"coins", 1.0});
            }
            if (!destroyed() && owner) {
                owner->OnAdClosed.Raise();
            }
        }
        OfflineRewarded* owner;
    };
    std::shared_ptr<Inner> m_inner;
};

class OfflineBanner : public BannerView, public std::enable_shared_from_this<OfflineBanner> {
public:
    OfflineBanner(std::shared_ptr<State> state, std::string unit, BannerSize size, BannerPosition position)
        : m_state(std::move(state)), m_unit(std::move(unit)), m_size(size), m_position(position) {}
    ~OfflineBanner() override { Remove(); }

    const std::string& unitId() const override { return m_unit; }
    BannerSize size() const override { return m_size; }
    BannerPosition position() const override { return m_position; }
    void LoadAd(const AdRequest&) override {
        if (m_destroyed || m_loadAsked) {
            Log::Warning("offline ads: a load of banner \"" + m_unit +
                         "\" was refused (destroyed or asked before)");
            return;
        }
        m_loadAsked = true;
        const bool fills = m_state->NextLoadFills(m_unit);
        auto self = shared_from_this();
        m_state->queue.PostAt(m_state->DueAfterLatency(m_unit), [self, fills] {
            if (self->m_destroyed) {
                return;
            }
            if (fills) {
                if (self->m_state->display) {
                    self->m_bannerId = self->m_state->display->AddBanner(self->m_unit, self->m_size,
                                                                         self->m_position, !self->m_hidden);
                }
                self->OnBannerAdLoaded.Raise();
            } else {
                self->OnBannerAdLoadFailed.Raise(NoFill(*self->m_state, self->m_unit));
            }
        });
    }
    void Show() override { SetHidden(false); }
    void Hide() override { SetHidden(true); }
    void Destroy() override {
        m_destroyed = true;
        Remove();
    }

private:
    void SetHidden(bool hidden) {
        m_hidden = hidden;
        if (m_bannerId != 0 && m_state->display) {
            m_state->display->SetBannerVisible(m_bannerId, !hidden);
        }
    }
    void Remove() {
        if (m_bannerId != 0 && m_state->display) {
            m_state->display->RemoveBanner(m_bannerId);
        }
        m_bannerId = 0;
    }

    std::shared_ptr<State> m_state;
    std::string m_unit;
    BannerSize m_size;
    BannerPosition m_position;
    bool m_loadAsked = false;
    bool m_hidden = false;
    bool m_destroyed = false;
    std::uint64_t m_bannerId = 0;
};

class OfflineAppOpen : public AppOpenAd, public std::enable_shared_from_this<OfflineAppOpen> {
public:
    OfflineAppOpen(std::shared_ptr<State> state, std::string unit)
        : m_state(std::move(state)), m_unit(std::move(unit)) {}

    ~OfflineAppOpen() override { RemoveCard(); }

    const std::string& unitId() const override { return m_unit; }
    void Show() override {
        auto self = shared_from_this();
        if (m_destroyed) {
            return;
        }
        if (m_shown || !m_state->display || m_state->display->CardShowing()) {
            const std::string why = m_shown ? "offline network: the ad was shown before"
                                            : "offline network: another ad is on screen";
            m_state->queue.Post([self, why] {
                if (!self->m_destroyed) {
                    self->OnAdFullScreenContentFailed.Raise({1, why});
                }
            });
            return;
        }
        m_shown = true;
        std::weak_ptr<OfflineAppOpen> weak = self;
        std::weak_ptr<State> weakState = m_state;
        m_card = m_state->display->ShowCard(OfflineAdDisplay::CardKind::AppOpen, m_unit,
                                            m_state->Unit(m_unit).close, [weak, weakState](bool) {
                                                auto closed = weak.lock();
                                                auto state = weakState.lock();
                                                if (!closed || !state) {
                                                    return;
                                                }
                                                closed->m_card = 0;
                                                state->queue.Post([closed] {
                                                    if (!closed->m_destroyed) {
                                                        closed->OnAdDidDismissFullScreenContent.Raise();
                                                    }
                                                });
                                            });
        m_state->queue.Post([self] {
            if (!self->m_destroyed) {
                self->OnAdDidPresentFullScreenContent.Raise();
            }
            if (!self->m_destroyed) {
                self->OnAdPaid.Raise(AdValue{1000, "XTS"});
            }
        });
    }
    void Destroy() override {
        m_destroyed = true;
        RemoveCard();
    }

private:
    void RemoveCard() {
        if (m_card != 0 && m_state->display) {
            m_state->display->RemoveCard(m_card);
        }
        m_card = 0;
    }

    std::shared_ptr<State> m_state;
    std::string m_unit;
    bool m_shown = false;
    bool m_destroyed = false;
    std::uint64_t m_card = 0;
};

} // namespace

OfflinePrimaryAdNetwork::OfflinePrimaryAdNetwork(OfflineAdConfig config,
                                                 std::shared_ptr<OfflineAdDisplay> display)
    : m_state(std::make_shared<State>()) {
    m_state->config = std::move(config);
    m_state->display = std::move(display);
}

OfflinePrimaryAdNetwork::~OfflinePrimaryAdNetwork() {
    // Objects may live on; they must not answer through a network that is gone.
    m_state->queue.Clear();
}

const std::shared_ptr<OfflineAdDisplay>& OfflinePrimaryAdNetwork::display() const {
    return m_state->display;
}

void OfflinePrimaryAdNetwork::Initialize(InitializationCallback onComplete) {
    const OfflineAdConfig::Unit own = m_state->config.ForNetwork(OfflineAdConfig::Network::Primary);
    AdapterStatusMap statuses;
    if (m_state->config.InitializationSucceeds(OfflineAdConfig::Network::Primary)) {
        for (int i = 1; i <= m_state->config.readyAdapters(); ++i) {
            statuses.push_back({"offline-adapter-" + std::to_string(i), {AdapterState::Ready, "ready"}});
        }
    } else {
        statuses.push_back(
            {"offline-adapter-1", {AdapterState::NotReady, "offline configuration: init=fail"}});
    }
    m_state->queue.PostAt(m_state->now + own.latency,
                          [onComplete = std::move(onComplete), statuses = std::move(statuses)] {
                              if (onComplete) {
                                  onComplete(statuses);
                              }
                          });
}

std::shared_ptr<InterstitialAd> OfflinePrimaryAdNetwork::CreateInterstitial(const std::string& unitId) {
    return std::make_shared<OfflineInterstitial>(m_state, unitId, OfflineAdDisplay::CardKind::Interstitial);
}

std::shared_ptr<BannerView> OfflinePrimaryAdNetwork::CreateBanner(const std::string& unitId, BannerSize size,
                                                                  BannerPosition position) {
    return std::make_shared<OfflineBanner>(m_state, unitId, size, position);
}

std::shared_ptr<RewardedAd> OfflinePrimaryAdNetwork::CreateRewarded(const std::string& unitId) {
    return std::make_shared<OfflineRewarded>(m_state, unitId);
}

void OfflinePrimaryAdNetwork::LoadAppOpenAd(const std::string& unitId, DisplayOrientation /*orientation*/,
                                            const AdRequest& /*request*/, AppOpenLoadCallback onLoaded) {
    const bool fills = m_state->NextLoadFills(unitId);
    std::shared_ptr<State> state = m_state;
    m_state->queue.PostAt(m_state->DueAfterLatency(unitId),
                          [state, unitId, fills, onLoaded = std::move(onLoaded)] {
                              if (!onLoaded) {
                                  return;
                              }
                              if (fills) {
                                  onLoaded(std::make_shared<OfflineAppOpen>(state, unitId), std::nullopt);
                              } else {
                                  onLoaded(nullptr, NoFill(*state, unitId));
                              }
                          });
}

BannerSize OfflinePrimaryAdNetwork::AnchoredAdaptiveBannerSize(DisplayOrientation orientation,
                                                               int width) const {
    const bool portrait =
        orientation == DisplayOrientation::Portrait || orientation == DisplayOrientation::PortraitFlipped;
    const int safeWidth = std::clamp(width, 1, 8192);
    const int height = std::clamp(portrait ? safeWidth * 15 / 100 : safeWidth * 7 / 100, 50, 90);
    return {safeWidth, height, true};
}

void OfflinePrimaryAdNetwork::BeginFrame(double realTime) {
    m_state->now = realTime;
    m_state->queue.Deliver(realTime);
}
