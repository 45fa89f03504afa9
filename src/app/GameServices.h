#pragma once

#include <filesystem>

class Runtime;

// Installs the engine services the game uses, with their files in `dataDir`, and removes them again. An
// orderly shutdown saves the settings.
void InstallGameServices(Runtime& runtime, const std::filesystem::path& dataDir);
void ShutdownGameServices(Runtime& runtime);
