#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// The tap-to-continue first screen, the alternative to Splash. The data-protection pop-up `GDPopup` is
// shown at every scene start until the player accepts it once ("GDPRPopup" = 1); tapping continues to
// the menu loading scene at once, accepted or not.
class SplashMnger : public Component {
public:
    // Scene data: the data-protection pop-up with its accept button.
    Ref<SceneObject> GDPopup;

    // The developer's privacy-policy page that privacyPolicyClicked() opens.
    static constexpr const char* kPrivacyPolicyUrl = "https://familyerrands.example/privacy";

    void OnStart() override;

    // Button handlers.
    void AcceptGdpr();
    void TapToContinue();
    void privacyPolicyClicked();
};
