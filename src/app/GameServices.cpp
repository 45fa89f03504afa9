#include "app/GameServices.h"

#include <memory>

#include "engine/settings/SqliteSettingsStore.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

void InstallGameServices(Runtime& /*runtime*/, const std::filesystem::path& dataDir) {
    Services::Install<SettingsStore>(
        std::make_shared<SqliteSettingsStore>(SqliteSettingsStore::DefaultPath(dataDir)));
}

void ShutdownGameServices(Runtime& /*runtime*/) {
    if (SettingsStore* store = Services::Get<SettingsStore>()) {
        store->Save();
    }
    Services::Clear();
}
