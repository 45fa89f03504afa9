/*
 * Puts the data folder's meshes first, then the folder found two levels above the running
 * executable, so /opt/x/bin/game looks under /opt/x, or the build tree's when that is no
 * directory.
 */
#include "app/NavMeshFolders.h"

#include <system_error>

std::vector<std::filesystem::path> NavMeshFolders(const std::filesystem::path& dataDir) {
    std::filesystem::path made = FE_NAVMESH_BUILD_DIR;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed = program.parent_path().parent_path() / FE_NAVMESH_INSTALL_DIR;
        if (std::filesystem::is_directory(installed, error)) {
            made = installed;
        }
    }
    return {dataDir / "navmesh", made};
}
