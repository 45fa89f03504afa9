#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

// Writes the first-run defaults of the level progress, once per installation, and then lives for the
// whole run, carried across every scene change.
//
// Lifecycle: the first instance created in a run stores itself in `instance` (in OnCreate) and keeps its
// scene object across scenes. Any later instance (the scene that carries it loaded again) destroys its
// own scene object at once in OnCreate, so it never reaches OnStart and never writes anything. The
// defaults are written in OnStart of the surviving instance, and only when the store does not hold
// "settingsDone000029"; the presence of that key alone decides, its value is never compared.
// Main thread only.
class GlobalSettingsObject : public Component {
public:
    // The one live instance, or null.
    static Ref<GlobalSettingsObject> instance;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
};
