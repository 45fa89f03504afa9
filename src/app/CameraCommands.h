#pragma once

class ScriptedDriver;

// The scripted driver's look-around command, for pictures of the world:
//   camera-top X Z HEIGHT   from the next frame on, the scene is drawn by a camera HEIGHT metres above
//                           (X, 0, Z), looking straight down with north (+Z) up; the scene's other
//                           cameras are switched off until the scene changes
void AddCameraCommands(ScriptedDriver& driver);
