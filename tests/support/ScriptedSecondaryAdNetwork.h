#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/FrameSystem.h"
#include "platform/ads/AdAnswerQueue.h"
#include "platform/ads/SecondaryAdNetwork.h"

// A secondary ad network whose answers the test gives; each control queues one answer for the next
// frame's BeginFrame (add the network as a frame system). Calls are written to `calls` ("initialize
// game-1 test=off", "load video", "show video") and checked: no load or show before a completed
// initialisation, no second load of a placement while one is under way, no answer the game did not ask
// for. A breach is a test failure.
class ScriptedSecondaryAdNetwork : public SecondaryAdNetwork, public FrameSystem {
public:
    void Initialize(const std::string& gameId, bool testMode,
                    std::weak_ptr<SecondaryInitializationListener> listener) override;
    void Load(const std::string& placementId, std::weak_ptr<SecondaryLoadListener> listener) override;
    void Show(const std::string& placementId, std::weak_ptr<SecondaryShowListener> listener) override;

    void BeginFrame(double realTime) override { m_answers.Deliver(realTime); }

    void CompleteInitialization();
    void FailInitialization(SecondaryInitializationError error, std::string message);
    // Answers the pending load of `placementId`.
    void AnswerLoad(const std::string& placementId, bool filled);
    // Answers the oldest unanswered show of `placementId`.
    void StartShow(const std::string& placementId);
    void CompleteShow(const std::string& placementId, SecondaryShowCompletionState state);
    void FailShow(const std::string& placementId);

    std::vector<std::string> calls;
    std::size_t Count(const std::string& call) const;
    // A show that has started (StartShow) and not yet ended.
    bool FullScreenAdShowing() const override;
    bool initialized() const { return m_initialized; }
    bool Loading(const std::string& placementId) const;

private:
    struct Pending {
        std::string placement;
        std::weak_ptr<SecondaryLoadListener> loadListener;
        std::weak_ptr<SecondaryShowListener> showListener;
        bool started = false;
    };

    AdAnswerQueue m_answers;
    std::weak_ptr<SecondaryInitializationListener> m_initListener;
    bool m_initAsked = false;
    bool m_initialized = false;
    std::vector<Pending> m_loads;
    std::vector<Pending> m_shows;
};
