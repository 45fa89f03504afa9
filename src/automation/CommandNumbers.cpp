/*
 * Turns the words of a command's text into floats and prints floats back with a fixed number of
 * digits. Reading stops at the first bad word, so after a false result the list may hold only the
 * words before it.
 */
#include "automation/CommandNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

bool ParseNumbers(const std::string& rest, std::vector<float>& numbers) {
    std::istringstream words(rest);
    std::string word;
    numbers.clear();
    while (words >> word) {
        float value = 0.0f;
        const char* end = word.data() + word.size();
        auto [ptr, ec] = std::from_chars(word.data(), end, value);
        // from_chars must use up the whole word, so "1.5x" fails; it also reads "inf" and "nan",
        // which the finite test refuses.
        if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
            return false;
        }
        numbers.push_back(value);
    }
    return true;
}

bool ParseNumbers(const std::string& rest, std::size_t count, std::vector<float>& numbers) {
    return ParseNumbers(rest, numbers) && numbers.size() == count;
}

std::string Fixed(float v, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(v));
    return text;
}
