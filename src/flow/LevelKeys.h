#pragma once

#include <string>
#include <string_view>

// Settings keys of one level: "Level" + the level number in plain decimal + a suffix ("Level7Locked").
namespace flow {

inline constexpr int kLevelCount = 10;

inline std::string LevelKey(int level, std::string_view suffix) {
    std::string key = "Level" + std::to_string(level);
    key += suffix;
    return key;
}

} // namespace flow
