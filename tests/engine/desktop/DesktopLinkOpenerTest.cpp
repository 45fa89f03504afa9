/*
 * Checks which links may be opened and how a link reaches the opener program. The second test puts
 * a small shell script in the opener's place, which records its arguments one per line for
 * comparison with the link.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/desktop/DesktopLinkOpener.h"
#include "support/OutsideWait.h"

namespace {

TEST(DesktopLinkOpener, OpensOnlyWebAndStoreLinks) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/privacy", true},
        {"HTTP://example.org", true},
        {"market://details?id=com.example.game", true},
        {"itms-apps://itunes.example/app/id1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"https://", false},
        {"https://example.org\n--help", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases) {
        EXPECT_EQ(DesktopLinkOpener::IsAllowedLink(url), allowed) << url;
    }
}

TEST(DesktopLinkOpener, PassesTheLinkAsOneArgumentWithoutAShell) {
    const auto dir = std::filesystem::temp_directory_path() / ("fe-link-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto record = dir / "args";
    const auto opener = dir / "opener";
    {
        // The inner block closes the script before it is run: its text must be flushed, and Linux
        // refuses to execute a file still open for writing.
        std::ofstream script(opener);
        // Writing to a temporary name and renaming it means that the record, once it exists, is
        // complete.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string()
               << ".tmp'\n"
               << "mv '" << record.string() << ".tmp' '" << record.string() << "'\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // A shell would split this at the space, ";" and "&" and run the commands in it.
    const std::string hostile = "https://example.org/?a=1;touch " + (dir / "pwned").string() + "&b=$(id)";

    ASSERT_TRUE(DesktopLinkOpener(opener.string()).Open(hostile));
    // The opener runs on its own; wait for its record, bounded.
    WaitOutside([&record] { return std::filesystem::exists(record); });
    std::ifstream in(record);
    std::stringstream content;
    content << in.rdbuf();
    // One line means one argument.
    EXPECT_EQ(content.str(), hostile + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_FALSE(DesktopLinkOpener((dir / "missing").string()).Open("https://example.org"));
    std::filesystem::remove_all(dir);
}

} // namespace
