#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/settings/SqliteSettingsStore.h"
#include "support/TempFolder.h"
#include "support/XvfbDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Generous bounds for a program built with sanitizers on a busy machine; a healthy run takes a second.
constexpr auto kStartBound = 60s;
constexpr auto kExitBound = 60s;

// The built program in a process of its own, its standard output and error read through pipes while it
// runs. The process is killed and reaped if the test ends first.
class Program {
public:
    struct Options {
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> env;
        bool ignoreInterrupt = false; // as a shell starts a background job
    };

    explicit Program(const Options& options) {
        int out[2];
        int err[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipes";
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(out[1], 1);
            dup2(err[1], 2);
            for (const auto& [name, value] : options.env) {
                setenv(name.c_str(), value.c_str(), 1);
            }
            std::signal(SIGINT, options.ignoreInterrupt ? SIG_IGN : SIG_DFL);
            std::signal(SIGTERM, SIG_DFL);
            std::vector<char*> argv{const_cast<char*>(FE_PROGRAM)};
            for (const std::string& arg : options.args) {
                argv.push_back(const_cast<char*>(arg.c_str()));
            }
            argv.push_back(nullptr);
            execv(FE_PROGRAM, argv.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        m_fds[0] = out[0];
        m_fds[1] = err[0];
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() {
        if (m_pid > 0 && !m_status) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        for (int fd : m_fds) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }

    // Reads until standard output (0) or error (1) holds a line starting with `prefix`, or `bound`
    // passes. Whether the line came.
    bool WaitForLine(int stream, const std::string& prefix, Clock::duration bound) {
        const auto deadline = Clock::now() + bound;
        while (!HasLine(stream, prefix)) {
            if (Clock::now() >= deadline || !Pump(deadline)) {
                return HasLine(stream, prefix);
            }
        }
        return true;
    }

    // Reads the output while it comes until `condition` holds, or `bound` passes. Whether it held.
    bool WaitUntil(const std::function<bool()>& condition, Clock::duration bound) {
        const auto deadline = Clock::now() + bound;
        while (!condition()) {
            if (Clock::now() >= deadline) {
                return condition();
            }
            // A short slice, so a condition on files is looked at again while the program is quiet.
            Pump(std::min(deadline, Clock::now() + 50ms));
        }
        return true;
    }

    void Signal(int signal) { kill(m_pid, signal); }

    // The exit status once the process has ended within `bound` (its output read to the end); nullopt,
    // with the process killed, if it has not.
    std::optional<int> WaitForExit(Clock::duration bound) {
        const auto deadline = Clock::now() + bound;
        while (Pump(deadline)) {
        }
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_status = status;
                return status;
            }
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }

    const std::string& output(int stream) const { return m_text[stream]; }

    std::vector<std::string> Lines(int stream) const {
        std::vector<std::string> lines;
        std::istringstream in(m_text[stream]);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

private:
    bool HasLine(int stream, const std::string& prefix) const {
        const std::string& text = m_text[stream];
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            if (end == std::string::npos) {
                return false; // a line only counts once it is whole
            }
            if (text.compare(at, prefix.size(), prefix) == 0) {
                return true;
            }
            at = end + 1;
        }
        return false;
    }

    // Reads what is there (waiting until `deadline` for something); false once both pipes are closed
    // or the deadline has passed.
    bool Pump(Clock::time_point deadline) {
        std::vector<pollfd> fds;
        for (int fd : m_fds) {
            if (fd >= 0) {
                fds.push_back({fd, POLLIN, 0});
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (fds.empty() || left.count() <= 0) {
            return false;
        }
        if (poll(fds.data(), fds.size(), static_cast<int>(left.count())) <= 0) {
            return false;
        }
        for (const pollfd& p : fds) {
            if ((p.revents & (POLLIN | POLLHUP)) == 0) {
                continue;
            }
            const int stream = p.fd == m_fds[0] ? 0 : 1;
            char buffer[4096];
            const ssize_t got = read(p.fd, buffer, sizeof(buffer));
            if (got > 0) {
                m_text[stream].append(buffer, static_cast<std::size_t>(got));
            } else {
                close(p.fd);
                m_fds[stream] = -1;
            }
        }
        return true;
    }

    pid_t m_pid = -1;
    int m_fds[2] = {-1, -1};
    std::string m_text[2];
    std::optional<int> m_status;
};

constexpr int kOut = 0;
constexpr int kErr = 1;

// A machine without a sound card on any machine: OpenAL Soft tries ALSA only, on a card that is not
// there. Leak checking is off as in every window process (the GL driver's threads).
std::vector<std::pair<std::string, std::string>> NoSoundCard() {
    return {{"ALSOFT_DRIVERS", "alsa"}, {"ALSA_CARD", "fe_no_such_card"}, {"ASAN_OPTIONS", "detect_leaks=0"}};
}

bool DisplayReady() {
    XvfbDisplay& display = XvfbDisplay::Shared();
    return display.status() == XvfbDisplay::Status::Ready;
}

struct StopCase {
    const char* name;
    int signal;
    bool ignoredBefore; // the program inherits SIGINT ignored, as from a shell's background job
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

class ProgramStops : public ::testing::TestWithParam<StopCase> {};

// The game in its window ends in order on Ctrl-C or SIGTERM: exit code 0 within a bound, and what it
// wrote to its settings during the run (the promotion's rotation, stored but not yet saved) is in the
// settings file.
TEST_P(ProgramStops, OnTheSignalInOrderWithTheSettingsSaved) {
    if (!DisplayReady()) {
        GTEST_SKIP() << XvfbDisplay::Shared().message();
    }
    const StopCase& c = GetParam();
    TempFolder data("fe-program-stop");
    Program::Options options;
    options.args = {"--data-dir", data.path().string()};
    options.env = NoSoundCard();
    options.ignoreInterrupt = c.ignoredBefore;
    Program program(options);
    ASSERT_TRUE(program.WaitForLine(kOut, "entered scene Splash", kStartBound)) << program.output(kErr);
    // The first promotion chosen and marked as shown (the rotation written, in memory): its pictures are
    // fetched from then on, and the first lands in the data folder's cache.
    const std::filesystem::path cache = data.path() / "image-cache";
    const auto cached = [&cache] {
        std::error_code error;
        return std::filesystem::is_directory(cache, error) && !std::filesystem::is_empty(cache, error);
    };
    ASSERT_TRUE(program.WaitUntil(cached, kStartBound)) << program.output(kErr);
    program.Signal(c.signal);
    const std::optional<int> status = program.WaitForExit(kExitBound);
    ASSERT_TRUE(status) << "still running " << std::chrono::seconds(kExitBound).count() << " s after "
                        << c.name;
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0) << program.output(kErr);

    SqliteSettingsStore settings(SqliteSettingsStore::DefaultPath(data.path()));
    EXPECT_TRUE(settings.Stored("GameToShow"));
    EXPECT_EQ(settings.ReadInt("GameToShow"), 1) << "the rotation written during the run was not saved";
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramStops,
                         ::testing::Values(StopCase{"SIGINT", SIGINT, false},
                                           StopCase{"SIGINT_from_a_background_job", SIGINT, true},
                                           StopCase{"SIGTERM", SIGTERM, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a sound card the window says so on one line of ours, and the audio libraries print nothing
// of their own.
TEST(Program, WithoutASoundCardPrintsOnlyOurAudioLine) {
    if (!DisplayReady()) {
        GTEST_SKIP() << XvfbDisplay::Shared().message();
    }
    TempFolder data("fe-program-sound");
    Program program({{"--data-dir", data.path().string()}, NoSoundCard(), false});
    ASSERT_TRUE(program.WaitForLine(kOut, "entered scene Splash", kStartBound)) << program.output(kErr);
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.WaitForExit(kExitBound));

    std::vector<std::string> audio;
    for (const std::string& line : program.Lines(kErr)) {
        if (line.find("ALSA") != std::string::npos || line.find("AL lib") != std::string::npos ||
            line.find("audio") != std::string::npos) {
            audio.push_back(line);
        }
    }
    ASSERT_EQ(audio.size(), 1u) << program.output(kErr);
    EXPECT_EQ(audio[0], "warning: audio: no sound device could be opened; the game runs silent");
}

// Each line the program prints reaches a pipe as it is printed, not when the program ends (the window
// runs above show the same before they are stopped).
TEST(Program, PrintsEachLineWhileItRuns) {
    TempFolder data("fe-program-lines");
    Program program({{"--headless", "--data-dir", data.path().string()}, NoSoundCard(), false});
    EXPECT_TRUE(program.WaitForLine(kOut, "entered scene Splash", kStartBound))
        << "standard output: " << program.output(kOut);
    program.Signal(SIGTERM);
    const std::optional<int> status = program.WaitForExit(kExitBound);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
}

// Without a display nobody could press the first screen: the program says so on one line and the bot
// plays the levels headless from the first run, one line per level as it goes.
TEST(Program, WithoutADisplayTheBotPlaysTheDemo) {
    TempFolder data("fe-program-demo");
    std::vector<std::pair<std::string, std::string>> env = NoSoundCard();
    env.insert(env.end(), {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    Program program({{"--data-dir", data.path().string()}, env, false});
    ASSERT_TRUE(program.WaitForLine(kOut, "level 1: ", 5 * kStartBound)) << program.output(kErr);
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.WaitForExit(kExitBound));
    const std::vector<std::string> errors = program.Lines(kErr);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), "no display (neither DISPLAY nor WAYLAND_DISPLAY is set): nobody can press the "
                              "first screen, so the bot plays the ten levels headless");
    EXPECT_NE(program.output(kOut).find("entered scene Gameplay"), std::string::npos);
    bool completed = false;
    for (const std::string& line : program.Lines(kOut)) {
        completed = completed || line.rfind("level 1: completed, ", 0) == 0;
    }
    EXPECT_TRUE(completed) << program.output(kOut);
}

} // namespace
