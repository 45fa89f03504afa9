/*
 * On F5 it reads the current level's file as a trial and loads the gameplay scene only if that
 * succeeds.
 */
#include "scenes/levels/LevelFileReloader.h"

#include "flow/SceneNames.h"
#include "platform/Input.h"
#include "platform/Keys.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "scenes/levels/LevelFiles.h"

void LevelFileReloader::OnFrame() {
    if (!Input::KeyWentDown(Keys::F5)) {
        return;
    }
    const int level = Settings::ReadInt("CurrentLevel");
    // Filled only to learn whether the file reads; it is dropped on return, not handed to the
    // scene.
    scenes::levels::LevelData data;
    DataError error;
    if (!scenes::levels::LoadLevelData(level, data, error)) {
        Log::Error("Level " + std::to_string(level) + " not reloaded: " + error.Describe());
        return;
    }
    Log::Info("Level " + std::to_string(level) + " reloaded from " + scenes::levels::LevelFileName(level));
    Scenes::Load(flow::kGameplay);
}
