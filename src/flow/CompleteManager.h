#pragma once

#include "platform/Component.h"

// The "levelCompleted" screen. At scene start it turns the level's latest result into stored progress:
// the best result ("Level<N>MaxCompletedTime") is raised only by a strictly greater latest result
// ("Level<N>CompleteTime"), and the next level's lock is opened. Its buttons lead on through the loading
// scene or back to the main menu. Lives and dies with its scene. Main thread only.
class CompleteManager : public Component {
public:
    // Next level; after level 10 the game goes on with level 1 (no click, no save on that branch).
    void NextButtonPressed();
    // The same level again ("CurrentLevel" unchanged).
    void ReplayButtonPressed();
    void MainMenuButtonPressed();

    void OnStart() override;

private:
    void StarChecker();
};
