#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// The main menu: play (to the level selection), exit and the back key (to the quit question), privacy
// policy, more games, rate, and a settings panel with the music and sound switches. At its scene start
// it starts the menu music, the promotion icon and the banner and puts the time scale back to 1.
//
// The switches act on the audio sources of the kept "MusicManager" and "SoundManager" objects for the rest
// of the run; nothing is stored. The single instances it calls may be missing (a test scene, a piece not
// built in): each call is skipped then.
//
// Lifecycle: lives with its scene; `instance` is the live one (set at OnCreate when empty). The back key is
// read in OnLateFrame, after every update of the frame. Main thread only.
class MenuManager : public Component {
public:
    static Ref<MenuManager> instance;

    Ref<SceneObject> SettingContainer;
    Ref<SceneObject> soundOn;
    Ref<SceneObject> soundOFF;
    Ref<SceneObject> musicOn;
    Ref<SceneObject> musicOFF;

    void OnCreate() override;
    void OnStart() override;
    void OnLateFrame() override;
    void OnDestroy() override;

    // Button handlers.
    void PlayButtonPressed();
    void ExitBttn();
    void PrivacyPolicyButtonPressed();
    void MoreGameButtonPressed();
    void RateUsButtonPressed();
    void SettingButtonPressed();
    void CloseSetting();
    void MusicON();
    void MusicOFF();
    void SoundON();
    void SoundOFF();

private:
    void EscapeButtonPressed();
};
