#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Plain values passed between the game and the primary ad network. They carry no behaviour, so they share
// one header.

// A load request. Plain: the game sends no targeting and no extras.
struct AdRequest {};

struct AdError {
    int code = 0;
    std::string message;
};

// What an ad earned, as the network reports it with a paid event.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

// The reward of a rewarded ad, as the network reports it.
struct RewardItem {
    std::string type;
    double amount = 0.0;
};

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
    AdapterState initializationState = AdapterState::NotReady;
    std::string description;
};

// Every adapter of the network with its status, in the order the network reports them.
using AdapterStatusMap = std::vector<std::pair<std::string, AdapterStatus>>;

// Where a banner is anchored on the screen; the numbers are the values scene data uses.
enum class BannerPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

// A banner's size in pixels. The standard size is fixed; an adaptive size comes from the network.
struct BannerSize {
    int width = 320;
    int height = 50;
    bool adaptive = false;

    static BannerSize Standard() { return {320, 50, false}; }
    friend bool operator==(const BannerSize&, const BannerSize&) = default;
};

const char* BannerPositionName(BannerPosition position);

// Where a banner of that size and position sits on a screen of that size: its top-left corner, in pixels
// from the screen's top left. Every network places its banners so; the game keeps its guidance off them.
void BannerCorner(BannerSize size, BannerPosition position, int screenWidth, int screenHeight, float& x,
                  float& y);
