#pragma once

#include <optional>
#include <string>

#include "app/HostOptions.h"

// The run modes, one file each; GameSession picks one for the flags. A window mode gives nullopt when no
// window could be opened, so the caller can fall back.

// ScriptSession.cpp: the --play script, headless (a script's taps press buttons as the window's do) or in
// a window (with `screenshot` and --screenshot); and why a --play file cannot be a script (empty when
// it may be).
int RunScriptHeadless(const HostOptions& options);
std::optional<int> RunScriptInWindow(const HostOptions& options);
std::string ScriptProblem(const std::string& script);

// RecordSession.cpp: the game in a window on the manual clock, written to the --record file.
std::optional<int> RecordInWindow(const HostOptions& options);

// AutoplaySession.cpp: the bot without a window, as fast as frames run (RunAutoplayInWindow is in
// GameSession.h); and the demo without a display: the bot over every level.
int RunAutoplayHeadless(const HostOptions& options);
int RunHeadlessDemo(const HostOptions& options);

// InteractiveSession.cpp: the game in real time, in a window for a person, or headless until it quits
// or is interrupted.
std::optional<int> RunInteractiveWindow(const HostOptions& options);
int RunHeadlessRealTime(const HostOptions& options);
