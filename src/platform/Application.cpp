/*
 * Gives game code static access to the application state owned by the current runtime. Each call
 * fetches that state anew through State(), so it follows whichever runtime is current and must
 * come from that runtime's thread. Setters only store values or requests in the state; OpenLink
 * alone also calls out, through linkOpener.
 */
#include "platform/Application.h"

#include "platform/Check.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace {
// The current runtime's application state, on its own thread. Without a runtime the calls act on a
// state of their own, which no host reads, after one log line.
ApplicationState& State() {
    // Static, so references returned from it stay valid after the call.
    static ApplicationState detached;
    Runtime* runtime = Runtime::Current();
    FE_FAIL_IF(!runtime, "Application: no runtime is current; the call goes nowhere", detached);
    runtime->AssertOwnThread();
    return runtime->application();
}
} // namespace

void Application::OpenLink(const std::string& url) {
    ApplicationState& state = State();
    // Recorded before the opener runs, so openedLinks() already contains the link while it is
    // being opened.
    state.openedLinks.push_back(url);
    if (state.linkOpener) {
        state.linkOpener(url);
    } else {
        Log::Info("open link: " + url);
    }
}

void Application::Quit() {
    // Only a request: the caller carries on after this line.
    State().quitRequested = true;
}
bool Application::quitRequested() {
    return State().quitRequested;
}
HostPlatform Application::platform() {
    return State().platform;
}
// Refers into the runtime's state; copy the text if it must outlive that runtime.
const std::string& Application::identifier() {
    return State().identifier;
}
int Application::screenWidth() {
    return State().screenWidth;
}
int Application::screenHeight() {
    return State().screenHeight;
}
DisplayOrientation Application::orientation() {
    return State().orientation;
}
void Application::SetOrientation(DisplayOrientation orientation) {
    State().orientation = orientation;
}
int Application::screenSleep() {
    return State().screenSleep;
}
void Application::SetSleepTimeout(int seconds) {
    State().screenSleep = seconds;
}
bool Application::IsPaused() {
    return State().paused;
}
const std::vector<std::string>& Application::openedLinks() {
    return State().openedLinks;
}
