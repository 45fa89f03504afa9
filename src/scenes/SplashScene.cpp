/*
 * Builds the start scene: the single-instance managers, a camera, a canvas with the title, and one
 * of two screens, either a consent panel or a tap-to-continue band with a data-protection pop-up.
 * A compile flag picks the default screen, while the two-argument builder accepts either. Each
 * screen puts its flow component on an object outside the canvas, wires the buttons to it, and
 * hands it the deactivated panel or pop-up, which that component then controls.
 */
#include "flow/Splash.h"
#include "flow/SplashMnger.h"
#include "platform/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/FlowWidgets.h"
#include "scenes/GameScenes.h"
#include "scenes/screens/SplashScreen.h"
#include "scenes/services/SingleInstances.h"

#include <string>

namespace {

#ifdef FE_SPLASH_TAP_TO_CONTINUE
// The flag changes just the default: both screens are compiled either way, so a caller can still
// ask for the other one by argument.
constexpr SplashScreen kThisBuild = SplashScreen::TapToContinue;
#else
constexpr SplashScreen kThisBuild = SplashScreen::ConsentPanel;
#endif

using scenes::Place;
using scenes::Style;

// Leaves position and style to the caller, which is why the object comes back rather than its
// Text; TextOf fetches that when a style is needed.
SceneObject& Label(Runtime& runtime, SceneObject& parent, std::string name, std::string text) {
    SceneObject& object = runtime.CreateObject(std::move(name), &parent);
    object.Add<Text>()->text = std::move(text);
    return object;
}

// The object must already carry a Text, as those made by Label do, because the result is
// dereferenced unchecked.
Text& TextOf(SceneObject& object) {
    return *object.Get<Text>();
}

// A button with its caption on a child "Text", as the UI lays buttons out. Handlers hold their component
// by Ref, so a press after it is gone does nothing.
template <class Handler>
SceneObject& AddButton(Runtime& runtime, SceneObject& parent, std::string name, std::string caption,
                       Handler handler) {
    SceneObject& object = runtime.CreateObject(std::move(name), &parent);
    object.Add<Button>()->AddHandler(std::move(handler));
    Label(runtime, object, "Text", std::move(caption));
    return object;
}

// A laid-out button: `anchor` and `position` as scenes::Place, with its face.
SceneObject& Laid(SceneObject& button, Vec2 anchor, Vec2 position, Vec2 size, const Vec4& colour,
                  int fontSize = scenes::kButtonFont) {
    // Needs an object with a Button, such as AddButton returns; handing the same object back lets
    // the two calls nest.
    scenes::LayButton(*button.Get<Button>(), anchor, position, size, colour, fontSize);
    return button;
}

// Canvas/container: the consent panel, hidden until Splash opens it.
void BuildConsentPanel(Runtime& runtime, SceneObject& canvas) {
    // Splash stays outside the panel it opens, so deactivating the panel below does not deactivate
    // its owner along with it.
    Splash* splash = runtime.CreateObject("Splash").Add<Splash>();
    SceneObject& panel = runtime.CreateObject("container", &canvas);
    // A window in the middle, below the title.
    Place(panel, Vec2(0.5f), {0.0f, -40.0f}, {860.0f, 400.0f});
    scenes::Backdrop(panel, scenes::kPanelColour);
    SceneObject& message =
        Label(runtime, panel, "Message",
              "We use your data to show ads that fit you and to improve the game. Do you agree?");
    Place(message, {0.5f, 1.0f}, {0.0f, -30.0f}, {780.0f, 150.0f});
    Style(TextOf(message), scenes::kBodyFont);
    // Each handler copies this Ref by value, since the local is gone by the time a button is
    // pressed.
    const Ref<Splash> target(splash);
    Laid(AddButton(runtime, panel, "Yes", "Yes",
                   [target] {
                       if (target) {
                           target->Yes();
                       }
                   }),
         {0.5f, 0.0f}, {-150.0f, 120.0f}, {260.0f, 84.0f}, scenes::kGoColour);
    // Yes and No mirror each other about the middle: centres at -150 and 150 with width 260 cover
    // -280 to -20 and 20 to 280, leaving a gap of 40.
    Laid(AddButton(runtime, panel, "No", "No",
                   [target] {
                       if (target) {
                           target->No();
                       }
                   }),
         {0.5f, 0.0f}, {150.0f, 120.0f}, {260.0f, 84.0f}, scenes::kStopColour);
    Laid(AddButton(runtime, panel, "Privacy", "Privacy Policy",
                   [target] {
                       if (target) {
                           target->Privacy();
                       }
                   }),
         {0.5f, 0.0f}, {0.0f, 28.0f}, {320.0f, 64.0f}, scenes::kPlainColour, scenes::kBodyFont);
    panel.SetActivated(false);
    // Splash reaches the panel through this field, so a rebuilt or renamed panel must still be
    // assigned here.
    splash->container = panel;
}

// Canvas/TapToContinue (the whole screen) under Canvas/GDPopup, the data-protection pop-up that
// SplashMnger shows or hides at its start.
void BuildTapToContinue(Runtime& runtime, SceneObject& canvas) {
    SplashMnger* manager = runtime.CreateObject("SplashMnger").Add<SplashMnger>();
    const Ref<SplashMnger> target(manager);
    // A band across the bottom of the screen, so the pop-up above it never hides it: tapping goes on
    // whether the pop-up was answered or not.
    SceneObject& tap = AddButton(runtime, canvas, "TapToContinue", "Tap to continue", [target] {
        if (target) {
            target->TapToContinue();
        }
    });
    UiPlacement& band = scenes::RectOf(tap);
    band.anchorMin = Vec2(0.0f);
    band.anchorMax = Vec2(1.0f, 0.0f);
    band.pivot = Vec2(0.5f, 0.0f);
    band.anchorOffset = Vec2(0.0f, 30.0f);
    // The anchors span the parent's full width, so the width here is relative to it: minus two
    // margins leaves one free on each side. Both anchors have y 0, so the height of 110 is
    // absolute.
    band.size = Vec2(-2.0f * scenes::kMargin, 110.0f);
    scenes::Face(*tap.Get<Button>(), scenes::kGoColour, scenes::kHeadingFont);
    SceneObject& popup = runtime.CreateObject("GDPopup", &canvas);
    Place(popup, Vec2(0.5f), {0.0f, 40.0f}, {820.0f, 320.0f});
    scenes::Backdrop(popup, scenes::kPanelColour);
    SceneObject& message = Label(runtime, popup, "Message",
                                 "We care about your privacy. Please accept our privacy policy to go on.");
    Place(message, {0.5f, 1.0f}, {0.0f, -30.0f}, {740.0f, 130.0f});
    Style(TextOf(message), scenes::kBodyFont);
    Laid(AddButton(runtime, popup, "Accept", "Accept",
                   [target] {
                       if (target) {
                           target->AcceptGdpr();
                       }
                   }),
         {0.5f, 0.0f}, {-170.0f, 36.0f}, {280.0f, 84.0f}, scenes::kGoColour);
    Laid(AddButton(runtime, popup, "PrivacyPolicy", "Privacy Policy",
                   [target] {
                       if (target) {
                           target->privacyPolicyClicked();
                       }
                   }),
         {0.5f, 0.0f}, {170.0f, 36.0f}, {280.0f, 84.0f}, scenes::kPlainColour);
    popup.SetActivated(false);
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
    // Must come before the screen is built: the managers store the first-run defaults, which have
    // to exist before anything reads progress keys.
    CreateSingleInstanceManagers(runtime);
    runtime.CreateObject("Main Camera").SetTag("MainCamera");
    SceneObject& canvas = runtime.CreateObject("Canvas");
    scenes::ScreenCanvas(canvas);
    scenes::Backdrop(canvas, scenes::kScreenColour);
    SceneObject& title = Label(runtime, canvas, "Title", "Family Errands");
    Place(title, {0.5f, 1.0f}, {0.0f, -30.0f}, {1000.0f, 80.0f});
    Style(TextOf(title), scenes::kTitleFont, Text::Alignment::Center, scenes::kTitleColour);
    // Any value other than TapToContinue gets the consent panel.
    if (screen == SplashScreen::TapToContinue) {
        BuildTapToContinue(runtime, canvas);
    } else {
        BuildConsentPanel(runtime, canvas);
    }
}
