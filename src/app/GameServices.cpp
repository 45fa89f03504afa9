#include "app/GameServices.h"

#include <memory>

#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/navigation/DetourNavigationWorld.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/audio/AudioDevice.h"
#include "platform/navigation/NavigationWorld.h"

void InstallGameServices(Runtime& runtime, const std::filesystem::path& dataDir) {
    Services::Install<SettingsStore>(
        std::make_shared<SqliteSettingsStore>(SqliteSettingsStore::DefaultPath(dataDir)));
    // The headless program plays its sound on the host's clock; the window build will install a real
    // device here instead. The runtime is gone before ShutdownGameServices, so the device is never
    // removed from it: no frame can reach the device once it is dropped.
    auto audio = std::make_shared<HeadlessAudioDevice>();
    runtime.AddSystem(*audio);
    Services::Install<AudioDevice>(audio);
    // Likewise the navigation world: it rebuilds its mesh as scenes are built and moves the agents.
    auto navigation = std::make_shared<DetourNavigationWorld>();
    runtime.AddSystem(*navigation);
    Services::Install<NavigationWorld>(navigation);
}

void ShutdownGameServices(Runtime& /*runtime*/) {
    if (SettingsStore* store = Services::Get<SettingsStore>()) {
        store->Save();
    }
    Services::Clear();
}
