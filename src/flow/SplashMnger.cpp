/*
 * Shows or hides the data-protection pop-up from one stored flag and leaves for the menu loading
 * scene on a tap.
 */
#include "flow/SplashMnger.h"

#include "flow/SceneNames.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"

namespace {
constexpr const char* kAcceptedKey = "GDPRPopup";

void ShowPopup(const Ref<SceneObject>& popup, bool show) {
    if (popup) {
        popup->SetActivated(show);
    } else {
        // Logged for hiding as well as showing, so a missing pop-up is noticed even after
        // acceptance.
        Log::Error("SplashMnger: no data-protection pop-up (GDPopup) in the scene");
    }
}
} // namespace

void SplashMnger::OnStart() {
    // Sets the state both ways, so the pop-up's active state in the scene data does not matter.
    ShowPopup(GDPopup, Settings::ReadInt(kAcceptedKey) == 0);
}

void SplashMnger::AcceptGdpr() {
    Settings::WriteInt(kAcceptedKey, 1);
    Settings::Save();
    ShowPopup(GDPopup, false);
}

void SplashMnger::TapToContinue() {
    Scenes::Load(flow::kMenuLoadingIndex);
}

void SplashMnger::privacyPolicyClicked() {
    Application::OpenLink(kPrivacyPolicyUrl);
}
