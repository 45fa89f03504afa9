#pragma once

class ScriptedDriver;

// The scripted driver's commands for the player on foot:
//   joystick X Y   the shown joystick reports (X, Y) from the next frame on, until `release`
//   release        lets go of the joystick (the next frame releases it)
//   swipe DX       a finger down on the swipe pad, a drag of DX pixels, the finger up: three frames
//   pointer DX DY [SCROLL]  pointer movement (and scroll) for the next frame
//   body           prints the player's body: name, position, heading and playing clip
void AddPlayerCommands(ScriptedDriver& driver);
