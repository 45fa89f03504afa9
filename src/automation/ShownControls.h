#pragma once

class Joystick;
class Runtime;
class SwipePad;

// The on-screen controls a player's input reaches right now: the joystick and the swipe pad that are
// running (each scene shows at most one of either), or null. The driver's player commands and the bot
// both go through these, so they press exactly what a finger would.
Joystick* ShownJoystick(Runtime& runtime);
SwipePad* ShownSwipePad(Runtime& runtime);
