#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AdServices.h"
#include "app/HostOptions.h"
#include "automation/Autoplay.h"
#include "platform/Clock.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "scenes/SceneOptions.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

namespace {

// One start of the program with --autoplay: these levels, the offline ad networks answering as `ads`
// says (the --ads text; empty: the defaults, which fill).
struct BotSession {
    std::vector<int> levels;
    std::string ads;
};

struct SessionsCase {
    const char* name;                 // the test's name
    std::vector<BotSession> sessions; // one after another on one data folder
};

std::ostream& operator<<(std::ostream& out, const SessionsCase& c) {
    return out << c.name;
}

bool FolderHoldsFiles(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder, error) && !std::filesystem::is_empty(folder, error);
}

// A player's folder after some sessions: the levels won so far, the rate prompt's clock started (it opens
// over the menu from the second start on), the promotion pictures on disk, the ads as they answer. The
// bot completes every level of every session from there.
class AutoplaySessions : public ::testing::TestWithParam<SessionsCase> {};

TEST_P(AutoplaySessions, EveryLevelOfEverySessionIsCompleted) {
    const SessionsCase& plan = GetParam();
    const TempFolder folder("fe-sessions");
    // The promotion as the program reads it by default, its pictures kept in the data folder.
    scenes::Options().promoServer = HostOptions::EmbeddedPromoFolder();
    struct ForgetServer {
        ~ForgetServer() { scenes::Options().promoServer.clear(); }
    } forget;
    const UnixTime::ScopedOverride clock(1'700'000'000);
    for (std::size_t s = 0; s < plan.sessions.size(); ++s) {
        const BotSession& session = plan.sessions[s];
        SCOPED_TRACE("session " + std::to_string(s + 1));
        if (s > 0) {
            // What the later sessions start from: the earlier ones' pictures kept.
            EXPECT_TRUE(FolderHoldsFiles(folder.path() / "image-cache"));
        }
        HeadlessGameOptions options;
        options.dataDir = folder.path();
        options.beforeScenes = [&session](Runtime& runtime) { InstallAdServices(runtime, session.ads); };
        HeadlessGame game(options);
        std::ostringstream out;
        Autoplay::Options levels;
        levels.levels = session.levels;
        Autoplay autoplay(game.host(), levels, out);
        EXPECT_TRUE(autoplay.Run()) << out.str();
        ASSERT_EQ(autoplay.reports().size(), session.levels.size()) << out.str();
        for (const LevelReport& report : autoplay.reports()) {
            EXPECT_TRUE(report.completed) << report.Line();
        }
        EXPECT_EQ(out.str().find("error:"), std::string::npos) << out.str();
        if (s > 0) {
            // The rate prompt opened over this session's menu and the bot went past it.
            EXPECT_EQ(Settings::ReadInt("FirstTimeRateUs"), 1);
        }
    }
}

// Level 4 ends on the pavement against a door, off the navigation mesh; from level 3's next button in a
// later session its counter hands on the way back out past the shop's camera.
INSTANTIATE_TEST_SUITE_P(
    Folders, AutoplaySessions,
    ::testing::Values(SessionsCase{"AFirstRunOfLevel4WithAdsFilling", {{{4}, ""}}},
                      SessionsCase{"ASecondSessionOnFromTheLevelBefore", {{{8}, ""}, {{3, 4}, ""}}},
                      SessionsCase{"ThreeSessionsAdsOffThenOn",
                                   {{{6}, "fill=0"}, {{4}, "fill=0"}, {{6, 1}, "fill=1,latency=0"}}}),
    [](const ::testing::TestParamInfo<SessionsCase>& info) { return std::string(info.param.name); });

} // namespace
