#include "app/GameServices.h"

#include <memory>

#include "app/MadeDataFolder.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/data/TomlDataReader.h"
#include "engine/headless/RecordingOverlaySurface.h"
#include "engine/navigation/DetourNavigationWorld.h"
#include "engine/physics/BulletPhysicsWorld.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "platform/OverlaySurface.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/audio/AudioDevice.h"
#include "platform/data/DataReader.h"
#include "platform/http/HttpClient.h"
#include "platform/http/ImageFetcher.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/SceneOptions.h"

#include "engine/audio_openal/OpenAlAudioDevice.h"
#include "engine/http/HttpImageFetcher.h"
// The browser's requests are its own fetch's; the window's go through libcurl.
#if defined(__EMSCRIPTEN__)
#include "engine/http_web/WebHttpClient.h"
using GameHttpClient = WebHttpClient;
#else
#include "engine/http_curl/CurlHttpClient.h"
using GameHttpClient = CurlHttpClient;
#endif

void InstallGameServices(Runtime& runtime, const std::filesystem::path& dataDir, SoundOutput sound,
                         std::shared_ptr<RecordingOverlaySurface> overlay) {
    Services::Install<SettingsStore>(
        std::make_shared<SqliteSettingsStore>(SqliteSettingsStore::DefaultPath(dataDir)));
    // The levels' placements are read from their files as each gameplay scene is built.
    Services::Install<DataReader>(std::make_shared<TomlDataReader>());
    // The synthesised clips are kept for the next start beside the settings.
    scenes::Options().clipFolder = dataDir / "clip-cache";
    scenes::Options().madeClipFolder = MadeDataFolder("clips");
    // The window build plays through the sound card; the headless program, and a window without a
    // sound card, play on the host's clock without a sound (voices still start and end on time). The
    // runtime is gone before ShutdownGameServices, so the device is never removed from it: no frame
    // can reach the device once it is dropped.
    std::shared_ptr<OpenAlAudioDevice> speaker;
    if (sound == SoundOutput::Device) {
        speaker = OpenAlAudioDevice::Open(); // logs and gives nullptr when there is no device
    }
    if (speaker) {
        runtime.AddSystem(*speaker);
        Services::Install<AudioDevice>(speaker);
    } else {
        auto audio = std::make_shared<HeadlessAudioDevice>();
        runtime.AddSystem(*audio);
        Services::Install<AudioDevice>(audio);
    }
    // Colliders and bodies leave the physics world as the runtime destroys them, so the world, like
    // the audio device, outlives the runtime.
    auto physics = std::make_shared<BulletPhysicsWorld>();
    runtime.AddSystem(*physics);
    Services::Install<PhysicsWorld>(physics);
    // Likewise the navigation world: it rebuilds its mesh as scenes are built and moves the agents.
    auto navigation = std::make_shared<DetourNavigationWorld>();
    // Meshes are read from the data folder's own, kept when one had to be built, then from those the
    // game's build made.
    navigation->builder().SetStoreFolders({dataDir / "navmesh", MadeDataFolder("navmesh")});
    runtime.AddSystem(*navigation);
    Services::Install<NavigationWorld>(navigation);
    // Downloads complete in BeginFrame, so sequences waiting on them go on in the same frame; fetched
    // pictures are kept in the data folder for the next run.
    auto http = std::make_shared<GameHttpClient>();
    runtime.AddSystem(*http);
    Services::Install<HttpClient>(http);
    auto images = std::make_shared<HttpImageFetcher>(http, dataDir / "image-cache");
    runtime.AddSystem(*images);
    Services::Install<ImageFetcher>(images);
    // The overlay keeps what each frame drew (the ads command reads it); the window's also shows it, and
    // is a frame system of the runtime already.
    if (!overlay) {
        overlay = std::make_shared<RecordingOverlaySurface>();
        runtime.AddSystem(*overlay);
    }
    Services::Install<OverlaySurface>(overlay);
}

void ShutdownGameServices(Runtime& /*runtime*/) {
    if (SettingsStore* store = Services::Get<SettingsStore>()) {
        store->Save();
    }
    Services::Clear();
    // The next session may run on another data folder (the tests' are removed after each).
    scenes::Options().clipFolder.clear();
    scenes::Options().madeClipFolder.clear();
}
