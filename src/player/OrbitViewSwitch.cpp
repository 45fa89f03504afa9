#include "player/OrbitViewSwitch.h"

#include "flow/LevelManager.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "player/Actor.h"
#include "player/OrbitView.h"
#include "player/PlayerController.h"

SceneObject* OrbitViewSwitch::Body() const {
    return walking ? walking->PlayerBody.get() : nullptr;
}

bool OrbitViewSwitch::Available() const {
    // While the story is read the player has not started yet: the view is the level's opening one.
    if (const LevelManager* level = LevelManager::instance.get();
        level && (level->StoryShowing() || level->InCutScene())) {
        return false;
    }
    const SceneObject* body = Body();
    return body && body->IsActive() && body->Get<Actor>() && followCamera &&
           followCamera->object().IsActive() && orbitCamera && orbitCamera->Get<OrbitView>();
}

bool OrbitViewSwitch::SetOrbiting(bool on) {
    if (on == m_orbiting) {
        return true;
    }
    if (on && !Available()) {
        return false;
    }
    OrbitView* view = orbitCamera ? orbitCamera->Get<OrbitView>() : nullptr;
    if (on) {
        m_orbiting = true;
        orbitCamera->SetActivated(true);
        followCamera->SetEnabled(false);
        view->SetPlayer(Body()->Get<Actor>());
        view->transform().SetPosition(followCamera->transform().position());
        return true;
    }
    m_orbiting = false;
    if (view && view->Player() && followCamera && followCamera->object().IsActive()) {
        // The follow camera takes over from the picture the player last saw, with the player turned to
        // face away from it: it then stands behind the player already, and the keys keep their way.
        view->FaceAwayFromView();
        followCamera->transform().SetPose(view->transform().position(), view->transform().rotation());
    }
    if (view) {
        // Shown again whatever zoom the view ended at.
        if (Actor* actor = view->Player()) {
            actor->SetEnabled(true);
        }
        view->SetPlayer(nullptr);
    }
    if (orbitCamera) {
        orbitCamera->SetActivated(false);
    }
    if (followCamera) {
        followCamera->SetEnabled(true);
    }
    return true;
}

void OrbitViewSwitch::OnFrame() {
    if (m_orbiting) {
        OrbitView* view = orbitCamera ? orbitCamera->Get<OrbitView>() : nullptr;
        // The player got into the car, a cut scene took the view, a checkpoint message came up, or the
        // level switched parents.
        if (!Available() || !view || view->Player() != Body()->Get<Actor>()) {
            SetOrbiting(false);
        } else if (walking->AxisY > 0.0f) {
            // Walking on: ahead is away from the camera, as the picture shows it.
            view->FaceAwayFromView();
        }
    }
    if (Input::KeyWentDown(kKey)) {
        Toggle();
    }
    if (SceneObject* button = cameraButton.get()) {
        const bool show = m_orbiting || Available();
        if (button->IsActivatedSelf() != show) {
            button->SetActivated(show);
        }
    }
}

void OrbitViewSwitch::OnDisable() {
    SetOrbiting(false);
}
