/*
 * Checks the text side of automated play with tables of cases: how a level list is parsed, how a
 * level's outcome is printed as one line, and which flag combinations are accepted. The tests
 * share no state and can run in any order. A list that LevelList::Parse accepts, such as "3,5-7",
 * has to arrive unchanged in HostOptions::levels, and the full list stands in when no levels are
 * named.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/HostOptions.h"
#include "app/LevelList.h"
#include "automation/LevelReport.h"

namespace {

TEST(LevelList, ReadsNumbersAndRangesInTheOrderGiven) {
    struct Case {
        const char* text;
        std::optional<std::vector<int>> levels; // nullopt: refused
    };
    // Levels keep the order in which they are first named: in "2,2,1-3" the second 2 is dropped,
    // then the range adds 1 and 3 but not 2 again. Numbers run from 1 to 10, so 0 and 11 are
    // refused, and one bad piece, as in "3,,4", refuses the whole text.
    const std::vector<Case> cases = {
        {"3", std::vector<int>{3}},
        {"3,5-7", std::vector<int>{3, 5, 6, 7}},
        {"1-10", std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"10,1", std::vector<int>{10, 1}},
        {"4-4", std::vector<int>{4}},
        {"2,2,1-3", std::vector<int>{2, 1, 3}}, // a level named twice is played once
        {"", std::nullopt},
        {"3,", std::nullopt},
        {",3", std::nullopt},
        {"3,,4", std::nullopt},
        {"0", std::nullopt},
        {"11", std::nullopt},
        {"7-5", std::nullopt},
        {"-3", std::nullopt},
        {"3-", std::nullopt},
        {"1-2-3", std::nullopt},
        {"+3", std::nullopt},
        {" 3", std::nullopt},
        {"three", std::nullopt},
        {"003", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        std::string error;
        const auto levels = LevelList::Parse(c.text, error);
        EXPECT_EQ(levels, c.levels);
        // A result and an error text exclude each other: a refusal has to say why, an accepted
        // list leaves the text empty.
        EXPECT_EQ(error.empty(), c.levels.has_value()) << error;
    }
}

TEST(LevelReport, PrintsOneLinePerLevel) {
    struct Case {
        LevelReport report;
        const char* line;
    };
    // Seconds are split into minutes and the rest, so 72 prints as 1 m 12 s and 319 as 5 m 19 s. A
    // failed level shows its reason in place of stars and time, and a count of 1 takes the
    // singular.
    const std::vector<Case> cases = {
        {{3, true, 2, 72, "", 5412, ""}, "level 3: completed, 2 stars, 1 m 12 s left, 5,412 frames"},
        {{1, true, 1, 45, "", 999, ""}, "level 1: completed, 1 star, 0 m 45 s left, 999 frames"},
        {{10, true, 3, 600, "", 1234567, ""},
         "level 10: completed, 3 stars, 10 m 0 s left, 1,234,567 frames"},
        {{3, false, 0, 0, "time ran out", 14460, ""}, "level 3: failed, time ran out, 14,460 frames"},
        {{8, false, 0, 0, "you struck a passer-by", 1, ""},
         "level 8: failed, you struck a passer-by, 1 frame"},
        {{5, false, 0, 0, "not reached", 0, ""}, "level 5: failed, not reached, 0 frames"},
        {{5, true, 3, 319, "", 4169, "database or disk is full"},
         "level 5: completed, not saved: database or disk is full, 3 stars, 5 m 19 s left, 4,169 frames"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.report.Line(), c.line);
    }
    // Words fits an on-screen message into the middle of a line: first letter lowered, closing
    // exclamation mark dropped, a fixed phrase for an empty one.
    EXPECT_EQ(LevelReport::Words("The camera saw you!"), "the camera saw you");
    EXPECT_EQ(LevelReport::Words("Time ran out!"), "time ran out");
    EXPECT_EQ(LevelReport::Words(""), "no reason shown");
}

TEST(AutoplayFlags, GoTogetherAndAreChecked) {
    struct Case {
        std::vector<std::string> arguments;
        bool ok;
        std::vector<int> levels;
        int rounds;
    };
    const std::vector<int> all = LevelList::All();
    const std::vector<Case> cases = {
        {{"--autoplay"}, true, all, 1},
        {{"--autoplay", "--levels", "3,5-7"}, true, {3, 5, 6, 7}, 1},
        {{"--autoplay", "--rounds", "100", "--headless"}, true, all, 100},
        {{"--autoplay", "--levels", "11"}, false, all, 1},
        {{"--autoplay", "--rounds", "0"}, false, all, 1},
        {{"--autoplay", "--rounds", "-2"}, false, all, 1},
        {{"--autoplay", "--rounds", "2x"}, false, all, 1},
        {{"--autoplay", "--rounds"}, false, all, 1},
        {{"--levels", "3"}, false, {3}, 1}, // without --autoplay
        {{"--rounds", "3"}, false, all, 3}, // without --autoplay
        {{"--autoplay", "--play", "x.txt"}, false, all, 1},
        {{"--autoplay", "--dev"}, false, all, 1}, // the bot plays as a player: no developer buttons
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.arguments) {
            joined += a + " ";
        }
        SCOPED_TRACE(joined);
        const HostOptions options = HostOptions::Parse(c.arguments);
        EXPECT_EQ(options.errors.empty(), c.ok);
        // On refused rows only the presence of an error counts; their levels and rounds columns
        // are not compared.
        if (c.ok) {
            EXPECT_TRUE(options.autoplay);
            EXPECT_EQ(options.levels, c.levels);
            EXPECT_EQ(options.rounds, c.rounds);
        }
    }
}

} // namespace
