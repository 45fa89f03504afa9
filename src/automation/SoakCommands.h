#pragma once

class ScriptedDriver;

// The scripted driver's soak command, for long runs under the sanitizers:
//   soak FRAMES [SCENE]   FRAMES frames of random input from a generator seeded by the session's seed
//                         (and SCENE): touches and drags with up to two fingers, pointer clicks and
//                         movement, keys, back presses, the window losing focus, the application paused
//                         and resumed, closes of the ad on screen. SCENE is loaded first, and again
//                         whenever the input quits the game. Ends with everything let go and the
//                         application in front, then prints `soak SCENE = N frames, Q quits, now SCENE`.
// Needs the input commands (AddInputCommands) with taps, so that random taps press what they land on.
void AddSoakCommands(ScriptedDriver& driver);
