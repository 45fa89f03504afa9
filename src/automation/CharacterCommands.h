#pragma once

class ScriptedDriver;

// The scripted driver's commands for the characters:
//   punch, kick  the walking controller's body strikes (as its punch and kick buttons do)
//   people       one line per active character, `people NAME = position (X, Y, Z) state calm|provoked|dead
//                health H clip CLIP`, then `people = N`
void AddCharacterCommands(ScriptedDriver& driver);
