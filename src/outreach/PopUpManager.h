#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The game's confirmation pop-up, used to ask whether the player wants to quit. It sits on the scene
// object "PopupCanvas", which the main menu finds by name.
//
// Lifecycle: single instance. The first one keeps its object across scenes and stores itself in
// `instance` at OnCreate; a later one destroys its object at once. Every close sets the window's local
// scale to 0 and nothing here sets it back: the window's opening animation (scene data) grows it whenever
// it is activated. Main thread only.
class PopUpManager : public Component {
public:
    static constexpr const char* kQuitHeading = "Alert";
    static constexpr const char* kQuitMessage = "Are you sure you want to quit this game ?";

    static Ref<PopUpManager> instance;

    Ref<SceneObject> popUpCanvas;
    Ref<SceneObject> Quitcontainer;
    Ref<Text> popUpHeadingText;
    Ref<Text> popUpMessageText;
    Ref<Image> okButton;
    Ref<Image> appQuitYesButton;
    Ref<Image> appQuitNoButton;
    Ref<Image> rateYesButton;
    Ref<Image> rateNeverButton;
    // The scene that Yes loads, set by the scene data from the scene road ("QuitScene"). Outreach sits
    // below the flow that owns the scene names, so the name comes in as data.
    std::string quitScene;

    void OnCreate() override;
    void OnDestroy() override;

    // Opens the quit question; opening it while open changes nothing visible.
    void displayApplicationQuitPopup();
    // No: closes the pop-up and brings the promotion icon back.
    void OKPressed();
    // Yes: closes the pop-up and loads quitScene, which ends the application. With no quitScene set it
    // only closes, with one log line.
    void quitGame();

private:
    void Close();
};
