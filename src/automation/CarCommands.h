#pragma once

class ScriptedDriver;

// The scripted driver's commands for the player car (the scene object "PlayerCar"):
//   drive THROTTLE STEER  the car's drive input, each -1 to 1, from the next frame on until `drive 0 0`
//   brake on|off          holds or lets go of the brake button
//   car                   prints the car: position, heading, forward speed, engine, control, frozen
void AddCarCommands(ScriptedDriver& driver);
