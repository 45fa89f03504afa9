#pragma once

#include "platform/Component.h"

// The only component of "QuitScene": asks the application to quit at its scene start.
class QuitManager : public Component {
public:
    void OnStart() override;
};
