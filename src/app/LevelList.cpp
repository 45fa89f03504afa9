/*
 * Reads a list of levels such as "3,5-7" into the numbers 3, 5, 6, 7. Levels keep the order in
 * which they were first written, and repeats are dropped. The first bad item ends the reading with
 * a message in `error` and no list.
 */
#include "app/LevelList.h"

#include <algorithm>
#include <charconv>

namespace {

// A level number: digits only, no sign or spaces, within the game's levels.
bool ParseLevel(std::string_view text, int& level) {
    // With at most two digits from_chars can neither fail nor overflow, so its result is not
    // checked. "07" is accepted as 7, "007" is not.
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    std::from_chars(text.data(), text.data() + text.size(), level);
    return level >= LevelList::kFirst && level <= LevelList::kLast;
}

} // namespace

std::optional<std::vector<int>> LevelList::Parse(std::string_view text, std::string& error) {
    std::vector<int> levels;
    const std::string range = "levels " + std::to_string(kFirst) + " to " + std::to_string(kLast);
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view item =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (item.empty()) {
            error = "--levels: an empty item in \"" + std::string(text) + "\"";
            return std::nullopt;
        }
        const std::size_t dash = item.find('-');
        int first = 0;
        int last = 0;
        // A single level fills both ends, so it goes on as a range of one. "5-" fails on its empty
        // half, and "1-2-3" on the dash left in "2-3".
        const bool ok = dash == std::string_view::npos ? ParseLevel(item, first) && ParseLevel(item, last)
                                                       : ParseLevel(item.substr(0, dash), first) &&
                                                             ParseLevel(item.substr(dash + 1), last);
        if (!ok) {
            error = "--levels: \"" + std::string(item) + "\" is not a level or a range of " + range;
            return std::nullopt;
        }
        if (last < first) {
            error = "--levels: the range \"" + std::string(item) + "\" runs backwards";
            return std::nullopt;
        }
        for (int level = first; level <= last; ++level) {
            // "7,5-7" gives 7, 5, 6: the second 7 is skipped.
            if (std::find(levels.begin(), levels.end(), level) == levels.end()) {
                levels.push_back(level);
            }
        }
        if (comma == std::string_view::npos) {
            return levels;
        }
        // After a trailing comma this is the end of the text, so the next item is empty and
        // refused.
        start = comma + 1;
    }
}

std::vector<int> LevelList::All() {
    std::vector<int> levels;
    for (int level = kFirst; level <= kLast; ++level) {
        levels.push_back(level);
    }
    return levels;
}
