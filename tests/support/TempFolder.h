#pragma once

#include <filesystem>
#include <string>

// A fresh, empty folder under the system's temporary folder, removed with everything in it when the
// object goes. A folder that cannot be made is a test failure; the path is then empty.
class TempFolder {
public:
    // `prefix` names the folder ("fe-road" makes "/tmp/fe-road-XXXXXX").
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    operator const std::filesystem::path&() const { return m_path; }

private:
    std::filesystem::path m_path;
};
