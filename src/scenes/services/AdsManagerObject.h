#pragma once

class Runtime;
class SceneObject;

// The advertising manager's scene object with its scene data (unit and placement ids, banner place,
// publisher account, pictures). Part of the single-instance managers of the splash scene.
SceneObject& CreateAdsManager(Runtime& runtime);
