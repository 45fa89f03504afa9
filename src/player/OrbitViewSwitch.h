#pragma once

#include "platform/Component.h"
#include "platform/Keys.h"
#include "platform/Ref.h"

class Camera;
class OrbitView;
class PlayerController;
class SceneObject;

// Switches between the follow camera and the orbit view while the player is on foot: the C key and the
// camera button toggle it. The orbit camera's object is active only while it is the view, and the follow
// camera is switched off meanwhile (its object stays as the level manager left it and keeps following,
// so switching back shows it where it belongs). While the player walks on in the orbit view, and when it
// ends, the player turns to face away from the orbit camera, and the follow camera starts from the orbit
// camera's place, so the way ahead stays the way the picture showed. Whenever the player is not on foot in
// the follow camera's view (in the car, in a cut scene) or the level's story panel is up, the orbit view ends
// by itself and the camera button hides.
class OrbitViewSwitch : public Component {
public:
    static constexpr const char* kKey = Keys::C;

    Ref<PlayerController> walking; // whose PlayerBody is the player on foot
    Ref<Camera> followCamera;      // the walking camera
    Ref<SceneObject> orbitCamera;  // holds a Camera and an OrbitView; inactive until used
    Ref<SceneObject> cameraButton; // optional: shown while the orbit view can be had

    // Whether the orbit view can be switched on now: the player's body and the follow camera active, and
    // no story panel or cut scene of the level manager (when there is one) up.
    bool Available() const;
    bool orbiting() const { return m_orbiting; }
    // Switches to the orbit view (false when not Available) or back to the follow camera.
    bool SetOrbiting(bool on);
    void Toggle() { SetOrbiting(!m_orbiting); }
    // The camera button's handler.
    void CameraButtonPressed() { Toggle(); }

    void OnFrame() override;
    void OnDisable() override;

private:
    SceneObject* Body() const;

    bool m_orbiting = false;
};
