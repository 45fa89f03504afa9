/*
 * Checks its two references once, then leaves the work to a sequence that clones, places,
 * activates and schedules the removal of each copy.
 */
#include "objectives/MagicScript.h"

#include "platform/Log.h"
#include "platform/Runtime.h"

void MagicScript::OnStart() {
    if (!Magic || !Pivot) {
        Log::Warning("MagicScript: \"" + object().name() + "\" has no effect template or pivot");
        return;
    }
    StartSequence(MagicLoop());
}

Sequence MagicScript::MagicLoop() {
    for (;;) {
        // Waiting first puts the first copy one period after the start: copies appear at about 1.0
        // s and 2.0 s, and the first goes at 2.2 s.
        co_await Wait(kPeriod);
        // Either object may have gone during the wait; the loop then ends and is not restarted
        // here.
        if (!Magic || !Pivot) {
            co_return;
        }
        SceneObject& copy = Clone(*Magic);
        copy.transform().SetPose(Pivot->transform().position(), Pivot->transform().rotation());
        copy.SetActivated(true);
        Destroy(copy, kLifetime);
    }
}
