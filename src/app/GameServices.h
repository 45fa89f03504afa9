#pragma once

#include <filesystem>
#include <memory>

class RecordingOverlaySurface;
class Runtime;

// Where sound goes: the system's sound device (silent, with one log line, when none opens), or nowhere
// on the host's clock (headless).
enum class SoundOutput { Headless, Device };

// Installs the engine services the game uses, with their files in `dataDir`, and removes them again. An
// orderly shutdown saves the settings.
// `overlay` is the surface the overlay draws on (the window's); without one, drawings are only recorded.
void InstallGameServices(Runtime& runtime, const std::filesystem::path& dataDir,
                         SoundOutput sound = SoundOutput::Headless,
                         std::shared_ptr<RecordingOverlaySurface> overlay = nullptr);
void ShutdownGameServices(Runtime& runtime);
