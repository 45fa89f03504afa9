#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/HostOptions.h"

namespace {

// Sets an environment variable (or unsets it) for the scope and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* was = std::getenv(name)) {
            m_was = was;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_was) {
            setenv(m_name, m_was->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_was;
};

// Where the data lives without --data-dir: an absolute XDG_DATA_HOME, else the home's share folder; an
// empty or relative value (which would scatter data folders wherever the program starts) is ignored.
TEST(DataDir, TheDefaultFollowsOnlyAbsoluteFolders) {
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/srv/data", "/home/a", "/srv/data/family-errands"},
        {nullptr, "/home/a", "/home/a/.local/share/family-errands"},
        {"", "/home/a", "/home/a/.local/share/family-errands"},
        {"relative/data", "/home/a", "/home/a/.local/share/family-errands"},
        {"relative/data", "home/a", "family-errands-data"},
        {nullptr, nullptr, "family-errands-data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + ", " + (c.home ? c.home : "(unset)"));
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(HostOptions::DefaultDataDir().string(), c.expected);
        EXPECT_EQ(HostOptions::Parse({}).dataDir.string(), c.expected);
    }
}

} // namespace
