#pragma once

#include "platform/Component.h"

// The "levelFailed" screen: the failure sound, the menu music selected again (song 0, started by the
// music manager on its next frame), and the ways on. A failed level writes nothing to the settings.
// Lives and dies with its scene. Main thread only.
class FailedManager : public Component {
public:
    void ReplayButtonPressed();
    void MainMenuButtonPressed();
    // Click and the developer's page; the screen stays.
    void MoreGamesButtonPressed();

    void OnStart() override;
};
