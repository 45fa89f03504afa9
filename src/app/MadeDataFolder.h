#pragma once

#include <filesystem>
#include <string_view>

// The folder `name` of what the game's build made for a first start to read instead of making it (the
// levels' navigation meshes, the synthesised clips; tools/firstrun): next to an installed program
// (share/family-errands/<name>), else in the build tree; empty in the browser, which makes its own.
std::filesystem::path MadeDataFolder(std::string_view name);
