#pragma once

#include "platform/Component.h"

// Marks an area gate volume; the car's trigger recognises the gate by its tag, not by this component.
class LevelTrigger : public Component {};
