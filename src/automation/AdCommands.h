#pragma once

class ScriptedDriver;

// The driver's commands for the application's life and the ads:
//   app-pause / app-resume     the application goes to the background / comes back (OnAppPause)
//   ad-close                   presses the close control of the ad on top (a rewarded one counts as
//                              watched only once its countdown has run out); then runs one frame
//   ad-complete / ad-skip      ends the ad on top as watched to the end / skipped; then runs one frame
//   ad-rewarded ID             asks the advertising manager for a rewarded ad with that reward id
//   ads                        prints the manager's flags and slots and the ad screen, one
//                              `ads NAME = VALUE` line each
void AddAdCommands(ScriptedDriver& driver);
