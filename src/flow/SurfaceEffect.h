#pragma once

#include "platform/Component.h"

// A moving look on a surface, such as the water's scrolling texture. The level manager switches off every
// one on the water together with the water's renderer; the effects themselves live with the objectives.
class SurfaceEffect : public Component {};
