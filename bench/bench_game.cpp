// The whole game headless, as `family-errands --headless` runs it on the real services and scenes:
//
//   startup  from installing the services to the end of the frame that enters the main menu, on a data
//            folder of an earlier run (consent given, so the splash goes straight on); also the longest
//            frame on the way and the first frame (the splash scene's load) alone, and that first frame
//            on a fresh data folder (a first start);
//   walking  one frame of the gameplay scene in level 2 with the father running in a circle.
//
//   process  the program itself (`family-errands --headless --play`), from starting it to its line
//            "entered scene MainMenu": on a fresh data folder with the consent answered as soon as it
//            shows (a first start), and again on that folder (a later start); medians of 10;
//
// Each prints one line first (medians of a few rounds), then Google Benchmark measures the same.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/GameServices.h"
#include "automation/PlayerCommands.h"
#include "automation/ScriptedDriver.h"
#include "engine/headless/HeadlessHost.h"
#include "flow/SceneNames.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "scenes/GameScenes.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// A data folder of its own under the temporary folder, removed at the end.
struct DataFolder {
    DataFolder() {
        static int made = 0;
        path = std::filesystem::temp_directory_path() /
               ("fe-bench-game-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// One session as the program runs it; the services go after the host, as in the program.
class Session {
public:
    explicit Session(const std::filesystem::path& dataDir) {
        InstallGameServices(m_host->runtime(), dataDir);
        RegisterGameScenes(m_host->runtime());
        m_host->runtime().OpenScene(flow::kSplashIndex);
    }
    ~Session() {
        Runtime& runtime = m_host->runtime();
        m_host.reset();
        ShutdownGameServices(runtime);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    HeadlessHost& host() { return *m_host; }

    void Play(const std::string& script) {
        std::ostringstream out;
        ScriptedDriver driver(*m_host, out);
        AddPlayerCommands(driver);
        Runtime& runtime = m_host->runtime();
        driver.AddCommand("open", [&runtime](const std::string& scene) {
            runtime.OpenScene(scene);
            return true;
        });
        std::istringstream in(script);
        driver.Run(in);
        if (out.str().find("error:") != std::string::npos) {
            std::fprintf(stderr, "bench_game: the script went wrong:\n%s", out.str().c_str());
        }
    }

private:
    std::unique_ptr<HeadlessHost> m_host = std::make_unique<HeadlessHost>();
};

// A first run: the consent answered, so that later sessions on the folder go straight to the menu.
void AnswerConsent(const std::filesystem::path& dataDir) {
    Session session(dataDir);
    session.host().RunFrame();
    session.Play("wait 1.1\npress Canvas/container/No\nwait 3\n");
}

struct Startup {
    double toMenuMs = 0.0;
    double firstFrameMs = 0.0;
    double longestFrameMs = 0.0;
    int frames = 0;
};

Startup StartToMainMenu(const std::filesystem::path& dataDir) {
    constexpr int kMaxFrames = 600;
    Startup s;
    const Clock::time_point start = Clock::now();
    Session session(dataDir);
    Clock::time_point frameStart = Clock::now();
    while (s.frames < kMaxFrames && session.host().runtime().activeSceneName() != flow::kMainMenu) {
        session.host().RunFrame();
        const Clock::time_point frameEnd = Clock::now();
        const double frameMs = Ms(frameEnd - frameStart);
        if (s.frames == 0) {
            s.firstFrameMs = frameMs;
        }
        s.longestFrameMs = std::max(s.longestFrameMs, frameMs);
        frameStart = frameEnd;
        ++s.frames;
    }
    s.toMenuMs = Ms(Clock::now() - start);
    return s;
}

void PrintStartup(const std::filesystem::path& dataDir) {
    constexpr int kRounds = 7;
    std::vector<double> toMenu;
    std::vector<double> first;
    std::vector<double> longest;
    int frames = 0;
    for (int i = 0; i < kRounds; ++i) {
        const Startup s = StartToMainMenu(dataDir);
        toMenu.push_back(s.toMenuMs);
        first.push_back(s.firstFrameMs);
        longest.push_back(s.longestFrameMs);
        frames = s.frames;
    }
    std::printf("startup to_main_menu_ms=%.2f frames=%d first_frame_ms=%.2f longest_frame_ms=%.2f "
                "(medians of %d)\n",
                Median(toMenu), frames, Median(first), Median(longest), kRounds);
    std::fflush(stdout);
}

// The first start on a data folder: nothing kept from an earlier run yet. Only its first frame (the splash
// scene's load) is timed; the consent panel waits for an answer after it.
void PrintFirstStart() {
    constexpr int kRounds = 5;
    std::vector<double> first;
    for (int i = 0; i < kRounds; ++i) {
        DataFolder fresh;
        Session session(fresh.path);
        const Clock::time_point frameStart = Clock::now();
        session.host().RunFrame();
        const Clock::time_point end = Clock::now();
        first.push_back(Ms(end - frameStart));
    }
    std::printf("first_start first_frame_ms=%.2f (median of %d)\n", Median(first), kRounds);
    std::fflush(stdout);
}

// Into level 2 with the father, the story finished, then running with a full turn: a circle of about
// six units across around where he starts.
std::unique_ptr<Session> Walking(const std::filesystem::path& dataDir) {
    auto session = std::make_unique<Session>(dataDir);
    session->host().RunFrame();
    session->Play("wait 2.5\nsetting-set CurrentLevel int 2\nopen Gameplay\nwait 14\npress FinishButton\n"
                  "wait 1\njoystick 1 1\nwait 1\n");
    return session;
}

void PrintWalking(const std::filesystem::path& dataDir) {
    constexpr int kRounds = 5;
    constexpr int kFrames = 600;
    std::vector<double> perFrame;
    for (int i = 0; i < kRounds; ++i) {
        const std::unique_ptr<Session> session = Walking(dataDir);
        const Clock::time_point start = Clock::now();
        session->host().RunFrames(kFrames);
        Log::Clear();
        perFrame.push_back(Ms(Clock::now() - start) / kFrames);
    }
    std::printf("walking frames=%d ms_per_frame=%.4f (median of %d)\n", kFrames, Median(perFrame), kRounds);
    std::fflush(stdout);
}

// Starts the program with `script` on `dataDir` and reads its output up to the main menu's line: the
// milliseconds from the start, or -1 when the line never came. The rest of the run is not measured.
double ProcessToMainMenu(const std::filesystem::path& dataDir, const std::string& scriptText) {
    const std::filesystem::path script = dataDir / "bench-script.txt";
    {
        std::FILE* file = std::fopen(script.c_str(), "w");
        if (!file) {
            return -1.0;
        }
        std::fputs(scriptText.c_str(), file);
        std::fclose(file);
    }
    int ends[2];
    if (pipe(ends) != 0) {
        return -1.0;
    }
    std::fflush(nullptr);
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], STDOUT_FILENO);
        // Its log lines are not what is measured.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        close(ends[0]);
        close(ends[1]);
        execl(FE_GAME_PROGRAM, FE_GAME_PROGRAM, "--headless", "--play", script.c_str(), "--data-dir",
              dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    double ms = -1.0;
    std::string said;
    char buffer[4096];
    ssize_t got = 0;
    while (child > 0 && (got = read(ends[0], buffer, sizeof buffer)) > 0) {
        said.append(buffer, static_cast<std::size_t>(got));
        if (ms < 0.0 && said.find("entered scene MainMenu") != std::string::npos) {
            ms = Ms(Clock::now() - start);
        }
    }
    close(ends[0]);
    int status = 0;
    if (child > 0) {
        waitpid(child, &status, 0);
    }
    return ms;
}

void PrintProcessStarts() {
    constexpr int kRounds = 10;
    std::vector<double> first;
    std::vector<double> later;
    for (int i = 0; i < kRounds; ++i) {
        DataFolder fresh;
        first.push_back(ProcessToMainMenu(fresh.path, "wait 1.1\npress Yes\nwait 3\nquit\n"));
        later.push_back(ProcessToMainMenu(fresh.path, "wait 3\nquit\n"));
    }
    std::printf("process first_start_to_main_menu_ms=%.2f later_start_to_main_menu_ms=%.2f (medians of %d)\n",
                Median(first), Median(later), kRounds);
    std::fflush(stdout);
}

DataFolder* g_folder = nullptr;

void BM_StartToMainMenu(benchmark::State& state) {
    Startup last;
    for (auto _ : state) {
        last = StartToMainMenu(g_folder->path);
        // The session's end (which waits on the download thread) is not part of the start.
        state.SetIterationTime(last.toMenuMs / 1000.0);
    }
    state.counters["first_frame_ms"] = last.firstFrameMs;
    state.counters["longest_frame_ms"] = last.longestFrameMs;
    state.SetLabel("services installed to the main menu entered");
}
BENCHMARK(BM_StartToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WalkingFrame(benchmark::State& state) {
    const std::unique_ptr<Session> session = Walking(g_folder->path);
    for (auto _ : state) {
        session->host().RunFrame();
    }
    Log::Clear();
    state.SetLabel("one 1/60 s gameplay frame, the father running");
}
BENCHMARK(BM_WalkingFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The walking controller logs a line or two every frame: the terminal is not what is measured.
    Log::SetSink([](const Log::Line&) {});
    DataFolder folder;
    g_folder = &folder;
    AnswerConsent(folder.path);
    PrintFirstStart();
    PrintStartup(folder.path);
    PrintWalking(folder.path);
    PrintProcessStarts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
