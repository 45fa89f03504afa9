/*
 * Checks how a settings text for offline ads is parsed: entries split by semicolons, each with an
 * optional network or unit name before a colon and then key=value pairs split by commas. One test
 * reads the values resolved for a unit, the other expects refusals with a reason.
 */
#include "engine/ads/OfflineAdConfig.h"

#include <gtest/gtest.h>

namespace {

using Network = OfflineAdConfig::Network;

TEST(OfflineAdConfig, UnitEntriesOverrideNetworkEntriesWhichOverrideTheDefaults) {
    const auto config =
        OfflineAdConfig::Parse(" latency=1 ; primary:adapters=2,error=7; secondary:init=fail,close=0;"
                               "banner-1:fill=0.25, latency = 0 ");
    ASSERT_TRUE(config);
    struct Case {
        Network network;
        const char* id;
        double fill, latency;
        int error;
        double close;
    };
    // A unit entry is not tied to a network, so banner-1 gets fill 0.25 and latency 0 in both,
    // while error 7 comes from primary and close 0 from secondary.
    for (const Case& c : {Case{Network::Primary, "banner-1", 0.25, 0.0, 7, 5.0},
                          Case{Network::Primary, "interstitial-1", 1.0, 1.0, 7, 5.0},
                          Case{Network::Secondary, "video", 1.0, 1.0, 3, 0.0},
                          Case{Network::Secondary, "banner-1", 0.25, 0.0, 3, 0.0}}) {
        SCOPED_TRACE(c.id);
        const auto unit = config->ForUnit(c.network, c.id);
        EXPECT_EQ(unit.fill, c.fill);
        EXPECT_EQ(unit.latency, c.latency);
        EXPECT_EQ(unit.error, c.error);
        EXPECT_EQ(unit.close, c.close);
    }
    EXPECT_TRUE(config->InitializationSucceeds(Network::Primary));
    EXPECT_FALSE(config->InitializationSucceeds(Network::Secondary));
    EXPECT_EQ(config->readyAdapters(), 2);

    const auto defaults = OfflineAdConfig::Parse("");
    ASSERT_TRUE(defaults);
    const auto unit = defaults->ForUnit(Network::Primary, "x");
    EXPECT_EQ(unit.fill, 1.0);
    EXPECT_EQ(unit.latency, 0.5);
    EXPECT_EQ(unit.error, 3);
    EXPECT_EQ(unit.close, 5.0);
    EXPECT_EQ(defaults->readyAdapters(), 1);
}

TEST(OfflineAdConfig, EveryBadSettingIsRefusedWithAReason) {
    // Some keys are fine elsewhere: init=fail is accepted for secondary but not for a unit. A good
    // first entry does not rescue a bad later one.
    for (const char* text : {"fill=2", "fill=-0.1", "fill=half", "latency=1e9", "latency=nan", "error=1.5",
                             "close=-1", "colour=red", "fill", ":fill=1", "banner-1:init=fail",
                             "secondary:adapters=2", "primary:adapters=0", "init=maybe", "fill=1;latency="}) {
        SCOPED_TRACE(text);
        std::string why;
        EXPECT_FALSE(OfflineAdConfig::Parse(text, &why));
        EXPECT_FALSE(why.empty());
    }
}

} // namespace
