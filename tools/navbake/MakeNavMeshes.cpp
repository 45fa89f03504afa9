// Builds the navigation mesh of every level's gameplay scene, as the game builds it, into a folder the
// game reads (NavMeshStore files): run with the game's build, so that even a first start on one core
// loads its mesh instead of building it. A file is only ever used for the exact geometry it was built
// from, so a mesh made by an older build is never taken for a changed world.
//
//   make-navmeshes FOLDER
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "app/GameServices.h"
#include "app/ScriptedDriver.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/navigation/DetourNavigationWorld.h"
#include "flow/LevelManager.h"
#include "flow/SceneNames.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/navigation/NavigationWorld.h"
#include "scenes/GameScenes.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-navmeshes FOLDER\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("fe-make-navmeshes-" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    std::filesystem::create_directories(scratch);
    std::filesystem::create_directories(out);
    // Only what goes wrong is worth a line of the build's output.
    int errors = 0;
    Log::SetSink([&errors](const Log::Line& line) {
        if (line.level == Log::Level::Error) {
            ++errors;
            std::fprintf(stderr, "make-navmeshes: %s\n", line.text.c_str());
        }
    });
    int built = 0;
    {
        auto host = std::make_unique<HeadlessHost>();
        Runtime& runtime = host->runtime();
        InstallGameServices(runtime, scratch);
        auto* navigation = dynamic_cast<DetourNavigationWorld*>(Services::Get<NavigationWorld>());
        if (!navigation) {
            std::fprintf(stderr, "make-navmeshes: the game has no navigation world\n");
            return 1;
        }
        navigation->builder().SetStoreFolders({out});
        RegisterGameScenes(runtime);
        std::ostringstream said;
        ScriptedDriver driver(*host, said);
        for (int level = 1; level <= LevelManager::kLevels; ++level) {
            driver.Execute("setting-set CurrentLevel int " + std::to_string(level), 1);
            runtime.LoadScene(flow::kGameplayIndex);
            host->RunFrame();
            built += navigation->hasMesh() ? 1 : 0;
        }
        host.reset();
        ShutdownGameServices(runtime);
    }
    std::filesystem::remove_all(scratch, ignored);
    std::printf("make-navmeshes: %d of %d levels' meshes in %s\n", built, LevelManager::kLevels,
                out.string().c_str());
    return built == LevelManager::kLevels && errors == 0 ? 0 : 1;
}
