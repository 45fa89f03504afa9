#pragma once

// What the level benchmarks share: the median and 99th percentile of frame times, and a data folder of
// the process's own.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

struct FrameFigures {
    double median = 0.0;
    double p99 = 0.0;
};

inline FrameFigures Figures(std::vector<double> milliseconds) {
    FrameFigures figures;
    std::sort(milliseconds.begin(), milliseconds.end());
    if (!milliseconds.empty()) {
        figures.median = milliseconds[milliseconds.size() / 2];
        figures.p99 = milliseconds[std::min(milliseconds.size() - 1, milliseconds.size() * 99 / 100)];
    }
    return figures;
}

// A data folder of its own under the temporary folder ("fe-bench-<what>-<pid>"), removed at the end.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& what) {
        path =
            std::filesystem::temp_directory_path() / ("fe-bench-" + what + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path path;
};
