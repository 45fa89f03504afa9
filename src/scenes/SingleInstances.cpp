#include "scenes/SingleInstances.h"

#include "flow/GlobalSettingsObject.h"
#include "platform/Runtime.h"
#include "scenes/AdsManagerObject.h"
#include "scenes/AudioManagers.h"

void CreateSingleInstanceManagers(Runtime& runtime) {
    // First: the first-run defaults must be in the store before anything reads progress keys.
    runtime.CreateObject("GlobalSettingsObject").AddComponent<GlobalSettingsObject>();

    CreateAdsManager(runtime);
    CreateAudioManagers(runtime);

    // The other single-instance managers go here, each on a root object of its own, in this order:
    // cross-promotion, rate prompt and rate panel, pop-ups.
}
