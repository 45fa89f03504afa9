#include "scenes/SingleInstances.h"

#include "flow/GlobalSettingsObject.h"
#include "platform/Runtime.h"

void CreateSingleInstanceManagers(Runtime& runtime) {
    // First: the first-run defaults must be in the store before anything reads progress keys.
    runtime.CreateObject("GlobalSettingsObject").AddComponent<GlobalSettingsObject>();

    // The other single-instance managers go here, each on a root object of its own, in this order:
    // advertising, music, sound, cross-promotion, rate prompt and rate panel, pop-ups.
}
