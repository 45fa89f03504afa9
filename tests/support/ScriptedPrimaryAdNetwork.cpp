#include "support/ScriptedPrimaryAdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

template <class T>
T* Newest(const std::vector<std::shared_ptr<T>>& objects, const std::string& unit, auto predicate) {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if ((*it)->unitId() == unit && predicate(**it)) {
            return it->get();
        }
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- objects

void ScriptedPrimaryAdNetwork::Interstitial::LoadAd(const AdRequest&) {
    m_network.Note("load interstitial " + m_unit);
    if (destroyed || state != AdState::Created) {
        ADD_FAILURE() << "interstitial " << m_unit << " loaded twice or after Destroy";
        return;
    }
    state = AdState::Loading;
}

void ScriptedPrimaryAdNetwork::Interstitial::Show() {
    m_network.Note("show interstitial " + m_unit);
    if (!IsLoaded()) {
        ADD_FAILURE() << "interstitial " << m_unit << " shown while not loaded";
        return;
    }
    state = AdState::Shown;
}

void ScriptedPrimaryAdNetwork::Interstitial::Destroy() {
    m_network.Note("destroy interstitial " + m_unit);
    if (destroyed) {
        ADD_FAILURE() << "interstitial " << m_unit << " destroyed twice";
    }
    destroyed = true;
}

void ScriptedPrimaryAdNetwork::Rewarded::LoadAd(const AdRequest&) {
    m_network.Note("load rewarded " + m_unit);
    if (destroyed || state != AdState::Created) {
        ADD_FAILURE() << "rewarded " << m_unit << " loaded twice or after Destroy";
        return;
    }
    state = AdState::Loading;
}

void ScriptedPrimaryAdNetwork::Rewarded::Show() {
    m_network.Note("show rewarded " + m_unit);
    if (!IsLoaded()) {
        ADD_FAILURE() << "rewarded " << m_unit << " shown while not loaded";
        return;
    }
    state = AdState::Shown;
}

void ScriptedPrimaryAdNetwork::Rewarded::Destroy() {
    m_network.Note("destroy rewarded " + m_unit);
    if (destroyed) {
        ADD_FAILURE() << "rewarded " << m_unit << " destroyed twice";
    }
    destroyed = true;
}

void ScriptedPrimaryAdNetwork::Banner::LoadAd(const AdRequest&) {
    m_network.Note("load banner " + m_unit);
    if (destroyed || state != AdState::Created) {
        ADD_FAILURE() << "banner " << m_unit << " loaded twice or after Destroy";
        return;
    }
    state = AdState::Loading;
}

void ScriptedPrimaryAdNetwork::Banner::Show() {
    m_network.Note("show banner " + m_unit);
    if (destroyed) {
        ADD_FAILURE() << "banner " << m_unit << " shown after Destroy";
    }
    hidden = false;
}

void ScriptedPrimaryAdNetwork::Banner::Hide() {
    m_network.Note("hide banner " + m_unit);
    if (destroyed) {
        ADD_FAILURE() << "banner " << m_unit << " hidden after Destroy";
    }
    hidden = true;
}

void ScriptedPrimaryAdNetwork::Banner::Destroy() {
    m_network.Note("destroy banner " + m_unit);
    if (destroyed) {
        ADD_FAILURE() << "banner " << m_unit << " destroyed twice";
    }
    destroyed = true;
}

void ScriptedPrimaryAdNetwork::AppOpen::Show() {
    m_network.Note("show app-open " + m_unit);
    if (destroyed || state != AdState::Loaded) {
        ADD_FAILURE() << "app-open " << m_unit << " shown twice or after Destroy";
        return;
    }
    state = AdState::Shown;
}

void ScriptedPrimaryAdNetwork::AppOpen::Destroy() {
    m_network.Note("destroy app-open " + m_unit);
    if (destroyed) {
        ADD_FAILURE() << "app-open " << m_unit << " destroyed twice";
    }
    destroyed = true;
}

// ---------------------------------------------------------------- the network

void ScriptedPrimaryAdNetwork::Initialize(InitializationCallback onComplete) {
    Note("initialize");
    if (m_initialize) {
        ADD_FAILURE() << "primary network initialised twice";
    }
    m_initialize = std::move(onComplete);
}

std::shared_ptr<InterstitialAd> ScriptedPrimaryAdNetwork::CreateInterstitial(const std::string& unitId) {
    Note("create interstitial " + unitId);
    m_interstitials.push_back(std::make_shared<Interstitial>(*this, unitId));
    return m_interstitials.back();
}

std::shared_ptr<BannerView> ScriptedPrimaryAdNetwork::CreateBanner(const std::string& unitId, BannerSize size,
                                                                   BannerPosition position) {
    Note("create banner " + unitId + " " + std::to_string(size.width) + "x" + std::to_string(size.height) +
         " " + BannerPositionName(position));
    m_banners.push_back(std::make_shared<Banner>(*this, unitId, size, position));
    return m_banners.back();
}

std::shared_ptr<RewardedAd> ScriptedPrimaryAdNetwork::CreateRewarded(const std::string& unitId) {
    Note("create rewarded " + unitId);
    m_rewarded.push_back(std::make_shared<Rewarded>(*this, unitId));
    return m_rewarded.back();
}

void ScriptedPrimaryAdNetwork::LoadAppOpenAd(const std::string& unitId, ScreenOrientation orientation,
                                             const AdRequest&, AppOpenLoadCallback onLoaded) {
    Note("load app-open " + unitId);
    lastAppOpenOrientation = orientation;
    m_appOpenLoads.push_back({unitId, std::move(onLoaded), false});
}

BannerSize ScriptedPrimaryAdNetwork::AnchoredAdaptiveBannerSize(ScreenOrientation, int width) const {
    return {width, 77, true};
}

void ScriptedPrimaryAdNetwork::FinishInitialize(AdapterStatusMap statuses) {
    ASSERT_TRUE(m_initialize) << "nothing asked to initialise the primary network";
    m_answers.Post([callback = m_initialize, statuses = std::move(statuses)] { callback(statuses); });
}

void ScriptedPrimaryAdNetwork::FinishInitializeReady(int ready) {
    AdapterStatusMap statuses;
    for (int i = 0; i < ready; ++i) {
        statuses.push_back({"adapter-" + std::to_string(i), {AdapterState::Ready, "ready"}});
    }
    FinishInitialize(std::move(statuses));
}

void ScriptedPrimaryAdNetwork::AnswerLoad(const std::string& unit, bool filled) {
    auto loading = [](const auto& ad) { return ad.state == AdState::Loading; };
    if (auto* ad = Newest(m_interstitials, unit, loading)) {
        std::shared_ptr<Interstitial> keep;
        for (auto& p : m_interstitials) {
            if (p.get() == ad) {
                keep = p;
            }
        }
        m_answers.Post([keep, filled] {
            if (keep->destroyed) {
                return;
            }
            keep->state = filled ? AdState::Loaded : AdState::Failed;
            if (filled) {
                keep->OnAdLoaded.Raise();
            } else {
                keep->OnAdFailedToLoad.Raise(AdError{3, "no fill"});
            }
        });
        return;
    }
    if (auto* ad = Newest(m_rewarded, unit, loading)) {
        std::shared_ptr<Rewarded> keep;
        for (auto& p : m_rewarded) {
            if (p.get() == ad) {
                keep = p;
            }
        }
        m_answers.Post([keep, filled] {
            if (keep->destroyed) {
                return;
            }
            keep->state = filled ? AdState::Loaded : AdState::Failed;
            if (filled) {
                keep->OnAdLoaded.Raise();
            } else {
                keep->OnAdFailedToLoad.Raise(AdError{3, "no fill"});
            }
        });
        return;
    }
    if (auto* ad = Newest(m_banners, unit, loading)) {
        std::shared_ptr<Banner> keep;
        for (auto& p : m_banners) {
            if (p.get() == ad) {
                keep = p;
            }
        }
        m_answers.Post([keep, filled] {
            if (keep->destroyed) {
                return;
            }
            keep->state = filled ? AdState::Loaded : AdState::Failed;
            if (filled) {
                keep->OnBannerAdLoaded.Raise();
            } else {
                keep->OnBannerAdLoadFailed.Raise(AdError{3, "no fill"});
            }
        });
        return;
    }
    ADD_FAILURE() << "no load of \"" << unit << "\" is under way";
}

void ScriptedPrimaryAdNetwork::AnswerAppOpenLoad(const std::string& unit, bool filled) {
    for (AppOpenLoad& load : m_appOpenLoads) {
        if (load.unit == unit && !load.answered) {
            load.answered = true;
            std::shared_ptr<AppOpen> ad;
            if (filled) {
                ad = std::make_shared<AppOpen>(*this, unit);
                m_appOpens.push_back(ad);
            }
            m_answers.Post([callback = load.callback, ad, filled] {
                if (filled) {
                    callback(ad, std::nullopt);
                } else {
                    callback(nullptr, AdError{3, "no fill"});
                }
            });
            return;
        }
    }
    ADD_FAILURE() << "no app-open load of \"" << unit << "\" is waiting";
}

void ScriptedPrimaryAdNetwork::Close(const std::string& unit, bool rewarded) {
    auto shown = [](const auto& ad) { return ad.state == AdState::Shown && !ad.destroyed; };
    for (auto& p : m_interstitials) {
        if (p.get() == Newest(m_interstitials, unit, shown)) {
            std::shared_ptr<Interstitial> keep = p;
            m_answers.Post([keep] {
                keep->state = AdState::Closed;
                if (!keep->destroyed) {
                    keep->OnAdClosed.Raise();
                }
            });
            return;
        }
    }
    for (auto& p : m_rewarded) {
        if (p.get() == Newest(m_rewarded, unit, shown)) {
            std::shared_ptr<Rewarded> keep = p;
            m_answers.Post([keep, rewarded] {
                keep->state = AdState::Closed;
                if (rewarded && !keep->destroyed) {
                    keep->OnUserEarnedReward.Raise(RewardItem{"coins", 1.0});
                }
                if (!keep->destroyed) {
                    keep->OnAdClosed.Raise();
                }
            });
            return;
        }
    }
    ADD_FAILURE() << "no shown ad of \"" << unit << "\" to close";
}

void ScriptedPrimaryAdNetwork::Present(const std::string& unit) {
    for (auto& p : m_appOpens) {
        if (p.get() == Newest(m_appOpens, unit, [](const AppOpen& a) { return a.state == AdState::Shown; })) {
            std::shared_ptr<AppOpen> keep = p;
            m_answers.Post([keep] {
                if (!keep->destroyed) {
                    keep->OnAdDidPresentFullScreenContent.Raise();
                    keep->OnAdPaid.Raise(AdValue{1200, "XTS"});
                }
            });
            return;
        }
    }
    ADD_FAILURE() << "no shown app-open ad of \"" << unit << "\"";
}

void ScriptedPrimaryAdNetwork::Dismiss(const std::string& unit) {
    for (auto& p : m_appOpens) {
        if (p.get() == Newest(m_appOpens, unit, [](const AppOpen& a) { return a.state == AdState::Shown; })) {
            std::shared_ptr<AppOpen> keep = p;
            m_answers.Post([keep] {
                keep->state = AdState::Closed;
                if (!keep->destroyed) {
                    keep->OnAdDidDismissFullScreenContent.Raise();
                }
            });
            return;
        }
    }
    ADD_FAILURE() << "no shown app-open ad of \"" << unit << "\"";
}

void ScriptedPrimaryAdNetwork::FailToPresent(const std::string& unit) {
    for (auto& p : m_appOpens) {
        if (p.get() == Newest(m_appOpens, unit, [](const AppOpen& a) { return a.state == AdState::Shown; })) {
            std::shared_ptr<AppOpen> keep = p;
            m_answers.Post([keep] {
                keep->state = AdState::Failed;
                if (!keep->destroyed) {
                    keep->OnAdFullScreenContentFailed.Raise(AdError{1, "cannot present"});
                }
            });
            return;
        }
    }
    ADD_FAILURE() << "no shown app-open ad of \"" << unit << "\"";
}

std::size_t ScriptedPrimaryAdNetwork::Count(const std::string& call) const {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

ScriptedPrimaryAdNetwork::Banner* ScriptedPrimaryAdNetwork::NewestBanner(const std::string& unit) const {
    return Newest(m_banners, unit, [](const auto&) { return true; });
}

std::vector<ScriptedPrimaryAdNetwork::Banner*> ScriptedPrimaryAdNetwork::VisibleBanners() const {
    std::vector<Banner*> visible;
    for (const auto& banner : m_banners) {
        if (banner->visible()) {
            visible.push_back(banner.get());
        }
    }
    return visible;
}

std::size_t ScriptedPrimaryAdNetwork::pendingAppOpenLoads(const std::string& unit) const {
    return static_cast<std::size_t>(
        std::count_if(m_appOpenLoads.begin(), m_appOpenLoads.end(),
                      [&](const AppOpenLoad& l) { return l.unit == unit && !l.answered; }));
}
