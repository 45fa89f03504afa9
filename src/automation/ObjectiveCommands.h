#pragma once

class ScriptedDriver;

// The scripted driver's commands for a level's steps:
//   hand    presses the hand button that is showing (an error line if none is)
//   where   prints `where = position (x, y, z) heading H`: the car while the player drives it, else the
//           player's body
void AddObjectiveCommands(ScriptedDriver& driver);
