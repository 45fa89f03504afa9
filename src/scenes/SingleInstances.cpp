#include "scenes/services/SingleInstances.h"

#include "flow/GlobalSettingsObject.h"
#include "platform/Runtime.h"
#include "scenes/SceneOptions.h"
#include "scenes/services/AdsManagerObject.h"
#include "scenes/services/AudioManagers.h"
#include "scenes/services/OutreachParts.h"

void CreateSingleInstanceManagers(Runtime& runtime) {
    // First: the first-run defaults must be in the store before anything reads progress keys.
    runtime.CreateObject("GlobalSettingsObject").Add<GlobalSettingsObject>();

    CreateAdsManager(runtime);
    CreateAudioManagers(runtime);

    // Then, each on a root object of its own: cross-promotion, rate prompt and rate panel, pop-ups.
    scenes::BuildCrossPromo(runtime, scenes::Options().promoServer);
    // The kept prompt only holds the panel; the main menu's copy runs the timing rule at each menu start.
    scenes::BuildRatePrompt(runtime, false);
    scenes::BuildRatingPanel(runtime);
    scenes::BuildPopups(runtime);
}
