#include "flow/Splash.h"
#include "flow/SplashMnger.h"
#include "platform/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/GameScenes.h"
#include "scenes/SingleInstances.h"
#include "scenes/SplashScreen.h"

#include <string>

namespace {

#ifdef FE_SPLASH_TAP_TO_CONTINUE
constexpr SplashScreen kThisBuild = SplashScreen::TapToContinue;
#else
constexpr SplashScreen kThisBuild = SplashScreen::ConsentPanel;
#endif

SceneObject& Label(Runtime& runtime, SceneObject& parent, std::string name, std::string text) {
    SceneObject& object = runtime.CreateObject(std::move(name), &parent);
    object.AddComponent<Text>()->text = std::move(text);
    return object;
}

// A button with its caption on a child "Text", as the UI lays buttons out. Handlers hold their component
// by Ref, so a press after it is gone does nothing.
template <class Handler>
void AddButton(Runtime& runtime, SceneObject& parent, std::string name, std::string caption,
               Handler handler) {
    SceneObject& object = runtime.CreateObject(std::move(name), &parent);
    object.AddComponent<Button>()->AddListener(std::move(handler));
    Label(runtime, object, "Text", std::move(caption));
}

// Canvas/container: the consent panel, hidden until Splash opens it.
void BuildConsentPanel(Runtime& runtime, SceneObject& canvas) {
    Splash* splash = runtime.CreateObject("Splash").AddComponent<Splash>();
    SceneObject& panel = runtime.CreateObject("container", &canvas);
    Label(runtime, panel, "Message",
          "We use your data to show ads that fit you and to improve the game. Do you agree?");
    const Ref<Splash> target(splash);
    AddButton(runtime, panel, "Yes", "Yes", [target] {
        if (target) {
            target->Yes();
        }
    });
    AddButton(runtime, panel, "No", "No", [target] {
        if (target) {
            target->No();
        }
    });
    AddButton(runtime, panel, "Privacy", "Privacy Policy", [target] {
        if (target) {
            target->Privacy();
        }
    });
    panel.SetActive(false);
    splash->container = panel;
}

// Canvas/TapToContinue (the whole screen) under Canvas/GDPopup, the data-protection pop-up that
// SplashMnger shows or hides at its start.
void BuildTapToContinue(Runtime& runtime, SceneObject& canvas) {
    SplashMnger* manager = runtime.CreateObject("SplashMnger").AddComponent<SplashMnger>();
    const Ref<SplashMnger> target(manager);
    AddButton(runtime, canvas, "TapToContinue", "Tap to continue", [target] {
        if (target) {
            target->TapToContinue();
        }
    });
    SceneObject& popup = runtime.CreateObject("GDPopup", &canvas);
    Label(runtime, popup, "Message",
          "We care about your privacy. Please accept our privacy policy to go on.");
    AddButton(runtime, popup, "Accept", "Accept", [target] {
        if (target) {
            target->AcceptGdpr();
        }
    });
    AddButton(runtime, popup, "PrivacyPolicy", "Privacy Policy", [target] {
        if (target) {
            target->privacyPolicyClicked();
        }
    });
    popup.SetActive(false);
    manager->GDPopup = popup;
}

} // namespace

SplashScreen SplashScreenOfThisBuild() {
    return kThisBuild;
}

void BuildSplashScene(Runtime& runtime) {
    BuildSplashScene(runtime, kThisBuild);
}

void BuildSplashScene(Runtime& runtime, SplashScreen screen) {
    CreateSingleInstanceManagers(runtime);
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    SceneObject& canvas = runtime.CreateObject("Canvas");
    Label(runtime, canvas, "Title", "Family Errands");
    if (screen == SplashScreen::TapToContinue) {
        BuildTapToContinue(runtime, canvas);
    } else {
        BuildConsentPanel(runtime, canvas);
    }
}
