#include "app/QuitSignals.h"

#include <atomic>
#include <csignal>

namespace {

// Lock-free, so the handler may touch it.
std::atomic<bool> g_received{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnQuitSignal(int) {
    g_received.store(true, std::memory_order_relaxed);
}

} // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls: a signal during a blocking read (a script on standard input) or a sleep
    // must not turn into an I/O error; the loops check Received() between frames.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignals::Received() {
    return g_received.load(std::memory_order_relaxed);
}
