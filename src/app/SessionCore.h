#pragma once

#include "app/GameServices.h"
#include "app/HostOptions.h"
#include "engine/window/SdlWindowHost.h"
#include "platform/FrameSystem.h"
#include "platform/Runtime.h"

// What every run mode shares: installing the game's services and starting at the first scene, the
// guards that take them down in order on every way out, and the window's options for the flags.

// Declared before the host so the runtime (and every OnDestroy) is gone before the services are, and
// the settings are saved on every way out.
struct ServicesGuard {
    Runtime* runtime = nullptr;
    ~ServicesGuard() {
        if (runtime) {
            ShutdownGameServices(*runtime);
        }
    }
};

// Installs the backends and the ad networks for `options`, prints the seed and every scene entered, and
// loads the first scene. `window` is the window the game draws in, if any.
void StartGame(Runtime& runtime, const HostOptions& options, ServicesGuard& guard,
               SoundOutput sound = SoundOutput::Headless, SdlWindowHost* window = nullptr);

// Takes a frame system out of the runtime on every way out of a scope.
struct SystemGuard {
    Runtime& runtime;
    FrameSystem& system;
    SystemGuard(Runtime& r, FrameSystem& s) : runtime(r), system(s) {}
    SystemGuard(const SystemGuard&) = delete;
    SystemGuard& operator=(const SystemGuard&) = delete;
    ~SystemGuard() { runtime.RemoveSystem(system); }
};

// The window for the flags: full screen, shadow map; a script's window runs unpaced on its input only.
WindowOptions WindowOptionsFor(const HostOptions& options);
