/*
 * Builds the one-line summary of a finished level from the stored fields, with helpers for digit
 * grouping and for rewording a screen message. A completed level shows stars and time, a failed
 * one its reason, and both end with the frame count.
 */
#include "automation/LevelReport.h"

#include <cctype>

std::string LevelReport::Grouped(long long number) {
    const bool negative = number < 0;
    std::string digits = std::to_string(negative ? -number : number);
    // Works from the right so that earlier commas do not shift later places: 1234567 gets one at
    // 4, then at 1.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return negative ? "-" + digits : digits;
}

std::string LevelReport::Words(const std::string& shown) {
    std::string words = shown;
    while (!words.empty() && (words.back() == '!' || words.back() == '.' || words.back() == ' ')) {
        words.pop_back();
    }
    if (!words.empty()) {
        // The cast matters because tolower is undefined for negative char values.
        words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
    }
    return words.empty() ? "no reason shown" : words;
}

std::string LevelReport::Line() const {
    std::string line = "level " + std::to_string(level) + ": ";
    if (completed) {
        line += "completed, ";
        if (!notSaved.empty()) {
            line += "not saved: " + notSaved + ", ";
        }
        // 72 seconds print as "1 m 12 s".
        line += std::to_string(stars) + (stars == 1 ? " star, " : " stars, ") +
                std::to_string(secondsLeft / 60) + " m " + std::to_string(secondsLeft % 60) + " s left, ";
    } else {
        line += "failed, " + reason + ", ";
    }
    return line + Grouped(frames) + (frames == 1 ? " frame" : " frames");
}
