#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return;
    }
    m_path = pattern;
}

TempFolder::~TempFolder() {
    if (m_path.empty()) {
        return;
    }
    // A test may have taken the owner's rights away to provoke a failure; give them back first.
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}
