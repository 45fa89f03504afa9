#pragma once

// Gaps of the browser toolchain's C++ library, filled so that one source serves every host: it has
// coroutines only under std::experimental (its compiler accepts them there), no std::bit_cast and no
// std::from_chars for floating point. A complete library is used as it is.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif

#if __has_include(<bit>)
#include <bit>
#endif

// Whether this build can start threads. The browser build without shared memory cannot, and its library
// does not say so: a std::thread or std::async there "starts" and never runs, so whoever waits for it
// waits for ever. Work that would go to a thread is done at once where this is false.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

// The bits of `from` read as a `To` of the same size; std::bit_cast where the library has it.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) To BitCast(const From& from)
noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
#endif
}

// std::from_chars for a double as strtod in the "C" locale (the one the program runs in) reads it, held
// to the same text (no leading blank or '+', no hexadecimal), end and error: for a library without it.
inline std::from_chars_result FromCharsByStrtod(const char* first, const char* last, double& value) {
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (digits == last || *digits == '+' || *digits == ' ' || (*digits >= '\t' && *digits <= '\r')) {
        return {first, std::errc::invalid_argument};
    }
    if (last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = first == digits ? 0.0 : -0.0;
        return {digits + 1, std::errc()};
    }
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    const char* stop = first + (end - text.c_str());
    // strtod also says ERANGE for a subnormal result, which from_chars gives as it is.
    if (errno == ERANGE && (read == 0.0 || read == HUGE_VAL || read == -HUGE_VAL)) {
        return {stop, std::errc::result_out_of_range};
    }
    value = read;
    return {stop, std::errc()};
}

// std::from_chars for a double, where the library has it.
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    return FromCharsByStrtod(first, last, value);
#endif
}

// The shortest %g text that reads back as exactly `value` (at most nine digits always do): std::to_chars's
// promise, though not always its spelling, for a library without it. The text is not terminated.
inline std::to_chars_result ToCharsByPrintf(char* first, char* last, float value) {
    char text[32];
    int length = 0;
    for (int digits = 1; digits <= 9; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value || value != value) {
            break;
        }
    }
    if (length <= 0 || length > last - first) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, std::errc()};
}

// std::to_chars for a float (the shortest text that reads back the same), where the library has it.
inline std::to_chars_result ToChars(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value);
#else
    return ToCharsByPrintf(first, last, value);
#endif
}
