/*
 * Answers initialisation, loads and shows of ad placements out of the configuration. Initialize
 * and Load settle their outcome at the call and queue the answer, which BeginFrame delivers once
 * the latency has passed. A placement needs a successful Initialize, then a filled Load, then
 * Show, which uses that fill up; a Load or Show out of this order is answered with an error. When
 * a card closes, the display's callback puts the result on the same queue. Listeners are held
 * weakly: one that has gone is passed over, but the network's own state still changes.
 */
#include "engine/ads/OfflineSecondaryAdNetwork.h"

#include <algorithm>

#include <cmath>

#include "platform/Log.h"

namespace {

// Turns the configured number of an unfilled load into the listener's error; numbers outside 1 to
// 5, zero and negatives included, become Unknown.
SecondaryLoadError LoadErrorFromCode(int code) {
    switch (code) {
    case 1:
        return SecondaryLoadError::InitializeFailed;
    case 2:
        return SecondaryLoadError::InternalError;
    case 3:
        return SecondaryLoadError::NoFill;
    case 4:
        return SecondaryLoadError::InvalidArgument;
    case 5:
        return SecondaryLoadError::Timeout;
    default:
        return SecondaryLoadError::Unknown;
    }
}

} // namespace

OfflineSecondaryAdNetwork::OfflineSecondaryAdNetwork(OfflineAdConfig config,
                                                     std::shared_ptr<OfflineAdDisplay> display)
    : m_config(std::move(config)), m_display(std::move(display)) {}

// Load n (from 0) fills when the rounded-up running total n * fill grows. With a fill of 0.4 the
// totals after 0 to 5 loads are 0, 1, 1, 2, 2, 2, so the first and third of five loads fill. Each
// call advances the placement's counter, so it must be called exactly once per load.
bool OfflineSecondaryAdNetwork::NextLoadFills(const std::string& id) {
    const double fill = Unit(id).fill;
    const std::uint64_t n = m_loadsPerPlacement[id]++;
    // The small subtraction keeps a product that rounding left just above a whole number from
    // being rounded up to the next one.
    auto steps = [fill](std::uint64_t k) { return std::ceil(static_cast<double>(k) * fill - 1e-9); };
    return steps(n + 1) > steps(n);
}

void OfflineSecondaryAdNetwork::Initialize(const std::string& gameId, bool /*testMode*/,
                                           std::weak_ptr<SecondaryInitializationListener> listener) {
    // After a failed attempt both flags are false again, so Initialize may then be repeated.
    if (m_initialized || m_initializing) {
        Log::Warning("offline ads: the secondary network is already initialised or starting");
        return;
    }
    m_initializing = true;
    const bool succeeds =
        m_config.InitializationSucceeds(OfflineAdConfig::Network::Secondary) && !gameId.empty();
    // Latency counts from the last BeginFrame, not from the moment of the call: with m_now at 10.0
    // and a latency of 0.5 the answer is due at 10.5.
    const double due = m_now + m_config.ForNetwork(OfflineAdConfig::Network::Secondary).latency;
    m_queue->PostAt(due, [this, succeeds, listener] {
        m_initializing = false;
        m_initialized = succeeds;
        auto target = listener.lock();
        if (!target) {
            return;
        }
        if (succeeds) {
            target->OnInitializationComplete();
        } else {
            target->OnInitializationFailed(
                SecondaryInitializationError::InternalError,
                "offline network: initialisation refused (configuration or empty game id)");
        }
    });
}

void OfflineSecondaryAdNetwork::Load(const std::string& placementId,
                                     std::weak_ptr<SecondaryLoadListener> listener) {
    // Refused before the fill is decided, so such a load does not shift the placement's fill
    // pattern.
    if (!m_initialized) {
        m_queue->Post([placementId, listener] {
            if (auto target = listener.lock()) {
                target->OnSecondaryAdFailedToLoad(placementId, SecondaryLoadError::InitializeFailed,
                                                  "offline network: not initialised");
            }
        });
        return;
    }
    const bool fills = NextLoadFills(placementId);
    const int code = Unit(placementId).error;
    m_loading.insert(placementId);
    m_queue->PostAt(m_now + Unit(placementId).latency, [this, placementId, listener, fills, code] {
        // The sets are updated before the listener hears of it, so it can call Show from within
        // OnSecondaryAdLoaded. Two filled loads of one placement still allow only one show, as
        // m_loaded is a set.
        m_loading.erase(placementId);
        if (fills) {
            m_loaded.insert(placementId);
        }
        auto target = listener.lock();
        if (!target) {
            return;
        }
        if (fills) {
            target->OnSecondaryAdLoaded(placementId);
        } else {
            target->OnSecondaryAdFailedToLoad(placementId, LoadErrorFromCode(code),
                                              "offline network: no fill (code " + std::to_string(code) + ")");
        }
    });
}

void OfflineSecondaryAdNetwork::Show(const std::string& placementId,
                                     std::weak_ptr<SecondaryShowListener> listener) {
    auto fail = [&](SecondaryShowError error, std::string message) {
        // The queued answer takes its own copies, because it runs after Show and its reference
        // captures are gone.
        m_queue->Post([placementId, listener, error, message = std::move(message)] {
            if (auto target = listener.lock()) {
                target->OnSecondaryAdShowFailure(placementId, error, message);
            }
        });
    };
    if (!m_initialized) {
        fail(SecondaryShowError::NotInitialized, "offline network: not initialised");
        return;
    }
    if (!m_loaded.count(placementId) || !m_display) {
        fail(SecondaryShowError::NotReady, "offline network: \"" + placementId + "\" is not loaded");
        return;
    }
    if (m_display->CardShowing()) {
        fail(SecondaryShowError::AlreadyShowing, "offline network: another ad is on screen");
        return;
    }
    // Erased only once every check has passed: a show refused because another card is up leaves
    // the placement loaded for a later try.
    m_loaded.erase(placementId);
    std::weak_ptr<AdAnswerQueue> queue = m_queue;
    m_display->ShowCard(OfflineAdDisplay::CardKind::Video, placementId, Unit(placementId).close,
                        [queue, placementId, listener](bool completed) {
                            auto answers = queue.lock();
                            if (!answers) {
                                return;
                            }
                            answers->Post([placementId, listener, completed] {
                                if (auto target = listener.lock()) {
                                    target->OnSecondaryAdShowComplete(
                                        placementId, completed ? SecondaryShowCompletionState::Completed
                                                               : SecondaryShowCompletionState::Skipped);
                                }
                            });
                        });
    m_queue->Post([placementId, listener] {
        if (auto target = listener.lock()) {
            target->OnSecondaryAdShowStart(placementId);
        }
    });
}

void OfflineSecondaryAdNetwork::BeginFrame(double realTime) {
    // Set before delivering, so that a load requested by a listener during delivery measures its
    // latency from this frame.
    m_now = realTime;
    m_queue->Deliver(realTime);
}

bool OfflineSecondaryAdNetwork::FullScreenAdShowing() const {
    if (!m_display) {
        return false;
    }
    const std::vector<OfflineAdDisplay::CardInfo> cards = m_display->cards();
    return std::any_of(cards.begin(), cards.end(), [](const OfflineAdDisplay::CardInfo& card) {
        // The display is shared, so only Video cards, the kind Show puts up, count here; Show
        // itself is blocked by a card of any kind.
        return card.kind == OfflineAdDisplay::CardKind::Video;
    });
}
