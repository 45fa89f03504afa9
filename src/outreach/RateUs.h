#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// The rate prompt that opens by itself. Timing, per installation: the first check stores the Unix time
// ("oldDateTime"); the second check shows the panel once unconditionally ("FirstTimeRateUs"); after that
// a check shows it when the current time's whole-hour count is at least the stored one's plus
// `showAfterHours`, and stores the current time. "NeverRate" = 1 (never or rate) ends it for good.
// Time is UnixTime::Now(), which tests replace.
//
// Lifecycle: at OnStart the first instance stores itself in `i` and keeps its object across scenes; a
// later one destroys its object at the end of the frame. Either way, with `checkRateOnStart` the check
// then runs on this component, so a copy in a scene (pointing at the kept panel) checks at each of that
// scene's starts. Main thread only.
class RateUs : public Component {
public:
    static Ref<RateUs> i;

    Ref<SceneObject> ratePanel; // with the later, never and rate buttons
    bool checkRateOnStart = false;
    std::int32_t showAfterHours = 24;

    void OnStart() override;
    void OnDestroy() override;

    // The timing rule, on this component.
    void RateSequence();
    // Runs the timing rule on `i`; nothing without one.
    static void CheckRating();
    // Opens `i`'s panel without hiding the promotion icon; nothing without one or its panel.
    static void ShowRatingUnconditionally();
    // Hides the promotion icon and opens this component's panel.
    void RatingPopup();

    // Panel buttons.
    void LaterRate();
    void NeverRate();
    void Rate();
};
