#pragma once

#include <functional>
#include <string>
#include <vector>

enum class HostPlatform { Android, Ios, Desktop };
enum class DisplayOrientation { Landscape, LandscapeFlipped, Portrait, PortraitFlipped };

// Application services. The host decides how a link is opened (the window build hands it to the desktop
// without a shell; headless records it); game code only asks.
struct ApplicationState {
    HostPlatform platform = HostPlatform::Android;
    std::string identifier = "com.familyerrands.game";
    std::string version = "1.0";
    int screenWidth = 1280;
    int screenHeight = 720;
    DisplayOrientation orientation = DisplayOrientation::Landscape;
    int screenSleep = -2; // never sleep: -1, system setting: -2, otherwise seconds
    bool quitRequested = false;
    bool paused = false;
    std::vector<std::string> openedLinks;
    std::function<void(const std::string&)> linkOpener;
};

class Application {
public:
    static void OpenLink(const std::string& url);
    static void Quit();
    static bool quitRequested();
    static HostPlatform platform();
    static const std::string& identifier();
    static int screenWidth();
    static int screenHeight();
    static DisplayOrientation orientation();
    static void SetOrientation(DisplayOrientation orientation);
    static int screenSleep();
    static void SetSleepTimeout(int seconds);
    static bool IsPaused();
    // Every link asked for in this run, oldest first.
    static const std::vector<std::string>& openedLinks();
};
