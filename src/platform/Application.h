#pragma once

#include <functional>
#include <string>
#include <vector>

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer };
enum class ScreenOrientation { LandscapeLeft, LandscapeRight, Portrait, PortraitUpsideDown };

// Application services. The host decides how a link is opened (the window build hands it to the desktop
// without a shell; headless records it); game code only asks.
struct ApplicationState {
    RuntimePlatform platform = RuntimePlatform::Android;
    std::string identifier = "com.familyerrands.game";
    std::string version = "1.0";
    int screenWidth = 1280;
    int screenHeight = 720;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    int sleepTimeout = -2; // never sleep: -1, system setting: -2, otherwise seconds
    bool quitRequested = false;
    bool paused = false;
    std::vector<std::string> openedLinks;
    std::function<void(const std::string&)> linkOpener;
};

class Application {
public:
    static void OpenURL(const std::string& url);
    static void Quit();
    static bool quitRequested();
    static RuntimePlatform platform();
    static const std::string& identifier();
    static int screenWidth();
    static int screenHeight();
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);
    static bool isPaused();
    // Every link asked for in this run, oldest first.
    static const std::vector<std::string>& openedLinks();
};
