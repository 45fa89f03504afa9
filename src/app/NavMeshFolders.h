#pragma once

#include <filesystem>
#include <vector>

// Where the game keeps navigation meshes (NavMeshStore files), in the order they are read: the data
// folder's own (written when a mesh had to be built), then the folder made with the game's build, next
// to an installed program or else in the build tree.
std::vector<std::filesystem::path> NavMeshFolders(const std::filesystem::path& dataDir);
