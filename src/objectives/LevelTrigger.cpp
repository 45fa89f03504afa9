#include "objectives/LevelTrigger.h"
