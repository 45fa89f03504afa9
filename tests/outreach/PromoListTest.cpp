/*
 * Checks the pure text rules behind the promotion: which list lines become entries, which ids and
 * rotation periods are accepted, and which store links are built or may be opened. Tables of
 * inputs are run through static functions, so no runtime, settings or server is needed. Broken
 * lines are dropped and counted one by one, while a body over the size limit is refused as a
 * whole.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "outreach/PromoList.h"

namespace {

// Keeps the entries' order, so one comparison checks both which lines survived and their sequence.
std::vector<std::string> Ids(const PromoList::Result& result) {
    std::vector<std::string> ids;
    for (const PromoEntry& entry : result.entries) {
        ids.push_back(entry.id);
    }
    return ids;
}

TEST(PromoList, KeepsWellFormedLinesInOrderAndSkipsEveryBrokenOne) {
    struct Case {
        const char* what;
        std::string body;
        std::vector<std::string> ids;
        std::size_t skipped;
    };
    // The length is passed explicitly because a string built from the bare pointer would end at
    // the embedded zero byte. sizeof also counts the terminator, hence the minus one.
    constexpr char kNul[] = "com.a.x_3\nbin\0ary.id_3\ncom.b.y_4";
    const std::string nul(kNul, sizeof(kNul) - 1);
    // A final line break opens no further line, so "com.a.x_3\n" skips 0 while three bare breaks
    // skip 3. Categories are limited by length, not by value: 123456789 passes, but 1234567890 is
    // skipped although it would fit in 32 bits. A repeated id counts as skipped even when its
    // category differs.
    const std::vector<Case> cases = {
        {"well formed", "com.a.x_3\ncom.b.y_5\n123456_1", {"com.a.x", "com.b.y", "123456"}, 0},
        {"empty body", "", {}, 0},
        {"line break after the last line", "com.a.x_3\n", {"com.a.x"}, 0},
        {"empty line inside", "com.a.x_3\n\ncom.b.y_5", {"com.a.x", "com.b.y"}, 1},
        {"only line breaks", "\n\n\n", {}, 3},
        {"no underscore", "com.a.x3\ncom.b.y_5", {"com.b.y"}, 1},
        {"two underscores", "com.a_x_3\ncom.b.y_5", {"com.b.y"}, 1},
        {"category not a number", "com.a.x_three\ncom.b.y_-1\ncom.c.z_+4\ncom.d.w_", {}, 4},
        {"category too long", "com.a.x_1234567890\ncom.b.y_123456789", {"com.b.y"}, 1},
        {"repeated id: the first stays", "com.a.x_3\ncom.a.x_5\ncom.b.y_5", {"com.a.x", "com.b.y"}, 1},
        {"carriage returns at line ends", "com.a.x_3\r\ncom.b.y_5\r", {"com.a.x", "com.b.y"}, 0},
        {"carriage return inside", "com.a\r.x_3\ncom.b.y_5", {"com.b.y"}, 1},
        {"path characters", "../../etc/passwd_3\ncom.a/x_3\ncom.a.x?id=1_3\n%2e%2e_3", {}, 4},
        {"link characters", "javascript:alert(1)_3\ncom.a.x#frag_3\ncom.a x_3", {}, 3},
        {"ids of dots only name folders", "._3\n.._3\n...._1\ncom.b.y_5", {"com.b.y"}, 3},
        {"game keys are no ids", "GameToShow_3\nLevel1Locked_3\nNeverRate_1", {}, 3},
        {"binary", nul, {"com.a.x", "com.b.y"}, 1},
        {"high bytes", "com.\xc3\xa9t\xc3\xa9.x_3\ncom.b.y_5", {"com.b.y"}, 1},
        {"white space around fields", " com.a.x_3\ncom.b.y_5 ", {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PromoList::Result result = PromoList::Parse(c.body);
        // Skipped lines never make the body refused, not even when no entry is left.
        EXPECT_FALSE(result.refused);
        EXPECT_EQ(Ids(result), c.ids);
        EXPECT_EQ(result.skipped, c.skipped);
    }
}

TEST(PromoList, EntriesKeepTheirLineAndCategory) {
    // The line keeps its leading zero and loses only the carriage return, while the category is
    // read as a number: "03" gives 3.
    const PromoList::Result result = PromoList::Parse("com.a.x_03\r\n42_8");
    ASSERT_EQ(result.entries.size(), 2u);
    EXPECT_EQ(result.entries[0].line, "com.a.x_03");
    EXPECT_EQ(result.entries[0].category, 3);
    EXPECT_EQ(result.entries[1].line, "42_8");
    EXPECT_EQ(result.entries[1].category, 8);
}

TEST(PromoList, OversizedBodiesAreRefusedAndLongListsCut) {
    std::string big;
    // Stops at the first size above the limit, at most 10 bytes over. Each line is well formed, so
    // only the size can cause the refusal.
    while (big.size() <= PromoList::kMaxBodyBytes) {
        big += "com.a.x_3\n";
    }
    const PromoList::Result refused = PromoList::Parse(big);
    EXPECT_TRUE(refused.refused);
    EXPECT_TRUE(refused.entries.empty());

    std::string many;
    // Numbered ids keep the lines distinct, as repeats would be skipped for another reason. The
    // last five lines fall past the limit and are counted as skipped.
    for (std::size_t n = 0; n < PromoList::kMaxEntries + 5; ++n) {
        many += "com.game" + std::to_string(n) + ".x_1\n";
    }
    const PromoList::Result cut = PromoList::Parse(many);
    EXPECT_EQ(cut.entries.size(), PromoList::kMaxEntries);
    EXPECT_EQ(cut.skipped, 5u);
    EXPECT_EQ(cut.entries.back().id, "com.game" + std::to_string(PromoList::kMaxEntries - 1) + ".x");
}

TEST(PromoList, IdsArePlain) {
    // An id without a dot passes only if it is all digits. The underscore in "com.a_b.c" is
    // allowed here, though Parse skips a line with two underscores.
    for (const char* id : {"com.a.x", "a.b", "com.a_b.c", "123456789", "A.9"}) {
        EXPECT_TRUE(PromoList::IsPlainId(id)) << id;
    }
    // "GameToShow" must fail because games are marked in the settings under their ids, and such an
    // id would overwrite the game's own key.
    for (const char* id :
         {"", "abc", "GameToShow", "a/b", "a..b/c", "a b.c", "a.b;rm", "a.b\n", ".", "..", "..."}) {
        EXPECT_FALSE(PromoList::IsPlainId(id)) << id;
    }
    // Digits alone are a valid form, so one character too many is the only ground for refusal.
    EXPECT_FALSE(PromoList::IsPlainId(std::string(PromoList::kMaxIdLength, '1') + "1"));
}

TEST(PromoList, RepeatRateIsAWholeNumberWithWhiteSpaceAround) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Zero and negative numbers parse, leaving the fallback period to the caller. The whole text
    // must be used up: "0x10" gives no value instead of 0. 2147483648, one above the 32-bit
    // maximum, gives none either and doesn't wrap.
    for (const Case c : {Case{"10", 10}, Case{" 10\n", 10}, Case{"\t7\r\n", 7}, Case{"0", 0}, Case{"-5", -5},
                         Case{"+3", 3}, Case{"2147483647", 2147483647}, Case{"", std::nullopt},
                         Case{"   ", std::nullopt}, Case{"ten", std::nullopt}, Case{"10s", std::nullopt},
                         Case{"1 0", std::nullopt}, Case{"1.5", std::nullopt}, Case{"+-3", std::nullopt},
                         Case{"2147483648", std::nullopt}, Case{"0x10", std::nullopt}}) {
        EXPECT_EQ(PromoList::ParseRepeatRate(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(PromoList, StoreLinksPerPlatformAndOnlyWebOrStoreLinksOpen) {
    // The last argument is the link to keep where the platform has no store form, so only Desktop
    // returns "old". In the encoded id, & becomes %26; left bare, it would start a new query
    // parameter.
    EXPECT_EQ(PromoList::StoreLink(HostPlatform::Android, "com.a.x", "old"),
              "https://store.example.com/store/apps/details?id=com.a.x");
    EXPECT_EQ(PromoList::StoreLink(HostPlatform::Ios, "12345", "old"),
              "itms-apps://apps.example.org/app/id12345");
    EXPECT_EQ(PromoList::StoreLink(HostPlatform::Desktop, "com.a.x", "old"), "old");
    // Ids reach store links checked, and are encoded anyway.
    EXPECT_EQ(PromoList::StoreLink(HostPlatform::Android, "a&b=c d", ""),
              "https://store.example.com/store/apps/details?id=a%26b%3Dc%20d");

    for (const char* link : {"https://a.example/x", "http://a.example", "market://details?id=a.b",
                             "itms-apps://apps.example.org/app/id1"}) {
        EXPECT_TRUE(PromoList::IsOpenableLink(link)) << link;
    }
    for (const char* link : {"", "https://", "file:///etc/passwd", "javascript:alert(1)", "/bin/sh",
                             "HTTPS:x", " https://a.example"}) {
        EXPECT_FALSE(PromoList::IsOpenableLink(link)) << link;
    }
}

} // namespace
