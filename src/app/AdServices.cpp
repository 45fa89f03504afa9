#include "app/AdServices.h"

#include <memory>

#include "engine/ads/OfflineAdConfig.h"
#include "engine/ads/OfflineAdDisplay.h"
#include "engine/ads/OfflinePrimaryAdNetwork.h"
#include "engine/ads/OfflineSecondaryAdNetwork.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"

void InstallAdServices(Runtime& runtime, const std::string& config) {
    std::string why;
    std::optional<OfflineAdConfig> parsed = OfflineAdConfig::Parse(config, &why);
    if (!parsed) {
        Log::Warning("ads: the offline ad configuration is not used (" + why + "); defaults instead");
        parsed = OfflineAdConfig();
    }
    auto display = std::make_shared<OfflineAdDisplay>();
    auto primary = std::make_shared<OfflinePrimaryAdNetwork>(*parsed, display);
    auto secondary = std::make_shared<OfflineSecondaryAdNetwork>(*parsed, display);
    // The networks own the screen together. The screen first: a card it closes at the start of a frame is
    // answered by the networks that frame.
    runtime.AddSystem(*display);
    runtime.AddSystem(*primary);
    runtime.AddSystem(*secondary);
    Services::Install<PrimaryAdNetwork>(primary);
    Services::Install<SecondaryAdNetwork>(secondary);
}
