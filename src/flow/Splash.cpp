/*
 * Decides at scene start between the menu loading scene and the consent panel, using one stored
 * flag. On the first run the flag is saved, then a sequence opens the panel; either answer starts
 * a second sequence that leaves the scene.
 */
#include "flow/Splash.h"

#include "flow/SceneNames.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"

namespace {
constexpr const char* kShownKey = "displayedPermissionPopupppppp";
constexpr const char* kConsentKey = "consentGiven";
constexpr float kPanelDelay = 1.0f;
constexpr float kMenuDelay = 0.75f;
} // namespace

void Splash::OnStart() {
    if (Settings::ReadInt(kShownKey) != 0) {
        Scenes::Load(flow::kMenuLoadingIndex);
        // Returning here keeps the panel sequence from starting while the scene is being left.
        return;
    }
    Settings::WriteInt(kShownKey, 1);
    Settings::Save();
    StartSequence(showConsentPopup());
}

void Splash::Yes() {
    StartSequence(OpenMenu());
}

void Splash::No() {
    Settings::WriteInt(kConsentKey, 0);
    Settings::Save();
    StartSequence(OpenMenu());
}

void Splash::Privacy() {
    Application::OpenLink(kPrivacyPolicyUrl);
}

Sequence Splash::showConsentPopup() {
    co_await Wait(kPanelDelay);
    // Checked after the wait, when the panel is about to be used, so a missing one gives a log
    // line instead of a null access.
    if (container) {
        container->SetActivated(true);
    } else {
        Log::Error("Splash: no consent panel (container) in the scene");
    }
}

Sequence Splash::OpenMenu() {
    co_await Wait(kMenuDelay);
    Scenes::Load(flow::kMenuLoadingIndex);
}
