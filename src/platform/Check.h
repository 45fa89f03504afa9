#pragma once

#include <atomic>
#include <string_view>

// Two kinds of checked precondition.
//
//   FE_ASSERT(cond)
//     A programming error: code that breaks it is wrong, and no result would be right. Dev builds (no
//     NDEBUG) print the condition with file:line to stderr and abort; release builds compile it away
//     without evaluating `cond`.
//
//   FE_FAIL_IF(cond, message [, result])
//     A statement: when `cond` holds, logs `message` as an error (once per call site, so a fault in a
//     per-frame path does not flood the log) and returns `result` from the enclosing function (or
//     just returns, without `result`). Checked in every build, so the caller always gets a defined
//     result.

namespace fe::check {

// True in builds where FE_ASSERT stops the program.
#ifdef NDEBUG
inline constexpr bool kAssertsFatal = false;
#else
inline constexpr bool kAssertsFatal = true;
#endif

[[noreturn]] void AssertFailed(const char* condition, const char* file, int line);
// Logs `message` unless `reported` was already set; sets it.
void FailOnce(std::atomic<bool>& reported, std::string_view message);

} // namespace fe::check

#ifdef NDEBUG
// Unevaluated, so that names used only in the condition still count as used.
#define FE_ASSERT(cond) static_cast<void>(sizeof((cond) ? 1 : 0))
#else
#define FE_ASSERT(cond) ((cond) ? static_cast<void>(0) : ::fe::check::AssertFailed(#cond, __FILE__, __LINE__))
#endif

#define FE_FAIL_IF(cond, message, ...)                                                                       \
    do {                                                                                                     \
        if (cond) {                                                                                          \
            static std::atomic<bool> fe_failReported{false};                                                 \
            ::fe::check::FailOnce(fe_failReported, (message));                                               \
            return __VA_ARGS__;                                                                              \
        }                                                                                                    \
    } while (false)
