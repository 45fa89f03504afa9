#include <cmath>
#include <functional>
#include <iostream>

#include "app/GameSession.h"
#include "app/QuitSignals.h"
#include "app/SessionCore.h"
#include "app/SessionModes.h"
#include "automation/SessionRecorder.h"
#include "platform/Clock.h"

namespace {

std::function<void(long long)>& RecordFrameHook() {
    static std::function<void(long long)> hook;
    return hook;
}

} // namespace

void SetRecordFrameHook(std::function<void(long long)> hook) {
    RecordFrameHook() = std::move(hook);
}

// The game in a window on the manual clock, paced in real time, with what the player does written to
// the --record file as a script that --play replays to the same state; nullopt when no window opened.
std::optional<int> RecordInWindow(const HostOptions& options) {
    QuitSignals::Install();
    SessionRecorder recorder;
    if (!recorder.Open(*options.record)) {
        std::cerr << "error: cannot write the recording \"" << *options.record << "\"\n";
        return 2;
    }
    ServicesGuard guard;
    Runtime runtime(options.seed);
    SdlWindowHost window(runtime, WindowOptionsFor(options));
    if (!window.ok()) {
        return std::nullopt;
    }
    // The wall clock the game stores (the rate prompt's time) follows the manual clock from the
    // recording's start, so the replay stores the same.
    const std::int64_t start = UnixTime::Now();
    UnixTime::Override(
        [start, &runtime] { return start + static_cast<std::int64_t>(std::floor(runtime.time().realTime)); });
    recorder.Begin(options.seed, options.frameStep, start);
    // Sound on the manual clock: a sound card's own clock would decide when voices end, which the
    // game reads.
    StartGame(runtime, options, guard, SoundOutput::Headless, &window);
    // The first frame, as the replay runs it before its script: no input yet.
    runtime.RunFrame(options.frameStep);
    window.EndFrame(false);
    window.SetInputRecorder([&recorder](const std::string& line) { recorder.Note(line); });
    window.SetFixedFrameStep(options.frameStep);
    window.SetAfterFrame([&recorder, &runtime, frames = 0LL]() mutable {
        recorder.FrameRan(runtime);
        if (const auto& hook = RecordFrameHook()) {
            hook(++frames);
        }
    });
    window.RunUntilQuit([] { return QuitSignals::Received(); });
    recorder.End(runtime);
    UnixTime::Restore();
    std::cout << "recorded " << *options.record << '\n';
    return 0;
}
