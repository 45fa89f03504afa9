// Makes what a first start would otherwise make, into the folders the game reads: FOLDER/navmesh, the
// navigation mesh of every level's gameplay scene as the game builds it (NavMeshStore files), and
// FOLDER/clips, every synthesised clip (ClipCache files). Run with the game's build, so that even a first
// start on one core reads them instead of making them. A file is only ever used for exactly what it was
// made from (the geometry's hash, the synthesiser's key), so one made by an older build is never taken
// for a changed world or synthesiser.
//
//   make-first-run-data FOLDER
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "app/GameServices.h"
#include "audio/GameSounds.h"
#include "automation/ScriptedDriver.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/navigation/DetourNavigationWorld.h"
#include "flow/LevelManager.h"
#include "flow/SceneNames.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/audio/ClipCache.h"
#include "platform/navigation/NavigationWorld.h"
#include "scenes/GameScenes.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-first-run-data FOLDER\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::filesystem::path meshes = out / "navmesh";
    const std::filesystem::path clipFolder = out / "clips";
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("fe-make-first-run-data-" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    std::filesystem::create_directories(scratch);
    std::filesystem::create_directories(meshes);
    std::filesystem::create_directories(clipFolder);
    // Only what goes wrong is worth a line of the build's output; it fails the build only where a mesh
    // or a clip could not be made (a game that logs an error still plays, and the tests say why).
    Log::SetSink([](const Log::Line& line) {
        if (line.level == Log::Level::Error) {
            std::fprintf(stderr, "make-first-run-data: %s\n", line.text.c_str());
        }
    });
    int built = 0;
    {
        auto host = std::make_unique<HeadlessHost>();
        Runtime& runtime = host->runtime();
        InstallGameServices(runtime, scratch);
        auto* navigation = dynamic_cast<DetourNavigationWorld*>(Services::Get<NavigationWorld>());
        if (!navigation) {
            std::fprintf(stderr, "make-first-run-data: the game has no navigation world\n");
            return 1;
        }
        navigation->builder().SetStoreFolders({meshes});
        RegisterGameScenes(runtime);
        std::ostringstream said;
        ScriptedDriver driver(*host, said);
        for (int level = 1; level <= LevelManager::kLevels; ++level) {
            driver.Execute("setting-set CurrentLevel int " + std::to_string(level), 1);
            runtime.OpenScene(flow::kGameplayIndex);
            host->RunFrame();
            built += navigation->hasMesh() ? 1 : 0;
        }
        host.reset();
        ShutdownGameServices(runtime);
    }
    std::filesystem::remove_all(scratch, ignored);
    const std::vector<std::string_view> names(GameSounds::kNames.begin(), GameSounds::kNames.end());
    int clips = 0;
    for (const auto& clip : ClipCache::Load(GameSounds::Book(), clipFolder, names)) {
        clips += clip ? 1 : 0;
    }
    std::printf("make-first-run-data: %d of %d levels' meshes, %d of %zu clips in %s\n", built,
                LevelManager::kLevels, clips, names.size(), out.string().c_str());
    return built == LevelManager::kLevels && clips == static_cast<int>(names.size()) ? 0 : 1;
}
