#include "engine/ads/OfflinePrimaryAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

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
    // The answer to one load of every ad kind: after the unit's latency, `answer` hears nothing (filled)
    // or the unit's no-fill error. Whether it fills is decided now, in the order of the loads.
    void AnswerLoad(const std::string& id, std::function<void(const std::optional<AdError>&)> answer) {
        const bool fills = NextLoadFills(id);
        std::optional<AdError> error;
        if (!fills) {
            error = AdError{Unit(id).error, "offline network: no fill for \"" + id + "\""};
        }
        queue.PostAt(now + Unit(id).latency,
                     [answer = std::move(answer), error = std::move(error)] { answer(error); });
    }
};

namespace {

using State = OfflinePrimaryAdNetwork::State;

// What every offline ad object shares: its unit, one load answered through State::AnswerLoad, and at most
// one card on the display, taken off when the ad is destroyed or let go of (nothing could close it any
// more). Answers reach the object's hooks on the main thread, never once it has been destroyed.
class OfflineAd : public std::enable_shared_from_this<OfflineAd> {
public:
    OfflineAd(std::shared_ptr<State> state, std::string unit)
        : m_state(std::move(state)), m_unit(std::move(unit)) {}
    virtual ~OfflineAd() { RemoveCard(); }
    OfflineAd(const OfflineAd&) = delete;
    OfflineAd& operator=(const OfflineAd&) = delete;

protected:
    // The load's answer: no error when filled.
    virtual void LoadAnswered(const std::optional<AdError>& /*error*/) {}
    // The card was closed (`completed`: watched to the end); raised through the queue.
    virtual void CardClosed(bool /*completed*/) {}

    // A second load, or one after Destroy, is refused with a log line (`what` names the kind for it).
    void LoadOnce(const char* what) {
        if (m_destroyed || m_loadAsked) {
            Log::Warning(std::string("offline ads: a load of ") + what + "\"" + m_unit +
                         "\" was refused (destroyed or asked before)");
            return;
        }
        m_loadAsked = true;
        std::shared_ptr<OfflineAd> self = shared_from_this(); // kept until it is answered
        m_state->AnswerLoad(m_unit, [self](const std::optional<AdError>& error) {
            if (!self->m_destroyed) {
                self->LoadAnswered(error);
            }
        });
    }
    // Puts the ad's card up; false when another ad is on screen.
    bool ShowCard(OfflineAdDisplay::CardKind kind) {
        if (!m_state->display || m_state->display->CardShowing()) {
            return false;
        }
        // The card belongs to the display, which the network's state holds: the callback must not hold
        // that state or this object, or they would keep one another alive.
        std::weak_ptr<OfflineAd> weak = shared_from_this();
        std::weak_ptr<State> weakState = m_state;
        m_card = m_state->display->ShowCard(kind, m_unit, m_state->Unit(m_unit).close,
                                            [weak, weakState](bool completed) {
                                                auto self = weak.lock();
                                                auto state = weakState.lock();
                                                if (!self || !state) {
                                                    return;
                                                }
                                                self->m_card = 0;
                                                state->queue.Post([self, completed] {
                                                    if (!self->m_destroyed) {
                                                        self->CardClosed(completed);
                                                    }
                                                });
                                            });
        return true;
    }
    void MarkDestroyed() {
        m_destroyed = true;
        RemoveCard();
    }
    // Raises `raise` through the queue unless the ad has been destroyed by then.
    void Answer(std::function<void(OfflineAd&)> raise) {
        std::shared_ptr<OfflineAd> self = shared_from_this();
        m_state->queue.Post([self, raise = std::move(raise)] {
            if (!self->m_destroyed) {
                raise(*self);
            }
        });
    }

    State& state() const { return *m_state; }
    const std::string& unit() const { return m_unit; }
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
    bool m_loadAsked = false;
    bool m_destroyed = false;
    std::uint64_t m_card = 0;
};

class OfflineInterstitial : public InterstitialAd, public OfflineAd {
public:
    OfflineInterstitial(std::shared_ptr<State> state, std::string unit, OfflineAdDisplay::CardKind kind)
        : OfflineAd(std::move(state), std::move(unit)), m_kind(kind) {}

    const std::string& unitId() const override { return unit(); }
    void LoadAd(const AdRequest&) override { LoadOnce(""); }
    bool IsLoaded() const override { return m_loaded && !destroyed(); }
    void Show() override {
        if (!IsLoaded() || !state().display) {
            Log::Warning("offline ads: \"" + unit() + "\" cannot be shown (not loaded)");
            return;
        }
        if (!ShowCard(m_kind)) {
            Log::Warning("offline ads: \"" + unit() + "\" is not shown: another ad is on screen");
            return;
        }
        m_loaded = false;
    }
    void Destroy() override { MarkDestroyed(); }

protected:
    void LoadAnswered(const std::optional<AdError>& error) override {
        if (error) {
            OnAdFailedToLoad.Raise(*error);
        } else {
            m_loaded = true;
            OnAdLoaded.Raise();
        }
    }
    void CardClosed(bool /*completed*/) override { OnAdClosed.Raise(); }

private:
    OfflineAdDisplay::CardKind m_kind;
    bool m_loaded = false;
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
        void CardClosed(bool completed) override {
            // The owner may be dropped by a handler of the reward; hold on to nothing of it afterwards.
            if (!owner) {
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

class OfflineBanner : public BannerView, public OfflineAd {
public:
    OfflineBanner(std::shared_ptr<State> state, std::string unit, BannerSize size, BannerPosition position)
        : OfflineAd(std::move(state), std::move(unit)), m_size(size), m_position(position) {}
    ~OfflineBanner() override { Remove(); }

    const std::string& unitId() const override { return unit(); }
    BannerSize size() const override { return m_size; }
    BannerPosition position() const override { return m_position; }
    void LoadAd(const AdRequest&) override { LoadOnce("banner "); }
    void Show() override { SetHidden(false); }
    void Hide() override { SetHidden(true); }
    void Destroy() override {
        MarkDestroyed();
        Remove();
    }

protected:
    void LoadAnswered(const std::optional<AdError>& error) override {
        if (error) {
            OnBannerAdLoadFailed.Raise(*error);
            return;
        }
        if (state().display) {
            m_bannerId = state().display->AddBanner(unit(), m_size, m_position, !m_hidden);
        }
        OnBannerAdLoaded.Raise();
    }

private:
    void SetHidden(bool hidden) {
        m_hidden = hidden;
        if (m_bannerId != 0 && state().display) {
            state().display->SetBannerVisible(m_bannerId, !hidden);
        }
    }
    void Remove() {
        if (m_bannerId != 0 && state().display) {
            state().display->RemoveBanner(m_bannerId);
        }
        m_bannerId = 0;
    }

    BannerSize m_size;
    BannerPosition m_position;
    bool m_hidden = false;
    std::uint64_t m_bannerId = 0;
};

// Exists only once loaded (the network's LoadAppOpenAd answers with it), so it has no load of its own.
class OfflineAppOpen : public AppOpenAd, public OfflineAd {
public:
    OfflineAppOpen(std::shared_ptr<State> state, std::string unit)
        : OfflineAd(std::move(state), std::move(unit)) {}

    const std::string& unitId() const override { return unit(); }
    void Show() override {
        if (destroyed()) {
            return;
        }
        if (m_shown || !ShowCard(OfflineAdDisplay::CardKind::AppOpen)) {
            const std::string why = m_shown ? "offline network: the ad was shown before"
                                            : "offline network: another ad is on screen";
            Answer([why](OfflineAd& ad) {
                static_cast<OfflineAppOpen&>(ad).OnAdFullScreenContentFailed.Raise({1, why});
            });
            return;
        }
        m_shown = true;
        Answer([](OfflineAd& ad) {
            auto& self = static_cast<OfflineAppOpen&>(ad);
            self.OnAdDidPresentFullScreenContent.Raise();
            if (!self.destroyed()) {
                self.OnAdPaid.Raise(AdValue{1000, "XTS"});
            }
        });
    }
    void Destroy() override { MarkDestroyed(); }

protected:
    void CardClosed(bool /*completed*/) override { OnAdDidDismissFullScreenContent.Raise(); }

private:
    bool m_shown = false;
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
    std::weak_ptr<State> weakState = m_state;
    m_state->AnswerLoad(
        unitId, [weakState, unitId, onLoaded = std::move(onLoaded)](const std::optional<AdError>& error) {
            auto state = weakState.lock();
            if (!onLoaded || !state) {
                return;
            }
            if (error) {
                onLoaded(nullptr, error);
            } else {
                onLoaded(std::make_shared<OfflineAppOpen>(state, unitId), std::nullopt);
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

bool OfflinePrimaryAdNetwork::FullScreenAdShowing() const {
    const std::shared_ptr<OfflineAdDisplay>& shown = display();
    if (!shown) {
        return false;
    }
    const std::vector<OfflineAdDisplay::CardInfo> cards = shown->cards();
    return std::any_of(cards.begin(), cards.end(), [](const OfflineAdDisplay::CardInfo& card) {
        return card.kind != OfflineAdDisplay::CardKind::Video;
    });
}
