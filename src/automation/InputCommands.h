#pragma once

class ScriptedDriver;

// The scripted driver's commands for raw player input, the lines a window recording is made of
// (--record), written into the pending input as the window's own input is:
//   touch down|move|up ID X Y   a finger (ID from 0) at pixel (X, Y) from the bottom left
//   mouse X Y BUTTONS [touch]   the pointer at (X, Y) with BUTTONS held (1 left, 2 right, 4 middle);
//                               `touch`: the host made these changes up from a finger
//   keys down|up KEY            a key by its name ("w", "left shift", "escape", ...)
//   focus-lost                  every key, button and touch is let go
//   screen W H                  the drawable's size in pixels
//   clock SECONDS               the wall clock read SECONDS when the session started and runs on
//                               with the manual clock
//   expect-hash HEX             prints `hash = ...`, and an error if it is not HEX
//   load SCENE                  loads a scene by name in the next frame
// Touches rest between frames as in the window. With `taps`, taps and clicks press the UI's buttons
// (a headless session; the window presses them itself).
void AddInputCommands(ScriptedDriver& driver, bool taps);
