#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The levels of an autoplay run, from `--levels`: numbers and ranges separated by commas ("3,5-7"), each
// level 1 to 10, in the order given, a level named twice played once.
class LevelList {
public:
    static constexpr int kFirst = 1;
    static constexpr int kLast = 10;

    // The levels, or nullopt with `error` saying what is wrong (an empty item, a word, a level out of
    // range, a range that runs backwards).
    static std::optional<std::vector<int>> Parse(std::string_view text, std::string& error);
    // Every level, 1 to 10.
    static std::vector<int> All();
};
