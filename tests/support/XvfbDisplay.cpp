/*
 * Gives tests an X display, either the one DISPLAY already names or an Xvfb child process started
 * here. Launching forks the server, reads its chosen display number from a pipe, waits for the
 * matching socket, and only then changes DISPLAY. The outcome is kept as a status with a message,
 * and the destructor stops the child and puts the environment back.
 */
#include "XvfbDisplay.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kStartTimeoutMs = 60000;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t begin = 0;
    // The bound is inclusive so the last entry, which has no colon after it, ends the loop by
    // stepping past the end. With "/usr/bin:/bin" (13 characters) begin goes 0, 9, 14.
    while (begin <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', begin), dirs.size());
        const std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(begin, end - begin)) / program;
        if (access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        begin = end + 1;
    }
    return false;
}

} // namespace

XvfbDisplay& XvfbDisplay::Shared() {
    static XvfbDisplay display;
    // Only an untouched display is started, so a failed first attempt is kept and later callers
    // get the same status and message at once.
    if (display.status() == Status::NotStarted) {
        display.Start();
    }
    return display;
}

XvfbDisplay::Status XvfbDisplay::Fail(Status status, std::string message) {
    m_status = status;
    m_message = std::move(message);
    return m_status;
}

XvfbDisplay::Status XvfbDisplay::Start() {
    // An empty DISPLAY counts as unset and leads to a launch.
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        m_message = std::string("using DISPLAY ") + display;
        return m_status = Status::Ready;
    }
    return Launch("1280x720x24");
}

XvfbDisplay::Status XvfbDisplay::StartOwn(const std::string& screen) {
    return Launch(screen);
}

XvfbDisplay::Status XvfbDisplay::Launch(const std::string& screen) {
    if (!OnPath("Xvfb")) {
        return Fail(Status::NotInstalled,
                    "Xvfb is not installed (Debian package xvfb) and DISPLAY is not set");
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return Fail(Status::Failed, std::string("pipe: ") + std::strerror(errno));
    }
    // The write end must survive exec in the server, which writes its display number there.
    fcntl(fds[1], F_SETFD, 0);
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          screen.c_str(), "-nolisten",  "tcp",      nullptr};
    m_pid = fork();
    if (m_pid == 0) {
        // The server goes with the test process, even when that one crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp("Xvfb", const_cast<char* const*>(argv));
        // Reached only if exec fails. _exit skips the exit handlers and stdio buffers copied from
        // the test process.
        _exit(127);
    }
    // With the parent's copy closed, a child that dies early gives end of file on the read instead
    // of a wait until the deadline.
    close(fds[1]);
    if (m_pid < 0) {
        close(fds[0]);
        return Fail(Status::Failed, std::string("cannot start Xvfb: ") + std::strerror(errno));
    }

    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    // The number may arrive in pieces, so reading goes on until its newline; each poll gets only
    // the time left before the shared deadline.
    while (number.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char buffer[32];
        const ssize_t got = read(fds[0], buffer, sizeof(buffer));
        if (got <= 0) {
            break;
        }
        number.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) {
        number.pop_back();
    }
    if (number.empty()) {
        return Fail(Status::Failed, "Xvfb did not report a display number within 15 s");
    }
    // A reported "99" means socket X99 here and DISPLAY ":99" below.
    const std::filesystem::path socket = "/tmp/.X11-unix/X" + number;
    while (!std::filesystem::exists(socket)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return Fail(Status::Failed, "Xvfb's socket " + socket.string() + " did not appear within 15 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (const char* previous = std::getenv("DISPLAY")) {
        m_hadDisplay = true;
        m_previousDisplay = previous;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    m_message = "started Xvfb on :" + number;
    return m_status = Status::Ready;
}

XvfbDisplay::~XvfbDisplay() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        // Reaps the child, so the server is gone before DISPLAY changes back.
        waitpid(m_pid, &status, 0);
        if (m_hadDisplay) {
            setenv("DISPLAY", m_previousDisplay.c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }
}
