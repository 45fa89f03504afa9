#include "app/GameServices.h"

#include <memory>

#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/physics/BulletPhysicsWorld.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/audio/AudioDevice.h"
#include "platform/physics/PhysicsWorld.h"

void InstallGameServices(Runtime& runtime, const std::filesystem::path& dataDir) {
    Services::Install<SettingsStore>(
        std::make_shared<SqliteSettingsStore>(SqliteSettingsStore::DefaultPath(dataDir)));
    // The headless program plays its sound on the host's clock; the window build will install a real
    // device here instead. The runtime is gone before ShutdownGameServices, so the device is never
    // removed from it: no frame can reach the device once it is dropped.
    auto audio = std::make_shared<HeadlessAudioDevice>();
    runtime.AddSystem(*audio);
    Services::Install<AudioDevice>(audio);
    // Colliders and bodies leave the world as the runtime destroys them, so the world, like the audio
    // device, outlives the runtime.
    auto physics = std::make_shared<BulletPhysicsWorld>();
    runtime.AddSystem(*physics);
    Services::Install<PhysicsWorld>(physics);
}

void ShutdownGameServices(Runtime& /*runtime*/) {
    if (SettingsStore* store = Services::Get<SettingsStore>()) {
        store->Save();
    }
    Services::Clear();
}
