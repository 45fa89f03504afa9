#pragma once

#include <memory>
#include <string>

// The secondary ad network: interstitial and rewarded placements addressed by id, installed in the
// service table. Main thread only. Every answer goes to the listener given with the call, on the main
// thread, during the network's frame delivery (FrameSystem::BeginFrame of the backend), never from inside
// the call. Listeners are held weakly: an answer whose listener has gone is dropped.

enum class SecondaryInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class SecondaryLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class SecondaryShowError {
    Unknown,
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError
};
// How a shown placement ended: only Completed means it was watched to the end.
enum class SecondaryShowCompletionState { Skipped, Completed, Unknown };

class SecondaryInitializationListener {
public:
    virtual ~SecondaryInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(SecondaryInitializationError error, const std::string& message) = 0;
};

class SecondaryLoadListener {
public:
    virtual ~SecondaryLoadListener() = default;
    virtual void OnSecondaryAdLoaded(const std::string& placementId) = 0;
    virtual void OnSecondaryAdFailedToLoad(const std::string& placementId, SecondaryLoadError error,
                                           const std::string& message) = 0;
};

// Show answers: either one failure, or a start, any clicks, and one completion.
class SecondaryShowListener {
public:
    virtual ~SecondaryShowListener() = default;
    virtual void OnSecondaryAdShowFailure(const std::string& placementId, SecondaryShowError error,
                                          const std::string& message) = 0;
    virtual void OnSecondaryAdShowStart(const std::string& placementId) = 0;
    virtual void OnSecondaryAdShowClick(const std::string& placementId) = 0;
    virtual void OnSecondaryAdShowComplete(const std::string& placementId,
                                           SecondaryShowCompletionState state) = 0;
};

class SecondaryAdNetwork {
public:
    virtual ~SecondaryAdNetwork() = default;

    // Answers once: complete or failed. Loads and shows before a completed initialisation fail.
    virtual void Initialize(const std::string& gameId, bool testMode,
                            std::weak_ptr<SecondaryInitializationListener> listener) = 0;
    // Answers loaded or failed to load for that placement. A loaded placement stays loaded until shown.
    virtual void Load(const std::string& placementId, std::weak_ptr<SecondaryLoadListener> listener) = 0;
    virtual void Show(const std::string& placementId, std::weak_ptr<SecondaryShowListener> listener) = 0;
    // One of this network's placements is over the game now: its show has started and not ended.
    virtual bool FullScreenAdShowing() const = 0;
};

const char* SecondaryShowCompletionStateName(SecondaryShowCompletionState state);
