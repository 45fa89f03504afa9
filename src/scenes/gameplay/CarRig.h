#pragma once

class LevelManager;
class Runtime;

namespace scenes {

// The player car on the level manager's objects: on "PlayerCar" (`mainPlayerCar`) a 1000 kg dynamic body
// with the vehicle controller, its origin where the tyres meet the road; under "CarBody" (`playerCar`)
// the greybox shell "Chassis" and the solid "BodyCollider" (child 1, which leaving the car switches off)
// and the four wheels. The controller starts disabled with the engine off and no control, the body
// frozen (kinematic) where it is parked, until a level gets into the car. Its touch canvas is
// `vehicleCanvas` inside `carControll` (pedals on the right, steering on the left), its chase camera
// `vehicleCamera` (a CarFollowCamera on the car, tagged "MainCamera" so that it draws when switched on).
// Call after the level manager's objects and the interface exist.
void BuildCarRig(Runtime& runtime, LevelManager& manager);

// The route line and the minimap: the path look registered as "material/path_mat"; on `PathDraw` a line
// drawer flat on the road (its material left for the route guide to load); on `MiniMap` a canvas,
// switched off, holding "MapView", the map around the car in the upper right corner with the route and
// its end marked. Call after BuildCarRig.
void BuildRouteAndMap(Runtime& runtime, LevelManager& manager);

} // namespace scenes
