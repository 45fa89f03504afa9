#pragma once

#include <string>

// Hands a link to the desktop's opener program (xdg-open) as one argument of a spawned process, never
// through a shell, so nothing in a link (which may come from the web) can become a command. Only web and
// store links are handed on; anything else (file:, javascript:, a bare path) is refused with a log line.
class DesktopLinkOpener {
public:
    explicit DesktopLinkOpener(std::string program = "xdg-open") : m_program(std::move(program)) {}

    // True when the link was handed to a started opener process (which is not waited for).
    bool Open(const std::string& url) const;

    static bool IsAllowedLink(const std::string& url);

private:
    std::string m_program;
};
