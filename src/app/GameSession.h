#pragma once

#include "app/HostOptions.h"

// Runs the game headless: installs the backends, starts at the first scene, and drives frames from a
// script or, without one, in real time until the game quits or the user interrupts. Returns the exit code.
int RunHeadlessSession(const HostOptions& options);
