#include "app/GameServices.h"

#include <memory>

#include "engine/navigation/DetourNavigationWorld.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/navigation/NavigationWorld.h"

namespace {
// The navigation world is a frame system as well as a service; kept here to leave the frame loop again.
std::shared_ptr<DetourNavigationWorld> g_navigation;
} // namespace

void InstallGameServices(Runtime& runtime, const std::filesystem::path& dataDir) {
    Services::Install<SettingsStore>(
        std::make_shared<SqliteSettingsStore>(SqliteSettingsStore::DefaultPath(dataDir)));
    g_navigation = std::make_shared<DetourNavigationWorld>();
    Services::Install<NavigationWorld>(g_navigation);
    runtime.AddSystem(*g_navigation);
}

void ShutdownGameServices(Runtime& runtime) {
    if (SettingsStore* store = Services::Get<SettingsStore>()) {
        store->Save();
    }
    if (g_navigation) {
        runtime.RemoveSystem(*g_navigation);
        g_navigation.reset();
    }
    Services::Clear();
}
