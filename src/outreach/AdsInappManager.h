#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

// The one advertising manager of a run. Screens ask it for ads through `instance`, which is null until
// the manager exists; callers must check it.
class AdsInappManager : public Component {
public:
    static Ref<AdsInappManager> instance;

    void ShowInterstitial();
};
