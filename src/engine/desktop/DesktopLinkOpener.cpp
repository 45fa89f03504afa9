/*
 * Checks a link against a short list of schemes and, if it passes, starts the opener program with
 * the link as its single argument. A refusal or a failed start is logged and returned as false.
 */
#include "engine/desktop/DesktopLinkOpener.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <spawn.h>

#include "platform/Log.h"

extern char** environ;

namespace {

// The schemes the game opens: web pages, and the two stores' own link forms.
constexpr const char* kAllowedSchemes[] = {"http://", "https://", "market://", "itms-apps://"};

// The unsigned char parameter matters: std::tolower is undefined for most negative values.
std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

bool DesktopLinkOpener::IsAllowedLink(const std::string& url) {
    // The length 3 is needed because the text begins with a zero byte, which would otherwise end
    // it at once.
    if (url.find_first_of(std::string("\0\r\n", 3)) != std::string::npos) {
        return false;
    }
    const std::string lowered = Lowered(url);
    return std::any_of(std::begin(kAllowedSchemes), std::end(kAllowedSchemes), [&](const char* scheme) {
        const std::string prefix(scheme);
        return lowered.size() > prefix.size() && lowered.compare(0, prefix.size(), prefix) == 0;
    });
}

bool DesktopLinkOpener::Open(const std::string& url) const {
    if (!IsAllowedLink(url)) {
        Log::Warning("refused to open link \"" + url + "\": only web and store links are opened");
        return false;
    }
    // The opener is not waited for; ignoring SIGCHLD lets the kernel reap it.
    std::signal(SIGCHLD, SIG_IGN);
    // argv takes writable characters, hence the copies.
    std::string program = m_program;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning("could not open link \"" + url + "\": cannot start " + m_program);
        return false;
    }
    return true;
}
