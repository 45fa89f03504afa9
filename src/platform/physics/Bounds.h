#pragma once

// Colliders report their world extent in the same axis-aligned box type as renderers, so code that
// measures a character over both (renderers and colliders) sees one Bounds.
#include "platform/render/Bounds.h"
