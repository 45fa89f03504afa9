#pragma once

#include <functional>
#include <iosfwd>
#include <optional>

#include "app/HostOptions.h"

// The three ways the program runs. Each installs the backends, starts at the first scene, saves the
// settings on the way out and returns the exit code (0 ran, 2 bad script file, 3 no screenshot).

// Without a window: drives frames from the --play script, or in real time on the manual clock until the
// game quits or the user interrupts.
int RunHeadlessSession(const HostOptions& options);
// In a window: the --play script on the manual clock (and --screenshot of its last frame), or the game
// in real time until the window closes. Falls back to headless, saying so on one line, if no window
// opens (except for --screenshot, which fails with 3).
int RunWindowSession(const HostOptions& options);
// --headless, else the window when there is a display, else headless with one line saying why.
int RunGameSession(const HostOptions& options);
// The bot over the levels of --levels in a window, acting through SDL's events as a person's hands
// would, on the manual clock: kept to real time when `paced` (a demo to watch), else as fast as frames
// are drawn (a test). Its lines go to `out`; 0 when every level was completed, nullopt when no window
// could be opened.
std::optional<int> RunAutoplayInWindow(const HostOptions& options, bool paced, std::ostream& out);

// Runs on the main thread after each frame of a --record session, with the number of frames run so far:
// a test plays its player from here, on frames, whatever the machine's speed. Empty: nothing runs.
void SetRecordFrameHook(std::function<void(long long)> hook);
