/*
 * Plays the ad network's side of a conversation: game calls create objects or record loads, and
 * the test's controls pick one of those and post a closure to the answer queue, which BeginFrame
 * delivers. A control picks its target when it is called, but for the created ad objects the state
 * change and the events happen at delivery. The closures therefore check again whether the ad was
 * destroyed in between. A control that finds no target reports a test failure and queues nothing.
 */
#include "support/ScriptedPrimaryAdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Objects are appended as they are created, so walking backwards meets the newest first. The
// pointer returned is still owned by the vector; it is null when nothing matches.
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

void ScriptedPrimaryAdNetwork::Banner::SetHidden(const char* verb, const char* done, bool value) {
    Note(verb);
    if (destroyed) {
        ADD_FAILURE() << "banner " << unitId() << " " << done << " after Destroy";
    }
    // The flag changes even after a reported breach, and whatever the load state is: a banner
    // hidden while loading stays invisible once it has loaded, until Show.
    hidden = value;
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
    // Ownership is shared with the caller, so the object outlives the game's own reference and the
    // controls can still find it.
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

void ScriptedPrimaryAdNetwork::LoadAppOpenAd(const std::string& unitId, DisplayOrientation orientation,
                                             const AdRequest&, AppOpenLoadCallback onLoaded) {
    Note("load app-open " + unitId);
    lastAppOpenOrientation = orientation;
    // Records stay in this list once answered and are only flagged, which keeps them in request
    // order for AnswerAppOpenLoad.
    m_appOpenLoads.push_back({unitId, std::move(onLoaded), false});
}

// The height is the same for both orientations and any width: a width of 320 gives 320 by 77.
BannerSize ScriptedPrimaryAdNetwork::AnchoredAdaptiveBannerSize(DisplayOrientation, int width) const {
    return {width, 77, true};
}

void ScriptedPrimaryAdNetwork::FinishInitialize(AdapterStatusMap statuses) {
    ASSERT_TRUE(m_initialize) << "nothing asked to initialise the primary network";
    // The callback is copied rather than moved out, so initializeAsked() stays true after the
    // answer.
    m_answers.Post([callback = m_initialize, statuses = std::move(statuses)] { callback(statuses); });
}

void ScriptedPrimaryAdNetwork::FinishInitializeReady(int ready) {
    AdapterStatusMap statuses;
    // With 2 the entries are adapter-0 and adapter-1; 0 or a negative count reports an empty list.
    for (int i = 0; i < ready; ++i) {
        statuses.push_back({"adapter-" + std::to_string(i), {AdapterState::Ready, "ready"}});
    }
    FinishInitialize(std::move(statuses));
}

template <class T, class Pick, class Answer>
bool ScriptedPrimaryAdNetwork::AnswerNewest(const std::vector<std::shared_ptr<T>>& objects,
                                            const std::string& unit, Pick pick, Answer answer) {
    T* newest = Newest(objects, unit, pick);
    // Newest yields a bare pointer, so this loop looks up the shared pointer that owns it. The
    // closure holds a copy of that, which keeps the ad alive until the answer is delivered.
    for (const auto& p : objects) {
        if (newest && p.get() == newest) {
            m_answers.Post([keep = p, answer] { answer(*keep); });
            return true;
        }
    }
    return false;
}

void ScriptedPrimaryAdNetwork::AnswerLoad(const std::string& unit, bool filled) {
    // Destroyed ads are accepted here, and their answer is then dropped at delivery without a
    // failure. The state stays Loading until delivery, so two answers given in the same frame for
    // one unit pick the same object.
    auto loading = [](const auto& ad) { return ad.state == AdState::Loading; };
    // A full-screen ad and a banner report a load with events of different names.
    auto fullScreen = [filled](auto& ad) {
        if (ad.destroyed) {
            return;
        }
        ad.state = filled ? AdState::Loaded : AdState::Failed;
        if (filled) {
            ad.OnAdLoaded.Raise();
        } else {
            ad.OnAdFailedToLoad.Raise(AdError{3, "no fill"});
        }
    };
    auto banner = [filled](Banner& ad) {
        if (ad.destroyed) {
            return;
        }
        ad.state = filled ? AdState::Loaded : AdState::Failed;
        if (filled) {
            ad.OnBannerAdLoaded.Raise();
        } else {
            ad.OnBannerAdLoadFailed.Raise(AdError{3, "no fill"});
        }
    };
    // The first kind with a match ends the search, so at most one object is answered. If a unit
    // has both an interstitial and a banner loading, the interstitial gets the answer.
    if (AnswerNewest(m_interstitials, unit, loading, fullScreen) ||
        AnswerNewest(m_rewarded, unit, loading, fullScreen) ||
        AnswerNewest(m_banners, unit, loading, banner)) {
        return;
    }
    ADD_FAILURE() << "no load of \"" << unit << "\" is under way";
}

void ScriptedPrimaryAdNetwork::AnswerAppOpenLoad(const std::string& unit, bool filled) {
    for (AppOpenLoad& load : m_appOpenLoads) {
        if (load.unit == unit && !load.answered) {
            // Flagged now rather than at delivery, so a second call in the same frame moves on to
            // the next load of the unit.
            load.answered = true;
            std::shared_ptr<AppOpen> ad;
            if (filled) {
                // The ad exists from this moment, but the game receives it only when the callback
                // runs in the next frame.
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
    if (AnswerNewest(m_interstitials, unit, shown, [](Interstitial& ad) {
            // The state changes before the event is raised, so a handler that asks
            // FullScreenAdShowing() no longer counts this ad.
            ad.state = AdState::Closed;
            if (!ad.destroyed) {
                ad.OnAdClosed.Raise();
            }
        })) {
        return;
    }
    if (AnswerNewest(m_rewarded, unit, shown, [rewarded](Rewarded& ad) {
            ad.state = AdState::Closed;
            if (rewarded && !ad.destroyed) {
                ad.OnUserEarnedReward.Raise(RewardItem{"coins", 1.0});
            }
            // Checked a second time because the reward handler may itself destroy the ad; the
            // close event is then withheld.
            if (!ad.destroyed) {
                ad.OnAdClosed.Raise();
            }
        })) {
        return;
    }
    ADD_FAILURE() << "no shown ad of \"" << unit << "\" to close";
}

namespace {

// Unlike the test in Close, this one accepts a destroyed ad: the control then finds its target and
// reports no failure, but raises no event.
bool AppOpenShown(const ScriptedPrimaryAdNetwork::AppOpen& ad) {
    return ad.state == ScriptedPrimaryAdNetwork::AdState::Shown;
}

} // namespace

void ScriptedPrimaryAdNetwork::Present(const std::string& unit) {
    // The state stays Shown, so Dismiss can still find the ad afterwards.
    if (!AnswerNewest(m_appOpens, unit, AppOpenShown, [](AppOpen& ad) {
            if (!ad.destroyed) {
                ad.OnAdDidPresentFullScreenContent.Raise();
                ad.OnAdPaid.Raise(AdValue{1200, "XTS"});
            }
        })) {
        ADD_FAILURE() << "no shown app-open ad of \"" << unit << "\"";
    }
}

void ScriptedPrimaryAdNetwork::Dismiss(const std::string& unit) {
    if (!AnswerNewest(m_appOpens, unit, AppOpenShown, [](AppOpen& ad) {
            ad.state = AdState::Closed;
            if (!ad.destroyed) {
                ad.OnAdDidDismissFullScreenContent.Raise();
            }
        })) {
        ADD_FAILURE() << "no shown app-open ad of \"" << unit << "\"";
    }
}

void ScriptedPrimaryAdNetwork::FailToPresent(const std::string& unit) {
    // Show marks an ad Shown as soon as the game calls it, which is why a failed presentation
    // starts from that state. Failed then takes the ad out of FullScreenAdShowing().
    if (!AnswerNewest(m_appOpens, unit, AppOpenShown, [](AppOpen& ad) {
            ad.state = AdState::Failed;
            if (!ad.destroyed) {
                ad.OnAdFullScreenContentFailed.Raise(AdError{1, "cannot present"});
            }
        })) {
        ADD_FAILURE() << "no shown app-open ad of \"" << unit << "\"";
    }
}

std::size_t ScriptedPrimaryAdNetwork::Count(const std::string& call) const {
    // The whole string must match: "show banner b1" does not count "show banner b10".
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

ScriptedPrimaryAdNetwork::Banner* ScriptedPrimaryAdNetwork::NewestBanner(const std::string& unit) const {
    // Hidden, failed and destroyed banners qualify too; the result is null if the unit never had
    // one.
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

bool ScriptedPrimaryAdNetwork::FullScreenAdShowing() const {
    // An app-open ad counts from the game's Show call, before Present has reported it on screen.
    // Destroying a shown ad ends its count without a close event.
    const auto up = [](const auto& ads) {
        return std::any_of(ads.begin(), ads.end(), [](const auto& ad) {
            return ad && ad->state == AdState::Shown && !ad->destroyed;
        });
    };
    return up(m_interstitials) || up(m_rewarded) || up(m_appOpens);
}
