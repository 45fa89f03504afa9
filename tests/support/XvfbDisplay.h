#pragma once

#include <string>
#include <sys/types.h>

// A display for tests that open windows. Start() leaves a DISPLAY that is already set alone; otherwise it
// starts a virtual X server (Xvfb, 1280x720x24) on a display number the server picks itself (so parallel
// test processes never race for one), waits a bounded time for its socket, and points DISPLAY at it. The
// server is stopped on destruction. Main thread only.
class XvfbDisplay {
public:
    enum class Status { NotStarted, Ready, NotInstalled, Failed };

    XvfbDisplay() = default;
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;
    ~XvfbDisplay();

    Status Start();
    // Starts a server of its own with `screen` (WIDTHxHEIGHTxDEPTH) whatever DISPLAY says, for a test
    // that needs a screen of a given size; DISPLAY points at it until destruction, then is what it was.
    Status StartOwn(const std::string& screen);
    Status status() const { return m_status; }
    // What happened, for a skip or failure message.
    const std::string& message() const { return m_message; }

    // The one display of a test process, started on first use.
    static XvfbDisplay& Shared();

private:
    Status Fail(Status status, std::string message);
    Status Launch(const std::string& screen);

    Status m_status = Status::NotStarted;
    std::string m_message;
    pid_t m_pid = -1;
    bool m_hadDisplay = false;
    std::string m_previousDisplay;
};
