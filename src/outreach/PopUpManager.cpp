/*
 * Opens and closes the quit question and carries out its two answers. Both answers go through
 * Close; No also brings the promotion icon back through CrossPromo, while Yes loads the scene
 * named in the scene data.
 */
#include "outreach/PopUpManager.h"

#include "audio/AudioCalls.h"
#include "outreach/CrossPromo.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

Ref<PopUpManager> PopUpManager::instance;

namespace {

template <class T> void SetActivated(const Ref<T>& target, bool active) {
    if (target) {
        target->object().SetActivated(active);
    }
}

// Overload resolution prefers this plain function to the template for Ref<SceneObject>, whose
// target is the scene object itself and is switched directly.
void SetActivated(const Ref<SceneObject>& object, bool active) {
    if (object) {
        object->SetActivated(active);
    }
}

} // namespace

void PopUpManager::OnCreate() {
    if (instance && instance.get() != this) {
        DestroyNow(object());
        return;
    }
    object().KeepAcrossScenes();
    instance = this;
}

void PopUpManager::OnDestroy() {
    if (instance.get() == this) {
        instance.reset();
    }
}

void PopUpManager::displayApplicationQuitPopup() {
    SetActivated(popUpCanvas, true);
    SetActivated(Quitcontainer, true);
    SetActivated(appQuitNoButton, true);
    SetActivated(appQuitYesButton, true);
    SetActivated(okButton, false);
    SetActivated(rateYesButton, false);
    SetActivated(rateNeverButton, false);
    if (popUpHeadingText) {
        popUpHeadingText->text = kQuitHeading;
    }
    if (popUpMessageText) {
        popUpMessageText->text = kQuitMessage;
    }
}

void PopUpManager::Close() {
    if (Quitcontainer) {
        Quitcontainer->SetActivated(false);
        Quitcontainer->transform().SetLocalScale(Vec3(0.0f));
    }
    SetActivated(popUpCanvas, false);
}

void PopUpManager::OKPressed() {
    CrossPromo::ShowCrossPromotionIcon();
    audio::ButtonClick();
    Close();
}

void PopUpManager::quitGame() {
    audio::ButtonClick();
    // Closed before the load: this object is kept across scenes, so an open pop-up could be
    // carried into the next one. It also closes when quitScene is empty.
    Close();
    if (quitScene.empty()) {
        Log::Warning("PopUpManager: no quit scene is set; the pop-up only closes");
        return;
    }
    Scenes::Load(quitScene);
}
