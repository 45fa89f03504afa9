#pragma once

#include <string>

// The game's outside addresses in one table: for each of the ten publisher accounts the game may be
// released under, its privacy-policy page and its developer page in a store; and the store's app-details
// address. Every address lies under an example domain.
class PublisherLinks {
public:
    static constexpr int kRows = 10;

    // The empty link for a row outside 0 to 9.
    static std::string PrivacyPolicy(int row);
    static std::string DeveloperPage(int row);
    // The Android store's app-details address, to which "details?id=" and an identifier are appended.
    static const char* AppDetailsAddress();
};
