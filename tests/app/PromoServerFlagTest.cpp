/*
 * Checks how HostOptions::Parse turns the --promo-server arguments into an address or an error,
 * and which address PromoServer() gives when the flag is absent.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/HostOptions.h"

namespace {

TEST(PromoServerFlag, TakesAWebAddressAndEndsItWithASlash) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> server; // nullopt: an error
    };
    const std::vector<Case> cases = {
        {{"--promo-server", "https://promo.example.com/family"}, "https://promo.example.com/family/"},
        {{"--promo-server", "http://127.0.0.1:8080/"}, "http://127.0.0.1:8080/"},
        {{"--promo-server", "file:///etc/"}, std::nullopt},
        {{"--promo-server", "promo.example.com"}, std::nullopt},
        {{"--promo-server", "https://a.example/x y"}, std::nullopt},
        {{"--promo-server"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const HostOptions options = HostOptions::Parse(c.arguments);
        // Errors must be empty exactly when an address is expected, and the optionals are compared
        // whole, so a refused value must also leave promoServer unset.
        EXPECT_EQ(options.errors.empty(), c.server.has_value());
        EXPECT_EQ(options.promoServer, c.server);
        if (c.server) {
            EXPECT_EQ(options.PromoServer(), *c.server);
        }
    }
}

TEST(PromoServerFlag, WithoutItTheEmbeddedFolderIsRead) {
    const HostOptions options = HostOptions::Parse({"--headless"});
    EXPECT_EQ(options.PromoServer(), HostOptions::EmbeddedPromoFolder());
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(options.PromoServer().rfind("file:///", 0), 0u);
    EXPECT_EQ(options.PromoServer().back(), '/');
    EXPECT_EQ(HostOptions::FolderAddress("/opt/my games/promo"), "file:///opt/my%20games/promo/");
    // A raw # or ? would begin a fragment or query, hence %23 and %3F; the slash already there is
    // not doubled.
    EXPECT_EQ(HostOptions::FolderAddress("/a/b#c?d/"), "file:///a/b%23c%3Fd/");
}

} // namespace
