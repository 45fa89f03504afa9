#include "app/MadeDataFolder.h"

#include <system_error>

std::filesystem::path MadeDataFolder(std::string_view name) {
#ifdef __EMSCRIPTEN__
    // The page carries no files made with a native build: the browser makes its own on the first start.
    (void)name;
    return {};
#else
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::path installed = program.parent_path().parent_path() / FE_MADE_INSTALL_DIR / name;
        if (std::filesystem::is_directory(installed, error)) {
            return installed;
        }
    }
    return std::filesystem::path(FE_MADE_BUILD_DIR) / name;
#endif
}
