#pragma once

// Which first screen the splash scene carries: the consent panel (Splash) or the tap-to-continue screen
// with the data-protection pop-up (SplashMnger). Both behave fully; a build picks one with the CMake
// option FE_SPLASH_TAP_TO_CONTINUE (default: the consent panel), tests build either.
enum class SplashScreen { ConsentPanel, TapToContinue };

// The first screen of this build.
SplashScreen SplashScreenOfThisBuild();
