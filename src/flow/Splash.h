#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"

// The consent screen of the first scene. On its scene start it either passes straight on to the menu
// loading scene (the screen was shown once already, whatever was answered) or records that the screen
// has been shown and opens `container` one second later. The flag is written before the player answers,
// so closing the game with the panel open does not bring it back.
//
// Yes() and No() load the menu loading scene 0.75 s later (No() first stores the declined consent);
// Privacy() opens the privacy-policy document and leaves the panel open. The timed sequences count scaled
// time and end with this component's object, like every sequence.
class Splash : public Component {
public:
    // Scene data: the consent panel with the yes, no and privacy-policy buttons; inactive in the scene.
    Ref<SceneObject> container;

    // The privacy-policy document that Privacy() opens.
    static constexpr const char* kPrivacyPolicyUrl = "https://familyerrands.example/privacy-policy.html";

    void OnStart() override;

    // Button handlers.
    void Yes();
    void No();
    void Privacy();

private:
    Sequence showConsentPopup();
    Sequence OpenMenu();
};
