#pragma once

#include "engine/navigation/RecastNavMeshBuilder.h"

#include <cstdint>
#include <filesystem>
#include <memory>

// Built navigation meshes as files, one per input: "navmesh-<key>.bin" in a folder, where the key is
// RecastNavMeshBuilder::Hash of the world's geometry and the build settings. A mesh depends on nothing
// else, so a file of the same key is the mesh a build would make; when the world changes, its key does,
// and the old file is simply never asked for again. A file that does not read back whole (a different
// format, cut short, its bytes changed) counts as missing.
namespace nav_mesh_store {

std::filesystem::path FileFor(const std::filesystem::path& folder, std::uint64_t key);

// The mesh kept for `key` in `folder`, or null.
std::shared_ptr<const RecastNavMeshBuilder::Tiles> Load(const std::filesystem::path& folder,
                                                        std::uint64_t key);

// Writes the mesh for `key` into `folder` (made when missing) through a temporary file, so a reader
// never sees half of one. False, with one log line, when it cannot be written.
bool Save(const std::filesystem::path& folder, std::uint64_t key, const RecastNavMeshBuilder::Tiles& tiles);

} // namespace nav_mesh_store
