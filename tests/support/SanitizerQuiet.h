#pragma once

// Keeps the graphics libraries SDL opens loaded until the process ends, so the leak check at exit can
// tell their process-long allocations from ours. Call before the first window opens; idempotent.
void KeepGraphicsLibrariesLoaded();
