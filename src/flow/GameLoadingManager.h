#pragma once

#include "platform/Component.h"
#include "platform/Sequence.h"

// The loading scene before every level. At its scene start it sets the time scale back to 1 (a level
// left through the pause panel arrives at 0), then after 1 s asks the advertising manager for an
// interstitial and 1 s later loads the gameplay scene (build index 5), whether an ad is showing or not.
// Both waits count scaled time, so the scene lasts at least two seconds. Without an advertising manager
// the request is skipped and the load still happens.
class GameLoadingManager : public Component {
public:
    static constexpr float kBeforeAdSeconds = 1.0f;
    static constexpr float kAfterAdSeconds = 1.0f;
    // From the scene start to the gameplay scene's load (what its progress bar fills over).
    static constexpr float kLoadingSeconds = kBeforeAdSeconds + kAfterAdSeconds;

    void OnStart() override;

private:
    Sequence WaitForLoading();
};
