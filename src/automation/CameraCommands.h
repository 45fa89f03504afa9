#pragma once

class ScriptedDriver;

// The scripted driver's look-around command, for pictures of the world:
//   camera-top X Z HEIGHT [all]  from the next frame on, the scene is drawn by a camera HEIGHT metres
//                                above (X, 0, Z), looking straight down with north (+Z) up; the scene's
//                                other cameras are switched off until the scene changes. With `all`,
//                                every part of the gameplay scene's "World" is switched on first, so the
//                                picture shows the areas the level hides.
void AddCameraCommands(ScriptedDriver& driver);
