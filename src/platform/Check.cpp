#include "platform/Check.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Log.h"

namespace fe::check {

void AssertFailed(const char* condition, const char* file, int line) {
    // Straight to stderr: the log may be what is broken, and the process ends here.
    std::fprintf(stderr, "assertion failed: %s at %s:%d\n", condition, file, line);
    std::fflush(stderr);
    std::abort();
}

void FailOnce(std::atomic<bool>& reported, std::string_view message) {
    if (!reported.exchange(true)) {
        Log::Error(message);
    }
}

} // namespace fe::check
