// Every level headless, through the game's own flow as the level selection starts one: "CurrentLevel"
// set, the gameplay scene loaded, the story's FinishButton pressed. One table, a row per level:
//
//   first ms         the first load of the gameplay scene in a new process on a new data folder: its
//                    first frame too, with what a first start makes once there (the surface pictures;
//                    the sounds are made in the splash scene before this timer starts, and the
//                    navigation mesh comes from what the build made);
//   build ms         loading the gameplay scene and its first frame, in which the navigation mesh is
//                    built from the world (a fresh navigation world: nothing cached);
//   cached ms        the same scene loaded again in the same run, the navigation world's cache answering;
//   still med/p99    whole headless frames from the level's start with the player standing: every
//                    component, the physics, the navigation and the characters, the sound on the manual
//                    clock (no drawing);
//   play med/p99     the same while the autoplay bot plays the level from the main menu to its result
//                    (the gameplay scene's frames, the bot's own look at the screen included);
//   foot seen %      the share of the bot's frames of play on foot in which the player's figure is in
//                    sight of the camera (automation/FigureSight.h), and the number of those frames;
//   car seen %       the same for the frames in the car, the car in sight;
//   played           the bot's line for the level;
//   peak MiB         the largest resident memory of the level's run (getrusage's max RSS).
//
// Each level runs in a process of its own, so that its peak memory is its own and one level's leftovers
// cannot slow the next; the process is held to the core it starts on (the scheduler picks which), so
// the rows do not move between cores mid-level, though two runs may use different cores. Arguments: level
// numbers (default 1 to 10) and
// `--frames N` (default 600, ten seconds of play).
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/GameServices.h"
#include "automation/Autoplay.h"
#include "automation/CarCommands.h"
#include "automation/FigureSight.h"
#include "automation/ObjectiveCommands.h"
#include "automation/PlayerCommands.h"
#include "automation/ScriptedDriver.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/navigation/DetourNavigationWorld.h"
#include "flow/SceneNames.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"
#include "platform/navigation/NavigationWorld.h"
#include "scenes/GameScenes.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// What a level's process sends back: plain data, written whole through a pipe.
struct Row {
    int level = 0;
    bool ok = false;
    double firstMs = 0.0;
    double buildMs = 0.0;
    double cachedMs = 0.0;
    double medianMs = 0.0;
    double p99Ms = 0.0;
    double playMedianMs = 0.0;
    double playP99Ms = 0.0;
    int footFrames = 0;
    int footSeen = 0;
    int carFrames = 0;
    int carSeen = 0;
    char played[80] = {};
    long peakKib = 0;
    char why[120] = {};
};

void Fail(Row& row, const std::string& why) {
    std::snprintf(row.why, sizeof row.why, "%s", why.c_str());
}

// The level's run, in its own process.
Row Measure(int level, int frames) {
    Row row;
    row.level = level;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(std::max(sched_getcpu(), 0), &one);
    sched_setaffinity(0, sizeof one, &one);
    Log::SetSink([](const Log::Line&) {});
    ScratchFolder folder("levels");
    {
        // The host goes before the services, as in the program: every OnDestroy runs while they are there.
        auto session = std::make_unique<HeadlessHost>(1.0f / 60.0f);
        HeadlessHost& host = *session;
        Runtime& runtime = host.runtime();
        InstallGameServices(runtime, folder.path);
        RegisterGameScenes(runtime);
        runtime.OpenScene(flow::kSplashIndex);
        host.RunFrame();
        std::ostringstream out;
        // The driver's hands leave the host's frame hooks when they go: it goes before the host.
        auto ownDriver = std::make_unique<ScriptedDriver>(host, out);
        ScriptedDriver& driver = *ownDriver;
        AddPlayerCommands(driver);
        AddCarCommands(driver);
        AddObjectiveCommands(driver);
        const auto run = [&driver, &out](const std::string& script) {
            out.str("");
            std::istringstream lines(script);
            std::string line;
            int number = 0;
            while (std::getline(lines, line)) {
                driver.Execute(line, ++number);
            }
            return out.str();
        };
        run("wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int " + std::to_string(level));

        auto start = Clock::now();
        runtime.OpenScene(flow::kGameplayIndex);
        host.RunFrame();
        row.firstMs = Ms(Clock::now() - start);

        bool shown = false;
        for (int tries = 0; tries < 100 && !shown; ++tries) {
            run("frames 30");
            const SceneObject* finish = driver.Resolve("FinishButton");
            shown = finish != nullptr && finish->IsActive();
        }
        if (!shown) {
            Fail(row, "the story's FinishButton never showed");
        } else {
            run("press FinishButton\nwait 1");
            std::vector<double> milliseconds;
            milliseconds.reserve(static_cast<std::size_t>(frames));
            for (int i = 0; i < frames; ++i) {
                start = Clock::now();
                host.RunFrame();
                milliseconds.push_back(Ms(Clock::now() - start));
            }
            const FrameFigures still = Figures(milliseconds);
            row.medianMs = still.median;
            row.p99Ms = still.p99;
            if (run("scene").find("scene = Gameplay") == std::string::npos) {
                Fail(row, "the level ended while it was measured");
            }

            // A navigation world of its own, which has built nothing yet: the mesh is built afresh.
            auto fresh = std::make_shared<DetourNavigationWorld>();
            if (auto* old = dynamic_cast<DetourNavigationWorld*>(Services::Get<NavigationWorld>())) {
                runtime.RemoveSystem(*old);
            }
            runtime.AddSystem(*fresh);
            Services::Install<NavigationWorld>(fresh);
            start = Clock::now();
            runtime.OpenScene(flow::kGameplayIndex);
            host.RunFrame();
            row.buildMs = Ms(Clock::now() - start);

            start = Clock::now();
            runtime.OpenScene(flow::kGameplayIndex);
            host.RunFrame();
            row.cachedMs = Ms(Clock::now() - start);

            // The level played by the bot, from the main menu on.
            runtime.OpenScene(flow::kMainMenu);
            host.RunFrame();
            std::ostringstream lines;
            Autoplay::Options options;
            options.levels = {level};
            Autoplay autoplay(host, options, lines);
            figure_sight::Tally sight;
            runtime.AddSystem(sight);
            std::vector<double> playing;
            auto last = Clock::now();
            const bool completed = autoplay.Run({}, [&] {
                const auto now = Clock::now();
                if (runtime.activeSceneName() == flow::kGameplay) {
                    playing.push_back(Ms(now - last));
                }
                last = now;
            });
            runtime.RemoveSystem(sight);
            row.footFrames = sight.footFrames;
            row.footSeen = sight.footSeen;
            row.carFrames = sight.carFrames;
            row.carSeen = sight.carSeen;
            const FrameFigures play = Figures(playing);
            row.playMedianMs = play.median;
            row.playP99Ms = play.p99;
            const std::string said = lines.str();
            const std::size_t at = said.find("level " + std::to_string(level) + ":");
            const std::string line = at == std::string::npos ? std::string("not played")
                                                             : said.substr(at, said.find('\n', at) - at);
            std::snprintf(row.played, sizeof row.played, "%s", line.c_str());
            row.ok = completed;
            if (!completed) {
                Fail(row, "the bot did not complete the level");
            }
        }
        ownDriver.reset();
        session.reset();
        ShutdownGameServices(runtime);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    row.peakKib = usage.ru_maxrss;
    return row;
}

// Runs Measure in a child process; a child that dies says so in its row.
Row MeasureApart(int level, int frames) {
    Row row;
    row.level = level;
    int ends[2];
    if (pipe(ends) != 0) {
        Fail(row, "no pipe");
        return row;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const Row measured = Measure(level, frames);
        const ssize_t wrote = write(ends[1], &measured, sizeof measured);
        _exit(wrote == static_cast<ssize_t>(sizeof measured) ? 0 : 1);
    }
    close(ends[1]);
    if (child < 0) {
        close(ends[0]);
        Fail(row, "no process");
        return row;
    }
    Row received;
    const ssize_t got = read(ends[0], &received, sizeof received);
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof received)) {
        Fail(row, "the level's process ended without a result (status " + std::to_string(status) + ")");
        return row;
    }
    return received;
}

// "97.3 of 12345" in a column of its own width; "-" with no frames.
std::string Seen(int seen, int frames) {
    char text[32];
    if (frames == 0) {
        std::snprintf(text, sizeof text, "%-17s", "-");
    } else {
        std::snprintf(text, sizeof text, "%5.1f of %-8d", 100.0 * seen / frames, frames);
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> levels;
    int frames = 600;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (const int level = std::atoi(argv[i]); level >= 1 && level <= 10) {
            levels.push_back(level);
        } else {
            std::fprintf(stderr, "usage: bench_levels [LEVEL...] [--frames N]\n");
            return 2;
        }
    }
    if (levels.empty()) {
        for (int level = 1; level <= 10; ++level) {
            levels.push_back(level);
        }
    }
    std::printf("level  first ms  build ms  cached ms  still med ms  still p99 ms  play med ms  play p99 ms  "
                "foot seen %%        car seen %%         peak MiB  played\n");
    int failed = 0;
    for (const int level : levels) {
        const Row row = MeasureApart(level, frames);
        std::printf("%5d  %8.1f  %8.1f  %9.1f  %12.3f  %12.3f  %11.3f  %11.3f  %s  %s  %8.1f  %s%s%s\n",
                    row.level, row.firstMs, row.buildMs, row.cachedMs, row.medianMs, row.p99Ms,
                    row.playMedianMs, row.playP99Ms, Seen(row.footSeen, row.footFrames).c_str(),
                    Seen(row.carSeen, row.carFrames).c_str(), static_cast<double>(row.peakKib) / 1024.0,
                    row.played, row.why[0] != '\0' ? "  " : "", row.why);
        std::fflush(stdout);
        failed += row.ok ? 0 : 1;
    }
    std::printf("%d frames per level, each process held to the core it started on\n", frames);
    return failed == 0 ? 0 : 1;
}
