/*
 * Keeps the game's outstanding loads and shows in two lists and lets the test answer them through
 * a queue that BeginFrame delivers. The answer controls update the lists at once, while the
 * listeners hear of it in the next frame. Initialisation differs: it counts as complete only at
 * delivery. Listeners are held weakly, so an answer to one that is gone is dropped silently.
 */
#include "support/ScriptedSecondaryAdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>

void ScriptedSecondaryAdNetwork::Initialize(const std::string& gameId, bool testMode,
                                            std::weak_ptr<SecondaryInitializationListener> listener) {
    calls.push_back("initialize " + gameId + (testMode ? " test=on" : " test=off"));
    if (m_initAsked) {
        ADD_FAILURE() << "secondary network initialised twice";
    }
    m_initAsked = true;
    // A repeated call is reported, yet its listener replaces the earlier one and receives the
    // answer.
    m_initListener = std::move(listener);
}

void ScriptedSecondaryAdNetwork::Load(const std::string& placementId,
                                      std::weak_ptr<SecondaryLoadListener> listener) {
    calls.push_back("load " + placementId);
    if (!m_initialized) {
        ADD_FAILURE() << "load of " << placementId << " before a completed initialisation";
    }
    // This must come before the new record is added, or the load would find itself under way.
    if (Loading(placementId)) {
        ADD_FAILURE() << "second load of " << placementId << " while one is under way";
    }
    // Recorded even after a breach, so the test can still answer it and the run goes on past the
    // first failure.
    m_loads.push_back({placementId, std::move(listener), {}, false});
}

void ScriptedSecondaryAdNetwork::Show(const std::string& placementId,
                                      std::weak_ptr<SecondaryShowListener> listener) {
    calls.push_back("show " + placementId);
    if (!m_initialized) {
        ADD_FAILURE() << "show of " << placementId << " before a completed initialisation";
    }
    m_shows.push_back({placementId, {}, std::move(listener), false});
}

void ScriptedSecondaryAdNetwork::CompleteInitialization() {
    ASSERT_TRUE(m_initAsked) << "nothing asked to initialise the secondary network";
    m_answers.Post([this] {
        // Set before the listener is told, so the listener may call Load straight away. A load
        // made after CompleteInitialization() but before the next frame still counts as too early.
        // The flag is set even if the listener has gone.
        m_initialized = true;
        if (auto listener = m_initListener.lock()) {
            listener->OnInitializationComplete();
        }
    });
}

void ScriptedSecondaryAdNetwork::FailInitialization(SecondaryInitializationError error, std::string message) {
    ASSERT_TRUE(m_initAsked) << "nothing asked to initialise the secondary network";
    // The initialised flag is left alone, so loads and shows keep failing the test; a later
    // CompleteInitialization() can still set it.
    m_answers.Post([this, error, message = std::move(message)] {
        if (auto listener = m_initListener.lock()) {
            listener->OnInitializationFailed(error, message);
        }
    });
}

bool ScriptedSecondaryAdNetwork::Loading(const std::string& placementId) const {
    return std::any_of(m_loads.begin(), m_loads.end(),
                       [&](const Pending& p) { return p.placement == placementId; });
}

void ScriptedSecondaryAdNetwork::AnswerLoad(const std::string& placementId, bool filled) {
    auto it = std::find_if(m_loads.begin(), m_loads.end(),
                           [&](const Pending& p) { return p.placement == placementId; });
    if (it == m_loads.end()) {
        ADD_FAILURE() << "no load of " << placementId << " is under way";
        return;
    }
    // The listener is copied out first because erasing the record invalidates the iterator. With
    // the record gone, the game may load the placement again even before this answer is delivered.
    auto listener = it->loadListener;
    m_loads.erase(it);
    m_answers.Post([listener, placementId, filled] {
        if (auto target = listener.lock()) {
            if (filled) {
                target->OnSecondaryAdLoaded(placementId);
            } else {
                target->OnSecondaryAdFailedToLoad(placementId, SecondaryLoadError::NoFill, "no fill");
            }
        }
    });
}

void ScriptedSecondaryAdNetwork::StartShow(const std::string& placementId) {
    for (Pending& show : m_shows) {
        if (show.placement == placementId && !show.started) {
            // Marked at once, so with two shows of a placement waiting, a second StartShow in the
            // same frame starts the second one. The record stays in the list until the show
            // completes or fails.
            show.started = true;
            m_answers.Post([listener = show.showListener, placementId] {
                if (auto target = listener.lock()) {
                    target->OnSecondaryAdShowStart(placementId);
                }
            });
            return;
        }
    }
    ADD_FAILURE() << "no show of " << placementId << " to start";
}

void ScriptedSecondaryAdNetwork::CompleteShow(const std::string& placementId,
                                              SecondaryShowCompletionState state) {
    // Takes the oldest show of the placement whether or not it has started, so a test can complete
    // one without StartShow.
    auto it = std::find_if(m_shows.begin(), m_shows.end(),
                           [&](const Pending& p) { return p.placement == placementId; });
    if (it == m_shows.end()) {
        ADD_FAILURE() << "no show of " << placementId << " to complete";
        return;
    }
    auto listener = it->showListener;
    m_shows.erase(it);
    m_answers.Post([listener, placementId, state] {
        if (auto target = listener.lock()) {
            target->OnSecondaryAdShowComplete(placementId, state);
        }
    });
}

void ScriptedSecondaryAdNetwork::FailShow(const std::string& placementId) {
    auto it = std::find_if(m_shows.begin(), m_shows.end(),
                           [&](const Pending& p) { return p.placement == placementId; });
    if (it == m_shows.end()) {
        ADD_FAILURE() << "no show of " << placementId << " to fail";
        return;
    }
    auto listener = it->showListener;
    // Removal ends the show for FullScreenAdShowing() immediately, one frame before the listener
    // learns of the failure.
    m_shows.erase(it);
    m_answers.Post([listener, placementId] {
        if (auto target = listener.lock()) {
            target->OnSecondaryAdShowFailure(placementId, SecondaryShowError::VideoPlayerError,
                                             "player error");
        }
    });
}

std::size_t ScriptedSecondaryAdNetwork::Count(const std::string& call) const {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

bool ScriptedSecondaryAdNetwork::FullScreenAdShowing() const {
    // A show that was requested but not started does not count. The answer turns true inside
    // StartShow itself, ahead of the start event.
    return std::any_of(m_shows.begin(), m_shows.end(), [](const Pending& show) { return show.started; });
}
