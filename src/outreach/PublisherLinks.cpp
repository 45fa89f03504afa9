/*
 * Holds the game's publisher addresses as a constant table and hands out one column of a row per
 * call. PrivacyPolicy and DeveloperPage check the row against kRows before they index, so a bad
 * row number gives an empty string. Nothing here changes at run time, so the calls need no order.
 */
#include "outreach/PublisherLinks.h"

namespace {

struct Row {
    // Neither pointer may be null, since a std::string is built from it. kLinks takes its size
    // from kRows, so raising kRows without adding a row would leave null pointers at the end.
    const char* privacyPolicy;
    const char* developerPage;
};

// Rows 0, 1, 5 and 6: the Android store by numeric developer id; rows 2 to 4: the Android store by
// developer name; rows 7 to 9: the iOS store by name and numeric id. Row 7 shares row 0's policy.
constexpr Row kLinks[PublisherLinks::kRows] = {
    {"https://harborlane.example.com/privacy-policy.html",
     "https://store.example.com/store/apps/dev?id=5700000000000000001"},
    {"https://maplegrove.example.com/privacy-policy.html",
     "https://store.example.com/store/apps/dev?id=5700000000000000002"},
    {"https://cedarpoint.example.net/privacy",
     "https://store.example.com/store/apps/developer?id=Cedar+Point+Games"},
    {"https://brightkite.example.net/privacy",
     "https://store.example.com/store/apps/developer?id=Bright+Kite+Studio"},
    {"https://silverfern.example.org/privacy",
     "https://store.example.com/store/apps/developer?id=Silver+Fern+Play"},
    {"https://oakhollow.example.com/privacy-policy.html",
     "https://store.example.com/store/apps/dev?id=5700000000000000006"},
    {"https://riverstone.example.com/privacy-policy.html",
     "https://store.example.com/store/apps/dev?id=5700000000000000007"},
    {"https://harborlane.example.com/privacy-policy.html",
     "https://apps.example.org/us/developer/north-gate-games/id1500000008"},
    {"https://blueheron.example.org/privacy",
     "https://apps.example.org/us/developer/blue-heron-games/id1500000009"},
    {"https://sunnyridge.example.org/privacy",
     "https://apps.example.org/us/developer/sunny-ridge-apps/id1500000010"},
};

} // namespace

// Rows -1 and 10 both fail the range test and give "", while row 9 is the last one read.
std::string PublisherLinks::PrivacyPolicy(int row) {
    return row >= 0 && row < kRows ? kLinks[row].privacyPolicy : "";
}

std::string PublisherLinks::DeveloperPage(int row) {
    return row >= 0 && row < kRows ? kLinks[row].developerPage : "";
}

// Ends in the slash that the appended text relies on.
const char* PublisherLinks::AppDetailsAddress() {
    return "https://store.example.com/store/apps/";
}
